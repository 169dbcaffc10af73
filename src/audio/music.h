#pragma once
#include "audio/sequencer.h"

namespace quillon {

// The hub's loop: bouncy, C major, 120 BPM, 32 bars (64 s) in two sections.
Song title_song();
// The mini-games' loop: driving, D major, 140 BPM, 36 bars (about 62 s) in two sections.
Song game_song();

Stereo title_music();
Stereo game_music();

}  // namespace quillon
