/*
 * Checks the WAV writer by reading its files back as raw bytes, and the sound sheet by the files
 * it leaves and the text it prints. The fixture gives each test an empty folder of its own;
 * read_file loads a file whole, and u32, u16 and sample decode fields at fixed offsets behind a
 * 44-byte header. Tests of the sheet capture standard output around the call, since its levels and
 * failures are reported there.
 */
#include "audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quillon {
namespace {

// Binary mode keeps line-end translation from changing the byte count. A file that cannot be
// opened reads as an empty string, which the size checks then catch.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Little-endian, built from the highest byte down: 22 56 00 00 in hex gives 0x5622 = 22050. The
// cast to uint8_t matters where char is signed, since a byte of 0x80 or more would otherwise smear
// its sign over the upper bits. The caller must know that four bytes exist at this offset.
uint32_t u32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

uint16_t u16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The index counts single values, not stereo frames: index 3 is the right channel of the second
// frame, at byte 50.
int16_t sample(const std::string& bytes, size_t index) { return static_cast<int16_t>(u16(bytes, 44 + 2 * index)); }

class Wav : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests run side by side in separate processes don't delete
    // each other's files.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("quillon_wav_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run left behind; a folder that doesn't exist is no error here.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(Wav, WritesA16BitStereoPcmFile) {
  std::filesystem::path path = dir_ / "three.wav";
  ASSERT_TRUE(write_wav(path.string(), std::vector<float>(6, 0.0f), 22050));
  std::string bytes = read_file(path);
  // Six floats are three stereo frames of 4 bytes each. This is an ASSERT because the reads below
  // index into the header without checking its length.
  ASSERT_EQ(bytes.size(), 44u + 3 * 4);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 + 12 - 8 = 48.
  EXPECT_EQ(u32(bytes, 4), 36u + 12);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(bytes, 16), 16u);
  EXPECT_EQ(u16(bytes, 20), 1) << "PCM";
  EXPECT_EQ(u16(bytes, 22), 2) << "channels";
  EXPECT_EQ(u32(bytes, 24), 22050u);
  EXPECT_EQ(u32(bytes, 28), 22050u * 4) << "bytes per second";
  EXPECT_EQ(u16(bytes, 32), 4) << "bytes per frame";
  EXPECT_EQ(u16(bytes, 34), 16) << "bits";
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(u32(bytes, 40), 12u);
}

TEST_F(Wav, RoundsSamplesAndClampsWhatLiesBeyondFullScale) {
  struct Case {
    float in;
    int16_t out;
  };
  // Full scale is 32767 on both sides, so -32768 is not produced even for -3. Half scale is
  // 16383.5 and rounds away from zero, to 16384 and -16384.
  const Case cases[] = {{0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384},
                        {-0.5f, -16384}, {2.0f, 32767}, {-3.0f, -32767}, {1e-6f, 0}};
  std::vector<float> stereo;
  for (const Case& c : cases) stereo.push_back(c.in);
  std::filesystem::path path = dir_ / "values.wav";
  ASSERT_TRUE(write_wav(path.string(), stereo));
  std::string bytes = read_file(path);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sample(bytes, i), cases[i].out) << cases[i].in;
}

TEST_F(Wav, SaysSoWhenItCannotWrite) {
  EXPECT_FALSE(write_wav((dir_ / "missing" / "folder" / "x.wav").string(), std::vector<float>(4, 0.0f)));

  // An ordinary file now stands where the sheet's parent folder would have to be, so creating the
  // folder must fail. The temporary stream closes at the end of the statement, which puts the file
  // on disk before the sheet is tried.
  std::ofstream(dir_ / "a file").put('x');
  Mixer mixer;
  mixer.add("tick", {0.1f, 0.1f});
  testing::internal::CaptureStdout();
  int written = write_sound_sheet(mixer, (dir_ / "a file" / "sheet").string());
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(written, -1) << "a folder that cannot be made";
  EXPECT_NE(printed.find("tick.wav could not be written"), std::string::npos) << printed;
}

