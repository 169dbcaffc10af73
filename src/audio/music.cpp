#include "audio/music.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace quillon {

namespace {

// One row per bar: the chord the pad holds, the bass root and the tune.
// Each loop plays its first section, a second one over other chords and with
// another groove, then the close of the first again, whose last bar leads
// back into the first bar. That last bar plays as full as the others: the loop
// has no breath at its seam, which would be heard as a hiccup every time it
// comes round.
struct Bar {
  const char* chord;
  const char* root;
  const char* tune;
};

const Bar title_first[] = {
    {"C4+E4+G4", "C2", "C5 . E5 . G5 - E5 . C6 - - - G5 - - ."},
    {"A3+C4+E4", "A1", "A5 - G5 . E5 - C5 . E5 - - - . . . ."},
    {"A3+C4+F4", "F2", "F5 . A5 . C6 - A5 . F5 - - - A5 - - ."},
    {"B3+D4+G4", "G2", "G5 - F5 . D5 - B4 . D5 - - - G5 . . ."},
    {"C4+E4+G4", "C2", "C5 . E5 . G5 - E5 . C6 - - - G5 - - ."},
    {"A3+C4+E4", "A1", "A5 - C6 . B5 - A5 . G5 - E5 - . . . ."},
    {"A3+C4+F4", "F2", "F5 . A5 . C6 - D6 . C6 - A5 - F5 - - ."},
    {"B3+D4+G4", "G2", "G5 - - - A5 . G5 . F5 - D5 - B4 - . ."},
    {"A3+C4+F4", "F2", "A5 - A5 . A5 - G5 . F5 - G5 - A5 - - ."},
    {"B3+D4+G4", "G2", "B5 - B5 . B5 - A5 . G5 - A5 - B5 - - ."},
    {"C4+E4+G4", "C2", "C6 - - - G5 - - - E5 - G5 - C6 - - -"},
    {"B3+D4+G4", "G2", "D6 - B5 . G5 - A5 . B5 - G5 . F5 - D5 ."},
};

// Longer notes on the lead over the pluck's arpeggio, turning to the minor chords.
const Bar title_second[] = {
    {"A3+C4+E4", "A1", "E5 - - - C5 - E5 - A5 - - - G5 - E5 -"},
    {"A3+C4+F4", "F2", "F5 - - - A5 - - - C6 - - - A5 - - -"},
    {"G3+C4+E4", "C2", "G5 - - - E5 - G5 - C6 - - - B5 - G5 -"},
    {"B3+D4+G4", "G2", "D6 - - - B5 - - - G5 - - - - - . ."},
    {"A3+C4+E4", "A1", "E5 - - - C5 - E5 - A5 - - - B5 - C6 -"},
    {"A3+C4+F4", "F2", "D6 - - - C6 - A5 - F5 - - - A5 - - -"},
    {"A3+D4+F4", "D2", "F5 - - - A5 - D6 - C6 - - - A5 - F5 -"},
    {"B3+D4+G4", "G2", "G5 - - - - - - - B5 - D6 - G6 - - -"},
    {"A3+C4+F4", "F2", "A5 - - - G5 - F5 - E5 - - - C5 - - -"},
    {"B3+D4+G4", "G2", "D5 - - - G5 - - - B5 - - - D6 - - -"},
    {"G3+B3+E4", "E2", "E6 - - - D6 - B5 - G5 - - - B5 - - -"},
    {"A3+C4+E4", "A1", "C6 - - - B5 - A5 - E5 - - - A5 - - -"},
    {"A3+D4+F4", "D2", "F5 - - - A5 - - - D6 - - - C6 - - -"},
    {"G3+B3+E4", "E2", "B5 - - - G5 - - - E5 - - - G5 - - -"},
    {"A3+C4+F4", "F2", "A5 - - - C6 - - - F6 - - - E6 - D6 -"},
    {"B3+D4+G4", "G2", "D6 - - - - - - - B5 - - - . . . ."},
};

const Bar game_first[] = {
    {"A3+D4+F#4", "D2", "F#5 - A5 - D6 - A5 - F#5 - A5 - D6 - E6 -"},
    {"A3+C#4+E4", "A1", "C#6 - - - A5 - E5 - C#6 - B5 - A5 - - -"},
    {"B3+D4+F#4", "B1", "B5 - D6 - F#6 - D6 - B5 - - - A5 - - -"},
    {"B3+D4+G4", "G1", "G5 - B5 - D6 - - - B5 - A5 - G5 - F#5 -"},
    {"A3+D4+F#4", "D2", "F#5 - A5 - D6 - A5 - F#5 - A5 - D6 - E6 -"},
    {"A3+C#4+E4", "A1", "E6 - C#6 - A5 - C#6 - E6 - F#6 - E6 - - -"},
    {"B3+D4+F#4", "B1", "D6 - - - C#6 - B5 - C#6 - D6 - F#5 - - -"},
    {"B3+D4+G4", "G1", "G5 - - - A5 - - - B5 - - - C#6 - - -"},
    {"B3+D4+G4", "G1", "D6 . D6 . B5 - G5 - D6 . D6 . E6 - D6 -"},
    {"A3+C#4+E4", "A1", "C#6 . C#6 . A5 - E5 - C#6 . C#6 . D6 - C#6 -"},
    {"A3+C#4+F#4", "F#1", "A5 . A5 . F#5 - C#6 - A5 . A5 . B5 - A5 -"},
    {"B3+D4+F#4", "B1", "B5 - - - D6 - - - F#6 - - - E6 - D6 -"},
    {"B3+D4+G4", "G1", "D6 - B5 - G5 - B5 - D6 - G6 - F#6 - E6 -"},
    {"A3+C#4+E4", "A1", "E6 - C#6 - A5 - C#6 - E6 - A6 - G6 - E6 -"},
    {"A3+D4+F#4", "D2", "F#6 - - - E6 - D6 - A5 - F#5 - A5 - D6 -"},
    {"A3+C#4+E4", "A1", "C#6 - - - E6 - - - G6 - E6 - C#6 - A5 -"},
};

// From B minor, on a syncopated kick; the tune breaks into stabs in its second half.
const Bar game_second[] = {
    {"B3+D4+F#4", "B1", "B5 - - - F#5 - B5 - D6 - - - C#6 - B5 -"},
    {"B3+D4+G4", "G1", "B5 - - - G5 - B5 - D6 - - - E6 - D6 -"},
    {"A3+D4+F#4", "D2", "A5 - - - F#5 - A5 - D6 - - - E6 - F#6 -"},
    {"A3+C#4+E4", "A1", "E6 - - - C#6 - - - A5 - - - . . . ."},
    {"B3+D4+F#4", "B1", "B5 - - - F#5 - B5 - D6 - - - C#6 - B5 -"},
    {"B3+D4+G4", "G1", "D6 - - - B5 - G5 - B5 - D6 - G6 - - -"},
    {"B3+E4+G4", "E2", "G6 - F#6 - E6 - - - B5 - - - E6 - - -"},
    {"A3+C#4+E4", "A1", "C#6 - - - E6 - - - A5 - B5 - C#6 - E6 -"},
    {"B3+D4+G4", "G1", "D6 . D6 . B5 - D6 - G6 - - - F#6 - E6 -"},
    {"A3+C#4+E4", "A1", "E6 . E6 . C#6 - E6 - A6 - - - G6 - E6 -"},
    {"A3+C#4+F#4", "F#1", "F#6 . F#6 . C#6 - A5 - C#6 - - - E6 - C#6 -"},
    {"B3+D4+F#4", "B1", "D6 - - - B5 - - - F#5 - - - B5 - D6 -"},
    {"B3+D4+G4", "G1", "D6 . D6 . B5 - G5 - B5 . B5 . D6 - G6 -"},
    {"A3+C#4+E4", "A1", "E6 . E6 . C#6 - A5 - C#6 . C#6 . E6 - A6 -"},
    {"B3+D4+F#4", "B1", "F#6 - - - D6 - B5 - F#5 - B5 - D6 - F#6 -"},
    {"A3+C#4+E4", "A1", "E6 - - - - - - - C#6 - - - A5 - - -"},
};

struct Drums {
  const char* kick;
  const char* snare;
  const char* hat;
};

const Drums title_groove{"X.......X.....x.", "....X.......X...", "x.X.x.X.x.X.x.X."};
const Drums title_lift{"X...X...X...X...", "....X.......X..x", "xxX.xxX.xxX.xxXx"};
const Drums title_turnaround{"X.......X.......", "....X.....x.xXxX", "x.X.x.X.x.X.x.X."};
const Drums game_groove{"X...X...X...X...", "....X.......X...", "xxXxxxXxxxXxxxXx"};
const Drums game_fill{"X...X...X...X...", "....X.......XxXx", "xxXxxxXxxxXxxxXx"};
const Drums game_drive{"X..xX...X..xX.x.", "....X..x....X...", "xxXxxxXxxxXxxxXx"};
const Drums game_turnaround{"X...X...X...X...", "....X.....x.xXxX", "xxXxxxXxxxXxxxXx"};

// Riffs are written over C and moved to each bar's root.
const char* const title_bass = "C2 . C3 . G2 . C3 . C2 . C3 . G2 . C3 .";
const char* const title_bass_second = "C2 - . C2 G2 - . G2 C3 - . C3 G2 - C2 .";
const char* const title_bass_last = "C2 . C3 . G2 . C3 . C2 . Bb1 . A1 . G1 .";  // steps down onto the tonic
const char* const game_bass = "C2 . C2 . C3 . C2 . C2 . C2 . C3 . G2 .";
const char* const game_bass_second = "C2 . C2 C3 . C2 C2 . C2 . C2 C3 . C2 G2 .";
const char* const game_bass_last = "C2 . C2 . C3 . C2 . G2 . G2 . G2 . A2 .";

// A bar as the loop plays it: its row, which section it belongs to, where it
// stands in that stretch of the loop and whether it ends the whole loop.
struct Played {
  const Bar* row;
  bool second;
  int in_stretch;
  bool ends_stretch;
  bool ends_loop;
};

struct Stretch {
  const Bar* rows;
  int from, to;  // rows [from, to)
  bool second;
};

std::vector<Played> order(std::initializer_list<Stretch> stretches) {
  std::vector<Played> bars;
  for (const Stretch& s : stretches)
    for (int i = s.from; i < s.to; ++i) bars.push_back({&s.rows[i], s.second, i - s.from, i == s.to - 1, false});
  bars.back().ends_loop = true;
  return bars;
}

std::string held(const char* chord, int steps) {
  std::string line = chord;
  for (int i = 1; i < steps; ++i) line += " -";
  return line;
}

Track track(Instrument instrument, float gain, float pan) {
  Track t;
  t.instrument = instrument;
  t.gain = gain;
  t.pan = pan;
  return t;
}

// The drum kit is the first three tracks of every song.
void add_drums(Song& song, const Drums& drums, int bar) {
  int step = bar * steps_per_bar;
  append(song.tracks[0].notes, parse_hits(drums.kick, step));
  append(song.tracks[1].notes, parse_hits(drums.snare, step));
  append(song.tracks[2].notes, parse_hits(drums.hat, step));
}

// Sixteenths up and down the chord, an octave above the pad.
std::vector<Note> arpeggio(const char* chord, int first_step, int steps, float velocity) {
  std::vector<Note> tones = parse_notes(chord);
  static constexpr int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  std::vector<Note> notes;
  for (int s = 0; s < steps; ++s) {
    int pick = order[s % 8];
    int midi = (pick < 3 ? tones[pick].midi : tones[0].midi + 12) + 12;
    notes.push_back(Note{first_step + s, 1, midi, velocity});
  }
  return notes;
}

Song drum_song(double bpm, int bars, float kick, float snare, float hat) {
  Song song;
  song.bpm = bpm;
  song.bars = bars;
  song.tracks = {track(Instrument::kick, kick, 0), track(Instrument::snare, snare, 0.1f),
                 track(Instrument::hat, hat, 0.3f)};
  return song;
}

}  // namespace

