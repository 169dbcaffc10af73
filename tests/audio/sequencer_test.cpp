/*
 * Checks the path from text to sound: strings of tokens become Note lists, a Song lays those lists
 * on a grid of steps, and rendering mixes them into an interleaved stereo loop whose end folds
 * back onto its start. The last tests take a loop that rings across its seam and check how it is
 * turned and smoothed to begin and end at zero. Many expectations compare two renders sample for
 * sample, so they depend on rendering being repeatable.
 */
#include "audio/sequencer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure.h"

namespace quillon {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in Note's own
// namespace. Inside the unnamed namespace below it would not be found, and a failed comparison
// would show raw bytes.
void PrintTo(const Note& n, std::ostream* out) {
  *out << "{step " << n.step << ", length " << n.length << ", midi " << n.midi << ", velocity " << n.velocity << "}";
}

namespace {

TEST(NoteNames, ReadAsMidiNumbers) {
  struct Case {
    const char* name;
    int midi;
  };
  // The number is 12 * (octave + 1) plus the semitones above C: F#5 is 72 + 6 = 78 and Bb3 is 48 +
  // 10 = 58. B9 gives 131, so results are not held to MIDI's top of 127. A letter outside the
  // scale, a missing octave, a second digit, lower case or an empty string gives -1.
  for (Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#5", 78}, Case{"Bb3", 58}, Case{"C0", 12}, Case{"B9", 131},
                 Case{"E2", 40}, Case{"H4", -1}, Case{"C", -1}, Case{"C#", -1}, Case{"Cx4", -1}, Case{"C44", -1},
                 Case{"", -1}, Case{"c4", -1}})
    EXPECT_EQ(midi_of(c.name), c.midi) << c.name;
}

TEST(ParseNotes, OneTokenPerStepWithHoldsRestsAndChords) {
  EXPECT_EQ(parse_notes("C4 - . E4+G4 - -"), (std::vector<Note>{{0, 2, 60, 1}, {3, 3, 64, 1}, {3, 3, 67, 1}}));
  EXPECT_EQ(parse_notes("  A4   B4 ", 32, 0.5f), (std::vector<Note>{{32, 1, 69, 0.5f}, {33, 1, 71, 0.5f}}));
  EXPECT_EQ(parse_notes(". - C4 . -"), (std::vector<Note>{{2, 1, 60, 1}})) << "a hold after a rest holds nothing";
  EXPECT_EQ(parse_notes("C4 Q9 D4"), (std::vector<Note>{{0, 1, 60, 1}, {2, 1, 62, 1}})) << "a bad name is a rest";
}

TEST(ParseHits, AccentsSoftHitsAndRests) {
  // Here a character is a step, so the space counts as a rest, unlike in parse_notes: the last X
  // is the sixth character and lands on 16 + 5 = 21.
  EXPECT_EQ(parse_hits("X.x. X", 16), (std::vector<Note>{{16, 1, 60, 1.0f}, {18, 1, 60, 0.6f}, {21, 1, 60, 1.0f}}));
}

TEST(ParseNotes, AppendShiftsAndTransposes) {
  std::vector<Note> notes{{0, 1, 60, 1}};
  append(notes, parse_notes("C2 . G2"), 16, 5);
  EXPECT_EQ(notes, (std::vector<Note>{{0, 1, 60, 1}, {16, 1, 41, 1}, {18, 1, 48, 1}}));
}

Song one_track(Instrument instrument, std::vector<Note> notes, int bars = 1, double bpm = 120) {
  Song song;
  song.bpm = bpm;
  song.bars = bars;
  Track track;
  track.instrument = instrument;
  track.notes = std::move(notes);
  song.tracks.push_back(track);
  return song;
}

TEST(RenderNote, EveryInstrumentStartsAndEndsAtRestAndIsHeard) {
  for (Instrument instrument : {Instrument::bass, Instrument::lead, Instrument::pluck, Instrument::pad,
                                Instrument::kick, Instrument::snare, Instrument::hat}) {
    Mono note = render_note(instrument, 57, 0.3);
    ASSERT_GT(note.size(), 100u);
    EXPECT_EQ(note.front(), 0.0f) << static_cast<int>(instrument);
    EXPECT_EQ(note.back(), 0.0f) << static_cast<int>(instrument);
    EXPECT_GT(peak_dbfs(note), -20.0f) << static_cast<int>(instrument);
    EXPECT_LT(peak_dbfs(note), 3.0f) << static_cast<int>(instrument);
  }
}

TEST(RenderNote, PitchedInstrumentsPlayTheNoteAndReleaseAfterTheGate) {
  for (Instrument instrument : {Instrument::bass, Instrument::lead, Instrument::pluck, Instrument::pad}) {
    for (int midi : {45, 57, 69}) {
      Mono note = render_note(instrument, midi, 0.4);
      double expected = midi_to_hz(midi);
      EXPECT_NEAR(measure::pitch_of(note, frames_for(0.15), frames_for(0.05), 50, 1000), expected, expected * 0.02)
          << static_cast<int>(instrument) << " midi " << midi;
    }
    Mono short_note = render_note(instrument, 57, 0.1), long_note = render_note(instrument, 57, 0.5);
    // The sizes are unsigned, so a short note that came out longer would wrap to a huge difference
    // and still fail.
    EXPECT_NEAR(long_note.size() - short_note.size(), frames_for(0.4), 1.0) << static_cast<int>(instrument);
  }
}

TEST(RenderSong, LastsItsBarsAtItsTempo) {
  // At 120 beats a minute a beat is 44100 * 60 / 120 = 22050 frames and a step is a quarter of
  // that, 5512.5, so odd steps fall between frames and have to be rounded.
  EXPECT_EQ(song_frames(one_track(Instrument::kick, {}, 2, 120)), 2 * 4 * 22050);
  EXPECT_EQ(song_frames(one_track(Instrument::kick, {}, 3, 140)), 3 * 4 * 18900);
  EXPECT_EQ(render_song(one_track(Instrument::kick, {}, 3, 140)).size(), 2u * 3 * 4 * 18900);
  EXPECT_NEAR(frames_per_step(120), 5512.5, 1e-9);
}

TEST(RenderSong, ANoteStartsOnItsStepAtItsVelocityAndPan) {
  Song song = one_track(Instrument::kick, {{5, 1, 60, 0.5f}});
  song.tracks[0].gain = 0.8f;
  song.tracks[0].pan = -1;
  Stereo loop = render_song(song);
  Mono kick = render_note(Instrument::kick, 60, 0.1);
  const size_t start = std::lround(5 * 5512.5);
  for (size_t i = 0; i < start; ++i) ASSERT_EQ(loop[2 * i], 0.0f) << i;
  for (size_t i = 0; i < kick.size(); ++i) {
    // 0.4 is velocity 0.5 times gain 0.8. The song gates this kick for one step, 0.125 s, and the
    // reference for 0.1 s, so the match also needs a kick whose shape does not follow its gate.
    ASSERT_NEAR(loop[2 * (start + i)], kick[i] * 0.4f, 1e-6f) << i;
    ASSERT_NEAR(loop[2 * (start + i) + 1], 0.0f, 1e-6f) << "panned fully left";
  }
}

// One bar with a note ringing past its end must sound like two bars of the
// same note folded onto each other: the tail continues at the head.
TEST(RenderSong, WhatRingsPastTheEndIsMixedOntoTheStart) {
  std::vector<Note> late{{14, 2, 60, 1.0f}};
  Stereo wrapped = render_song(one_track(Instrument::pad, late, 1));
  Stereo open = render_song(one_track(Instrument::pad, late, 2));
  ASSERT_EQ(open.size(), 2 * wrapped.size());
  EXPECT_GT(std::fabs(wrapped[2 * 1000]), 0.001f) << "the release reaches the head of the loop";
  // The late note starts at frame 14 * 5512.5 = 77175, so the head of the longer render is silent
  // where the release lands. One term of each sum is then zero, which is what lets the comparison
  // be exact.
  for (size_t i = 0; i < wrapped.size(); ++i) ASSERT_EQ(wrapped[i], open[i] + open[i + wrapped.size()]) << i;
}

TEST(RenderSong, AnEchoIsAQuieterCopyLaterOnTheOtherSide) {
  Song song = one_track(Instrument::pluck, {{0, 2, 69, 1.0f}}, 2);
  song.tracks[0].pan = -1;
  song.tracks[0].echo_steps = 3;
  song.tracks[0].echo_gain = 0.5f;
  Stereo loop = render_song(song);
  const size_t delay = std::lround(3 * 5512.5);
  for (size_t i = 0; i < 2 * delay; i += 7) ASSERT_NEAR(loop[2 * (i + delay) + 1], 0.5f * loop[2 * i], 1e-6f) << i;
}

TEST(RenderSong, TheSameNoteSoundsTheSameWhereverItFalls) {
  Stereo loop = render_song(one_track(Instrument::lead, {{0, 2, 64, 1}, {8, 2, 64, 1}}, 1));
  const size_t half = loop.size() / 2;
  for (size_t i = 0; i < 2 * 5000; ++i) ASSERT_EQ(loop[i], loop[i + half]) << i;
}

// A chord rings over the bar line, with a lead panned off to one side, so
// that the loop's edges are far from rest and its channels differ.
Stereo ringing_loop() {
  Song song = one_track(Instrument::pad, {{12, 8, 57, 1.0f}, {12, 8, 64, 1.0f}});
  Track lead;
  lead.instrument = Instrument::lead;
  lead.pan = 0.6f;
  lead.notes = {{14, 4, 69, 0.5f}};
  song.tracks.push_back(lead);
  return render_song(song);
}

const double search = 0.02, smoothing = 0.004;

TEST(StartAtRest, TurnsTheLoopToStartAtRestJustBeforeItsDownbeat) {
  const Stereo open = ringing_loop();
  ASSERT_GT(std::fabs(open[0]), 0.01f) << "the fixture must ring over its seam";
  Stereo loop = open;
  const int start = start_at_rest(loop, search, smoothing);
  const size_t frames = open.size() / 2, ramp = frames_for(smoothing);
  ASSERT_EQ(loop.size(), open.size());
  // The bar has 88200 frames and the search covers the last 882, so the new start is either 0 or
  // at least 87318.
  EXPECT_TRUE(start == 0 || static_cast<size_t>(start) >= frames - frames_for(search)) << start;
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(loop[side], 0.0f) << "first frame";
    EXPECT_EQ(loop[2 * (frames - 1) + side], 0.0f) << "last frame";
  }
  // The start counts frames while i counts interleaved samples, hence the doubling; the modulo
  // carries the turned loop past the old end to the old beginning.
  for (size_t i = 2 * ramp; i < 2 * (frames - ramp); ++i)
    ASSERT_EQ(loop[i], open[(i + 2 * start) % open.size()]) << "away from the seam it is the same loop, turned";
}

