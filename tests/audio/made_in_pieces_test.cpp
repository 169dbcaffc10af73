// However a sound is made (in one go, in the game's steps, or a smallest piece
// a step), its samples are the very ones it has always had: each sound's bytes
// are held to a hash taken when it was still made in one go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "audio/pieces.h"
#include "audio/sounds.h"

namespace quillon {
namespace {

// FNV-1a over the bytes of the samples, in the form the mixer keeps them.
uint64_t fnv1a(const SoundSamples& samples) {
  uint64_t hash = 0xcbf29ce484222325u;
  auto take = [&hash](const void* data, size_t bytes) {
    // Read as unsigned bytes, since a negative char would be widened with its sign and disturb the
    // upper bits of the hash. The bytes are taken as they lie in memory, so the kept hashes depend
    // on the machine's byte order.
    const auto* at = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ at[i]) * 0x100000001b3u;
  };
  // One hash runs through both vectors, floats first; swapping the two calls would change the
  // result for a sound that filled both.
  take(samples.floats.data(), samples.floats.size() * sizeof(float));
  take(samples.pcm16.data(), samples.pcm16.size() * sizeof(int16_t));
  return hash;
}

struct Kept {
  size_t values;
  uint64_t hash;
};

// Each name in sound_table() needs an entry here, and a sound changed on purpose needs its new
// count and hash. std::less<> lets find() take a string_view without building a string.
const std::map<std::string, Kept, std::less<>> kept_before = {
    {"menu_open", {21192, 0x8b4578138ffa3419u}},     {"menu_close", {18270, 0x9a5cb7d0a8207ccdu}},
    {"buy", {45800, 0x8140ff8705318ad1u}},           {"bonus", {71022, 0x54d5234b5022d7b1u}},
    {"coin_beep", {13230, 0x474dde95cf319439u}},     {"whistle", {36900, 0x03321840d619ea9du}},
    {"end_whistle", {78498, 0x93310ffbe1d6467du}},   {"grade_stamp", {16702, 0x02aff4cc1c40c4cdu}},
    {"rope_down", {22760, 0xfde0b114afae2e6du}},     {"rope_up", {19404, 0xfeb645ad247cbdebu}},
    {"punch", {16236, 0x8552528b256c006du}},         {"step", {12548, 0x3ac97d34800e9d41u}},
    {"dumbbell", {27110, 0x32058c2ccd786dedu}},      {"breathe_in", {52608, 0x6de05c950f69d39du}},
    {"breathe_out", {51498, 0x010c0551eb1917adu}},   {"air_whoosh", {48052, 0xb863e796850e657eu}},
    {"groan1_female", {48156, 0xa8db647f0db02d6du}}, {"groan2_female", {54764, 0x2fd64a5d1317b881u}},
    {"ouch_female", {37886, 0x6647826ae3e4fe01u}},   {"groan1_male", {47958, 0xe84bfe7bb40a779du}},
    {"groan2_male", {54608, 0x4b1ed31d80bbc5fdu}},   {"ouch_male", {38108, 0xff360681ffa2b6f9u}},
    {"music_title", {5644800, 0xde5cf9c07ca8921fu}}, {"music_game", {5443200, 0x751ed0d3acda6d15u}},
};

SoundSamples made_in_steps(const SoundInfo& info, double slice_ms, int* steps = nullptr) {
  Mixer::Maker maker = sound_maker(info, slice_ms);
  // The maker returns null until the sound is finished. The call that returns the samples is not
  // counted by the loop, hence the start at 1: null, null, samples makes 3 steps.
  int count = 1;
  std::shared_ptr<const SoundSamples> made;
  while (!(made = maker())) ++count;
  if (steps) *steps = count;
  return *made;
}

void expect_kept(std::string_view how, std::string_view name, const SoundSamples& samples) {
  auto before = kept_before.find(name);
  // A failed ASSERT leaves only this helper, so the test still goes on to the other sounds.
  ASSERT_NE(before, kept_before.end()) << name;
  EXPECT_EQ(samples.values(), before->second.values) << name << " made " << how;
  EXPECT_EQ(fnv1a(samples), before->second.hash) << name << " made " << how;
}

TEST(MadeInPieces, EverySoundIsBitForBitWhatItWasMadeInOneGo) {
  Mixer at_once;
  build_all_sounds(at_once);
  for (const SoundInfo& info : sound_table()) {
    expect_kept("in one go", info.name, *at_once.sound(at_once.find(info.name)));
    expect_kept("in the game's steps", info.name, made_in_steps(info, sound_slice_ms));
    int pieces = 0;
    // A slice of 0 ms leaves no time to go on after a piece, so the number of steps shows how
    // finely the sound is divided.
    expect_kept("a smallest piece a step", info.name, made_in_steps(info, 0, &pieces));
    EXPECT_GE(pieces, 20) << info.name << " is made in a few long pieces";
  }
}

// A part that takes `pieces` calls, writing down each.
Pieces::Part counted(std::vector<std::string>& log, std::string name, int pieces) {
  // The count lives in the closure, while the log is held by reference and must outlive the part.
  // With "a" and 2 the calls log a1, returning false, then a2, returning true.
  return [&log, name, pieces, done = 0]() mutable {
    log.push_back(name + std::to_string(++done));
    return done == pieces;
  };
}

TEST(Pieces, RunInOrderAPieceAtLeastAStepAndWhatAPartQueuesBeforeItsNextPiece) {
  std::vector<std::string> log;
  Pieces pieces;
  pieces.then([&, a = counted(log, "a", 2), queued = false]() mutable {
    // Queues b from inside the running part, on its first call only; without the flag, a's second
    // call would queue b again. Both pieces of b then come before a2, and c, queued from outside,
    // waits until a is done.
    if (!queued) pieces.then(counted(log, "b", 2)), queued = true;
    return a();
  });
  pieces.then(counted(log, "c", 1));
  const std::vector<std::vector<std::string>> after_each_step = {
      {"a1"}, {"a1", "b1"}, {"a1", "b1", "b2"}, {"a1", "b1", "b2", "a2"}, {"a1", "b1", "b2", "a2", "c1"}};
  for (size_t step = 0; step < after_each_step.size(); ++step) {
    // With no time allowed a step still does one piece, and it reports true only when that piece
    // was the last.
    EXPECT_EQ(pieces.run_for(0), step + 1 == after_each_step.size()) << "step " << step;
    EXPECT_EQ(log, after_each_step[step]) << "step " << step;
  }
  EXPECT_TRUE(pieces.done());
}

TEST(Pieces, ALoopGoesThroughEverySampleOnceInPiecesCountedWhenItStarts) {
  Pieces pieces;
  // The buffer gets its final size only when the next part runs, after each_of below has been
  // queued. A loop that took its count on being queued would miss that size.
  Buffer buffer = zeros(pieces, 10);
  pieces.then([buffer] {
    buffer->resize(2 * samples_a_piece + 5, 1.0f);
    return true;
  });
  std::vector<size_t> seen;
  pieces.then(each_of(buffer, [&seen](size_t i) { seen.push_back(i); }));
  pieces.finish();
  ASSERT_EQ(seen.size(), 2 * samples_a_piece + 5);
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i);

  // Counts only the calls that return false, so the last one is added below: two full pieces, then
  // the remaining 5 samples, make 3.
  size_t calls = 0, samples = 0;
  pieces.then(each(2 * samples_a_piece + 5, [&samples](size_t) { ++samples; }));
  while (!pieces.run_for(0)) ++calls;
  EXPECT_EQ(calls + 1, 3u) << "two whole pieces and the rest";
  EXPECT_EQ(samples, 2 * samples_a_piece + 5);
}

}  // namespace
}  // namespace quillon
