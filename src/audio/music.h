#pragma once
// The game's two music loops, written as bars of chords, bass roots and tunes
// for the step sequencer and rendered when first needed. Each loop plays as full in
// its last bar as in the others and leads back into the first, so it joins
// without a breath; the rendered loop is soft-clipped with headroom left and
// starts a hair before its downbeat, where the chords ringing over from the
// last bar pass closest to zero, so the mixer's seam does not click.

#include "audio/sequencer.h"

namespace quillon {

// The hub's loop: bouncy, C major, 120 BPM, 32 bars (64 s) in two sections.
Song title_song();
// The mini-games' loop: driving, D major, 140 BPM, 36 bars (about 62 s) in two sections.
Song game_song();

// A rendered song as a loop, a piece at a time (see pieces.h): its rare peaks
// rounded off, starting at rest.
void finish_loop(Pieces& pieces, Buffer loop);

}  // namespace quillon