// What is taken away is only what was left at the seam, fading smoothly from
// there; a fade of the music itself would follow its waveform instead.
TEST(StartAtRest, TakesAwayOnlyASmallRemainderAlongASmoothCurve) {
  const Stereo open = ringing_loop();
  Stereo loop = open;
  const size_t frames = open.size() / 2, ramp = frames_for(smoothing);
  const size_t start = static_cast<size_t>(start_at_rest(loop, search, smoothing));
  auto removed = [&](size_t frame, int side) {
    return open[2 * ((frame + start) % frames) + side] - loop[2 * frame + side];
  };
  const float local_peak = peak_of(Stereo(open.end() - 2 * frames_for(search), open.end()));
  for (int side = 0; side < 2; ++side) {
    for (bool tail : {false, true}) {
      // Counts frames inward from the seam: 0 is the last frame for the tail and the first for the
      // head, so the same checks serve both sides.
      auto edge = [&](size_t i) { return removed(tail ? frames - 1 - i : i, side); };
      EXPECT_LT(std::fabs(edge(0)), 0.05f * local_peak) << "the quietest frames leave little to take away";
      for (size_t i = 1; i < ramp; ++i) {
        ASSERT_LE(std::fabs(edge(i)), std::fabs(edge(i - 1))) << i;
        ASSERT_TRUE(edge(i) == 0 || (edge(i) > 0) == (edge(0) > 0)) << i;
      }
      // The small constant lets the strict comparison hold when nothing had to be removed at this
      // edge.
      EXPECT_LT(std::fabs(edge(ramp - 1)), 0.01f * std::fabs(edge(0)) + 1e-9f);
    }
  }
}

TEST(StartAtRest, LeavesALoopAlreadyAtRestAlone) {
  const Stereo open = render_song(one_track(Instrument::kick, {{0, 1, 60, 1.0f}, {8, 1, 60, 1.0f}}));
  Stereo loop = open;
  EXPECT_EQ(start_at_rest(loop, search, smoothing), 0);
  EXPECT_EQ(loop, open);
  // An empty loop and a single frame leave no room for a ramp. The single frame is not at rest,
  // and must still come back unchanged.
  for (Stereo tiny : {Stereo{}, Stereo{0.3f, -0.2f}}) {
    const Stereo before = tiny;
    EXPECT_EQ(start_at_rest(tiny, search, smoothing), 0);
    EXPECT_EQ(tiny, before);
  }
}

}  // namespace
}  // namespace quillon