Song title_song() {
  const std::vector<Played> bars = order({{title_first, 0, 12, false},
                                          {title_second, 0, static_cast<int>(std::size(title_second)), true},
                                          {title_first, 0, 4, false}});
  Song song = drum_song(120, static_cast<int>(bars.size()), 0.45f, 0.5f, 0.5f);
  Track bass = track(Instrument::bass, 0.55f, 0);
  Track tune = track(Instrument::pluck, 0.5f, -0.25f);
  tune.echo_steps = 3;
  tune.echo_gain = 0.35f;
  Track lead = track(Instrument::lead, 0.3f, -0.15f);
  lead.echo_steps = 3;
  lead.echo_gain = 0.25f;
  Track arp = track(Instrument::pluck, 0.25f, 0.35f);
  Track pad = track(Instrument::pad, 0.2f, 0.05f);
  for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar) {
    const Played& played = bars[bar];
    const Bar& row = *played.row;
    int step = bar * steps_per_bar;
    add_drums(song, played.ends_stretch ? title_turnaround : played.second ? title_lift : title_groove, bar);
    const char* riff = played.ends_stretch ? title_bass_last : played.second ? title_bass_second : title_bass;
    append(bass.notes, parse_notes(riff, step), 0, midi_of(row.root) - midi_of("C2"));
    append((played.second ? lead : tune).notes, parse_notes(row.tune, step));
    if (played.second) append(arp.notes, arpeggio(row.chord, step, steps_per_bar, 0.5f));
    append(pad.notes, parse_notes(held(row.chord, steps_per_bar), step, played.second ? 0.9f : 0.8f));
  }
  for (Track* t : {&bass, &tune, &lead, &arp, &pad}) song.tracks.push_back(*t);
  return song;
}

