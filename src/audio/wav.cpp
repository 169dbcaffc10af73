/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and writes it in one
 * go. The sound sheet walks the mixer's ids from 0, turns each sound into floats, and both saves
 * and measures those same floats. One failed file does not stop the rest, but it turns the
 * returned count into -1.
 */
#include "audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio/synth.h"

namespace quillon {

namespace {

// Low byte first, as WAV requires, whatever the machine's own byte order.
void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The clamp comes before the cast because a larger value would not fit 16 bits. Scaling by 32767
// keeps both sides equal: -1 gives -32767, not -32768.
int16_t to_pcm(float x) { return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

bool write_wav(const std::string& path, const std::vector<float>& stereo, int rate) {
  constexpr uint32_t channels = 2, bytes_per_sample = 2;
  const uint32_t data_bytes = static_cast<uint32_t>(stereo.size() / 2 * 2 * bytes_per_sample);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  put32(bytes, 36 + data_bytes);
  bytes += "WAVEfmt ";
  put32(bytes, 16);
  put16(bytes, 1);  // PCM
  put16(bytes, channels);
  put32(bytes, static_cast<uint32_t>(rate));
  put32(bytes, static_cast<uint32_t>(rate) * channels * bytes_per_sample);
  put16(bytes, channels * bytes_per_sample);
  put16(bytes, 8 * bytes_per_sample);
  bytes += "data";
  put32(bytes, data_bytes);
  for (size_t i = 0; i < stereo.size() / 2 * 2; ++i) put16(bytes, static_cast<uint16_t>(to_pcm(stereo[i])));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

int write_sound_sheet(const Mixer& mixer, const std::string& dir) {
  std::error_code ignored;
  // With an error code this does not throw on a file system error; a directory that could not be
  // made shows up as write_wav failing below.
  std::filesystem::create_directories(dir, ignored);
  int written = 0;
  bool failed = false;
  for (SoundId id = 0; id < static_cast<SoundId>(mixer.sound_count()); ++id) {
    const std::string file = mixer.name(id) + ".wav";
    const std::vector<float> samples = as_floats(*mixer.sound(id));
    if (!write_wav((std::filesystem::path(dir) / file).string(), samples)) {
      std::printf("%s could not be written\n", file.c_str());
      failed = true;
      continue;
    }
    const float rms = rms_dbfs(samples), high = high_passed_rms_dbfs(samples);
    std::printf("%-20s peak %6.1f dBFS  rms %6.1f dBFS  above %.0f Hz %6.1f dBFS (%+5.1f dB)  %5.2f s\n", file.c_str(),
                peak_dbfs(samples), rms, phone_speaker_hz, high, high - rms, samples.size() / 2.0 / mixer_rate);
    ++written;
  }
  std::fflush(stdout);
  return failed ? -1 : written;
}

}  // namespace quillon
