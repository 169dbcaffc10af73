#pragma once
// The game's two music loops, written as bars of chords, bass roots and tunes
// for the step sequencer and rendered when first needed. Each loop plays as full in
// its last bar as in the others and leads back into the first, so it joins
// without a breath; the rendered loop is soft-clipped with headroom left and
// starts a hair before its downbeat, where the chords ringing over from the
// last bar pass closest to zero, so the mixer's seam does not click.
#include <cstdint>
#include <vector>

#include "audio/sequencer.h"

namespace quillon {

// The hub's loop: bouncy, C major, 120 BPM, 32 bars (64 s) in two sections.
Song title_song();
// The mini-games' loop: driving, D major, 140 BPM, 36 bars (about 62 s) in two sections.
Song game_song();

// A rendered song as a loop: its rare peaks rounded off, starting at rest.
Stereo finished_loop(Stereo loop);

// What a rendered song goes through to be kept: finished_loop, master and 16
// bits, a quarter of a million samples a step, so that it can be made between
// frames. The samples are those of doing it at once.
class LoopFinishing {
 public:
  LoopFinishing(Stereo loop, float rms_db, float peak_ceiling_db);
  bool step();  // true once the 16-bit samples are ready
  std::vector<int16_t> take() { return std::move(out_); }

 private:
  bool reverse(size_t from, size_t to);  // a piece of reversing [from, to); true once done

  Stereo loop_;
  float rms_db_, ceiling_db_;
  int stage_ = 0;
  size_t at_ = 0;         // where the stage has got to
  size_t rotate_by_ = 0;  // values, so that the loop starts at rest
  float peak_ = 0;
  double squares_[4] = {0, 0, 0, 0};
  float gain_ = 1;
  std::vector<int16_t> out_;
};

// The songs rendered and finished as the mixer loops them.
Stereo title_music();
Stereo game_music();

}  // namespace quillon