// Beside peak and RMS, the sheet prints the RMS that a phone speaker leaves
// (after a 400 Hz high-pass) and what that takes away.
TEST_F(Wav, TheSoundSheetShowsWhatAPhoneSpeakerLeaves) {
  Mixer mixer;
  std::vector<float> high, low;
  // One second at 44100 frames; each value goes in twice, for left and right.
  for (int i = 0; i < 44100; ++i) {
    high.insert(high.end(), 2, 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 3000 * i / 44100)));
    low.insert(low.end(), 2, 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 100 * i / 44100)));
  }
  mixer.add("high", high);
  mixer.add("low", low);
  testing::internal::CaptureStdout();
  ASSERT_EQ(write_sound_sheet(mixer, (dir_ / "sheet").string()), 2);
  std::istringstream lines(testing::internal::GetCapturedStdout());
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), or -9.03 dBFS. 3000 Hz passes the filter
  // almost whole; 100 Hz loses 48 dB and lands at -57.
  struct Expected {
    const char* file;
    float above_400_hz, taken;  // dBFS, dB
    float tolerance;
  };
  // 48 dB two octaves down, less a little for the filter's first moments.
  const Expected expected[] = {{"high.wav", -9.0f, 0.0f, 0.05f}, {"low.wav", -57.0f, -48.0f, 1.5f}};
  for (const Expected& e : expected) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind(e.file, 0), 0u) << line;
    const size_t at = line.find("above 400 Hz");
    ASSERT_NE(at, std::string::npos) << line;
    float level = 0, taken = 0;
    // A space in the format matches any run of spaces, so padded columns still parse; the result 2
    // means that both numbers were read.
    ASSERT_EQ(std::sscanf(line.c_str() + at, "above 400 Hz %f dBFS (%f dB)", &level, &taken), 2) << line;
    EXPECT_NEAR(level, e.above_400_hz, e.tolerance) << line;
    EXPECT_NEAR(taken, e.taken, e.tolerance) << line;
  }
}

TEST_F(Wav, TheSoundSheetWritesEverySoundAndOneLineWithItsLevels) {
  Mixer mixer;
  std::vector<float> half_square;
  // The square is always 0.5 away from zero, so peak and RMS agree: 20 * log10(0.5) = -6.02 dB.
  // That holds even though 4410 frames end partway through a period of 100.
  for (int i = 0; i < 4410; ++i) half_square.insert(half_square.end(), 2, i % 100 < 50 ? 0.5f : -0.5f);
  mixer.add("square", half_square);
  mixer.add("tick", {0.1f, 0.1f, 0.0f, 0.0f});
  // Neither folder exists yet, so the sheet has to create both levels.
  std::filesystem::path sheet = dir_ / "new" / "sheet";

  testing::internal::CaptureStdout();
  int written = write_sound_sheet(mixer, sheet.string());
  std::string printed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(written, 2);
  EXPECT_EQ(read_file(sheet / "square.wav").size(), 44u + 4410 * 4);
  EXPECT_EQ(read_file(sheet / "tick.wav").size(), 44u + 2 * 4);
  std::istringstream lines(printed);
  std::string first, second, extra;
  std::getline(lines, first);
  std::getline(lines, second);
  // No heading and no total: a third line would fail here.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_NE(first.find("square.wav"), std::string::npos) << first;
  EXPECT_NE(first.find("peak   -6.0 dBFS"), std::string::npos) << first;
  EXPECT_NE(first.find("rms   -6.0 dBFS"), std::string::npos) << first;
  EXPECT_NE(second.find("tick.wav"), std::string::npos) << second;
  EXPECT_NE(second.find("peak  -20.0 dBFS"), std::string::npos) << second;
}

}  // namespace
}  // namespace quillon
