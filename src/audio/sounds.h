#pragma once
// Every sound and both music loops of the game, synthesized at start-up and
// registered with the mixer under the names the game plays them by.
#include <string_view>
#include <vector>

#include "audio/synth.h"
#include "platform/audio/mixer.h"

namespace quillon {

enum class SoundKind { effect, music };

struct SoundInfo {
  std::string_view name;
  SoundKind kind;
  float rms_db;  // the level it is mastered to
  Stereo (*synthesize)();
};

const std::vector<SoundInfo>& sound_table();

// Synthesized, faded at its edges (effects only: a loop must not dip) and mastered.
Stereo make_sound(const SoundInfo& info);

void build_all_sounds(Mixer& mixer);

constexpr float sound_peak_ceiling_db = -1.5f;  // below -1 dBFS even after 16-bit rounding
constexpr double sound_edge_fade_seconds = 0.003;

}  // namespace quillon