Song game_song() {
  const std::vector<Played> bars = order({{game_first, 0, 16, false},
                                          {game_second, 0, static_cast<int>(std::size(game_second)), true},
                                          {game_first, 12, 16, false}});
  Song song = drum_song(140, static_cast<int>(bars.size()), 0.4f, 0.55f, 0.45f);
  Track bass = track(Instrument::bass, 0.55f, 0);
  Track tune = track(Instrument::lead, 0.35f, -0.2f);
  tune.echo_steps = 3;
  tune.echo_gain = 0.3f;
  Track arp = track(Instrument::pluck, 0.35f, 0.35f);
  Track pad = track(Instrument::pad, 0.16f, -0.05f);
  for (int bar = 0; bar < static_cast<int>(bars.size()); ++bar) {
    const Played& played = bars[bar];
    const Bar& row = *played.row;
    bool fill = played.in_stretch % 8 == 7;
    int step = bar * steps_per_bar;
    const Drums& groove = played.second ? game_drive : game_groove;
    add_drums(song, played.ends_stretch ? game_turnaround : fill ? game_fill : groove, bar);
    const char* riff = played.ends_stretch ? game_bass_last : played.second ? game_bass_second : game_bass;
    append(bass.notes, parse_notes(riff, step), 0, midi_of(row.root) - midi_of("C2"));
    append(tune.notes, parse_notes(row.tune, step));
    // The arpeggio rests while the first section's tune climbs.
    bool bridge = !played.second && played.row >= game_first + 8 && played.row < game_first + 12;
    if (!bridge) append(arp.notes, arpeggio(row.chord, step, steps_per_bar, 0.5f));
    append(pad.notes, parse_notes(held(row.chord, steps_per_bar), step, bridge ? 1.0f : 0.7f));
  }
  for (Track* t : {&bass, &tune, &arp, &pad}) song.tracks.push_back(*t);
  return song;
}

// Rounding off the few drum peaks that pile up lets the loop reach its level
// with headroom left. The loop starts a hair before its downbeat, where the
// chords ringing over from the last bar pass closest to zero.
constexpr float loop_drive = 1.5f;
constexpr double rest_search_seconds = 0.02, seam_smoothing_seconds = 0.004;

void finish_loop(Pieces& pieces, Buffer loop) {
  soft_clip(pieces, loop, loop_drive);
  start_at_rest(pieces, loop, rest_search_seconds, seam_smoothing_seconds);
}

}  // namespace quillon
