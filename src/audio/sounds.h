#pragma once
// Every sound and both music loops of the game, synthesized at start-up and
// registered with the mixer under the names the game plays them by.
#include <string_view>
#include <vector>

#include "audio/pieces.h"
#include "audio/sequencer.h"
#include "audio/synth.h"
#include "platform/audio/mixer.h"

namespace quillon {

// A step of making a sound: a browser's refresh fits several, on a slow phone too.
constexpr double sound_slice_ms = 0.5;

enum class SoundKind { effect, music };

struct SoundInfo {
  std::string_view name;
  SoundKind kind;
  float rms_db;                             // the level it is mastered to
  Buffer (*synthesize)(Pieces&) = nullptr;  // an effect: queues the parts that make it, in stereo
  Song (*song)() = nullptr;                 // music: its score
};

const std::vector<SoundInfo>& sound_table();

// Synthesized, faded at its edges (effects only: a loop must not dip) and
// mastered, as the mixer keeps it: effects as they are made, music in 16 bits
// (the two loops would be 17 MiB as floats).
SoundSamples kept_samples(const SoundInfo& info);
// Makes kept_samples(info) in steps of about `slice_ms`, a piece at least.
Mixer::Maker sound_maker(const SoundInfo& info, double slice_ms = sound_slice_ms);

// Every sound declared with the mixer, made later in steps or when first played.
void declare_all_sounds(Mixer& mixer);
// Every sound made at once.
void build_all_sounds(Mixer& mixer);

constexpr float sound_peak_ceiling_db = -1.5f;  // below -1 dBFS even after 16-bit rounding
constexpr double sound_edge_fade_seconds = 0.003;

}  // namespace quillon
