#pragma once
// A small step sequencer for the music loops. A song is bars of sixteen steps
// and tracks of notes (MIDI numbers) played on a few instruments. It renders
// as one seamless loop: whatever rings past the last step (a release, an echo)
// is mixed back onto the first, so the loop joins without a step. Identical
// notes are rendered once and copied, which keeps start-up fast.
#include <string_view>
#include <vector>

#include "audio/synth.h"

namespace quillon {

enum class Instrument { bass, lead, pluck, pad, kick, snare, hat };

struct Note {
  int step = 0;
  int length = 1;  // in steps
  int midi = 60;
  float velocity = 1.0f;  // a gain

  friend bool operator==(const Note&, const Note&) = default;
};

struct Track {
  Instrument instrument = Instrument::lead;
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left to 1 right
  std::vector<Note> notes;
  int echo_steps = 0;  // a quieter copy this many steps later, on the other side
  float echo_gain = 0.0f;
};

struct Song {
  double bpm = 120;
  int bars = 8;
  std::vector<Track> tracks;
};

constexpr int steps_per_bar = 16;

// A note name like "C4", "F#5" or "Bb3" as a MIDI number (C4 = 60), or -1.
int midi_of(std::string_view name);

// One token per step, separated by spaces: a note ("E5", or a chord "C4+E4+G4"),
// "-" to hold the one before, "." for a rest.
std::vector<Note> parse_notes(std::string_view line, int first_step = 0, float velocity = 1.0f);

// One character per step: 'X' a full hit, 'x' a soft one, '.' or ' ' nothing.
std::vector<Note> parse_hits(std::string_view pattern, int first_step = 0);

void append(std::vector<Note>& into, const std::vector<Note>& notes, int shift_steps = 0, int transpose = 0);

// One note, held for the gate and then released; velocity is applied as a gain when mixing.
Mono render_note(Instrument instrument, int midi, double gate_seconds);
Buffer render_note(Pieces& pieces, Instrument instrument, int midi, double gate_seconds);

double frames_per_step(double bpm);
int song_frames(const Song& song);
Stereo render_song(const Song& song);
// The same a piece at a time (see pieces.h), so that a song can be made between frames.
Buffer render_song(Pieces& pieces, Song song);

// A loop that rings across its seam does not start at rest, and its first play
// would click. This turns it to start on the quietest pair of neighbouring
// frames within `search_seconds` before its downbeat, then draws what is left
// either side of the seam to zero along a smooth curve `smoothing_seconds`
// long. Only that remainder is taken away, so nothing dips; the frame of the
// old loop it now starts on is returned.
int start_at_rest(Stereo& loop, double search_seconds, double smoothing_seconds);
void start_at_rest(Pieces& pieces, Buffer loop, double search_seconds, double smoothing_seconds);
// Its steps: the frame to start on, and the curve either side of the seam
// once the loop starts there.
size_t quietest_start(const Stereo& loop, double search_seconds);
void smooth_seam(Stereo& loop, double smoothing_seconds);

}  // namespace quillon
