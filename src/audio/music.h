#pragma once
#include "audio/sequencer.h"

namespace quillon {

// The hub's loop: bouncy, C major, 120 BPM, twelve bars (24 s).
Song title_song();
// The mini-games' loop: driving, D major, 140 BPM, sixteen bars (about 27 s).
Song game_song();

Stereo title_music();
Stereo game_music();

}  // namespace quillon
