/*
 * Reads notes from lines of text, synthesises each different note once and mixes it, wrapped round
 * the end, into a stereo loop. With a Pieces, rendering only queues parts: the buffer returned is
 * filled when they run, and is empty until then. Notes are mono, loops interleaved left and right.
 * A finished loop can then be rotated to start on a quiet frame, with both sides of its seam eased
 * to zero.
 */
#include "audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace quillon {

namespace {

constexpr double note_end_fade = 0.002;  // so that a note never ends on a step

float onset(int n, double seconds) { return std::min(1.0f, static_cast<float>(n) / frames_for(seconds)); }

Buffer kick(Pieces& p) {
  const size_t frames = static_cast<size_t>(frames_for(0.4));
  Buffer out = zeros(p, frames);
  p.then(each(frames, [out, body = Oscillator(Wave::sine), level = Decay(0.38f), sweep = Decay(0.12f),
                       click = Decay(0.012f), noise = Noise(11), click_tone = OnePole(2500)](size_t at) mutable {
    const int n = static_cast<int>(at);
    float hz = 50.0f + 120.0f * sweep.next();
    float thump = body.next(hz) * level.next();
    float tick = click_tone.low_pass(noise.white()) * click.next() * 0.3f;
    (*out)[at] = (thump + tick) * onset(n, 0.001);
  }));
  return out;
}

Buffer snare(Pieces& p) {
  const size_t frames = static_cast<size_t>(frames_for(0.25));
  Buffer out = zeros(p, frames);
  p.then(each(frames, [out, low = Oscillator(Wave::sine), high = Oscillator(Wave::sine), tone = Decay(0.12f),
                       rattle = Decay(0.22f), noise = Noise(23), band = Biquad(Filter::band_pass, 1900, 0.7f),
                       soft = OnePole(8000)](size_t at) mutable {
    const int n = static_cast<int>(at);
    float body = (low.next(190) + 0.5f * high.next(330)) * tone.next() * 0.5f;
    float snap = band.process(noise.white()) * rattle.next() * 1.1f;
    (*out)[at] = soft.low_pass(body + snap) * onset(n, 0.001);
  }));
  soft_clip(p, out, 2.0f);  // the rattle's rare noise peaks would cost the loop its headroom
  return out;
}

Buffer hat(Pieces& p) {
  const size_t frames = static_cast<size_t>(frames_for(0.09));
  Buffer out = zeros(p, frames);
  p.then(each(frames, [out, level = Decay(0.07f), noise = Noise(37), high = Biquad(Filter::high_pass, 7000, 0.7f),
                       soft = OnePole(11000)](size_t at) mutable {
    const int n = static_cast<int>(at);
    (*out)[at] = soft.low_pass(high.process(noise.white())) * level.next() * onset(n, 0.0005) * 0.6f;
  }));
  return out;
}

// The melodic instruments share one shape: sources through an envelope that
// opens for the gate and then releases.
template <typename Source>
Buffer gated(Pieces& p, double gate_seconds, float release, Adsr envelope, Source source) {
  // The buffer runs on past the gate for `release` seconds, which the callers keep equal to the
  // envelope's own release time; a shorter one would cut the tail off.
  const int gate = frames_for(gate_seconds);
  const size_t frames = static_cast<size_t>(gate + frames_for(release));
  Buffer out = zeros(p, frames);
  p.then(each(frames, [out, gate, envelope, source = std::move(source)](size_t at) mutable {
    const int n = static_cast<int>(at);
    if (n == gate) envelope.release();
    (*out)[at] = source(n) * envelope.next();
  }));
  return out;
}

Buffer bass(Pieces& p, float hz, double gate) {
  return gated(p, gate, 0.08f, Adsr(0.004f, 0.25f, 0.65f, 0.08f),
               [hz, saw = Oscillator(Wave::saw), sub = Oscillator(Wave::sine), brightness = Decay(0.25f),
                filter = Biquad()](int n) mutable {
                 float open = brightness.next();
                 // The cutoff follows the decay only every 16th sample, which spares setting the
                 // filter each time. Frame 0 is one of them, so the default-made filter is set
                 // before its first sample.
                 if (n % 16 == 0) filter.set(Filter::low_pass, 280.0f + 1400.0f * open, 0.9f);
                 return filter.process(saw.next(hz) * 0.6f + sub.next(hz) * 0.4f);
               });
}

Buffer pluck(Pieces& p, float hz, double gate) {
  return gated(
      p, gate, 0.12f, Adsr(0.002f, 0.6f, 0.15f, 0.12f),
      [hz, body = Oscillator(Wave::triangle), bell = Oscillator(Wave::sine), ring = Decay(0.12f), soft = OnePole(5000)](
          int) mutable { return soft.low_pass(body.next(hz) * 0.8f + bell.next(hz * 4.0) * 0.2f * ring.next()); });
}

Buffer lead(Pieces& p, float hz, double gate) {
  const float vibrato_fade_in = 1.0f / frames_for(0.15);
  return gated(p, gate, 0.12f, Adsr(0.01f, 0.3f, 0.7f, 0.12f),
               [hz, vibrato_fade_in, square = Oscillator(Wave::square), saw = Oscillator(Wave::saw, 0.5),
                wobble = Oscillator(Wave::sine), filter = Biquad(Filter::low_pass, 3200, 0.7f)](int n) mutable {
                 float depth = 0.004f * std::min(1.0f, n * vibrato_fade_in);
                 double pitch = hz * (1.0 + depth * wobble.next(5.5));
                 return filter.process(square.next(pitch) * 0.45f + saw.next(pitch * 1.003) * 0.25f);
               });
}

Buffer pad(Pieces& p, float hz, double gate) {
  return gated(p, gate, 0.5f, Adsr(0.15f, 0.8f, 0.75f, 0.5f),
               [hz, left = Oscillator(Wave::saw, 0.0), middle = Oscillator(Wave::saw, 0.33),
                right = Oscillator(Wave::saw, 0.66), filter = Biquad(Filter::low_pass, 1400, 0.6f)](int) mutable {
                 // The outer saws lie about 8 cents below and above the note, at 440 Hz near 438
                 // and 442, so the three drift in and out of step.
                 float chorus = left.next(hz * 0.9954) + middle.next(hz) + right.next(hz * 1.0046);
                 return filter.process(chorus * 0.3f);
               });
}

// A note mixed into the loop at `start`, what rings past its end onto its start.
void add_wrapped(Pieces& p, Buffer out, Buffer note, long start, float left, float right) {
  // The note's length is read when this part first runs, since it may still be unrendered when
  // queued. The loop must not be empty, or the remainder below would divide by zero.
  p.then(in_pieces_of(note, [out, note, start, left, right](size_t from, size_t to) {
    const size_t frames = out->size() / 2;
    const long whole = static_cast<long>(frames);
    // Adding `whole` brings a negative start into range too. With 100 frames, start 95 and 12
    // samples, the first run fills frames 95 to 99 and the second 0 to 6; a note longer than the
    // loop goes round again.
    size_t at = static_cast<size_t>(((start + static_cast<long>(from)) % whole + whole) % whole);
    for (size_t done = from; done < to; at = 0) {
      const size_t run = std::min(to - done, frames - at);
      float* into = out->data() + 2 * at;
      const float* sample = note->data() + done;
      for (size_t i = 0; i < run; ++i) {
        into[2 * i] += sample[i] * left;
        into[2 * i + 1] += sample[i] * right;
      }
      done += run;
    }
  }));
}

float loudness_at(const Stereo& loop, size_t frame) {
  return std::max(std::fabs(loop[2 * frame]), std::fabs(loop[2 * frame + 1]));
}

}  // namespace

// Takes a letter A to G, an optional # or b and one octave digit; anything else gives -1. C4 is 0
// + 12 * 5 = 60, and Bb1 is 11 - 1 + 12 * 2 = 34.
int midi_of(std::string_view name) {
  static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int midi = semitones[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    midi += name[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return -1;
  return midi + 12 * (name[at] - '0' + 1);
}

// Each token takes one step: names joined by +, a - that holds the last chord, or a . for a rest,
// after which a - lengthens nothing. From step 0, "C4+E4 - . G4" gives C4 and E4 at step 0 with
// length 2, and G4 at step 3. An unreadable name is dropped, but its step still passes.
std::vector<Note> parse_notes(std::string_view line, int first_step, float velocity) {
  std::vector<Note> notes;
  size_t sounding = 0;  // notes of the chord now held start at this index
  int step = first_step;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = line.find(' ', at);
    std::string_view token = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? line.size() : end;
    if (token == "-") {
      for (size_t k = sounding; k < notes.size(); ++k) ++notes[k].length;
    } else {
      sounding = notes.size();
      while (token != "." && !token.empty()) {
        size_t plus = token.find('+');
        int midi = midi_of(token.substr(0, plus));
        if (midi >= 0) notes.push_back(Note{step, 1, midi, velocity});
        token = plus == std::string_view::npos ? std::string_view{} : token.substr(plus + 1);
      }
    }
    ++step;
  }
  return notes;
}

// Every character is a step, so a space counts as a rest. The drums ignore the fixed pitch of 60,
// and it lets render_song share one rendering among a drum's hits.
std::vector<Note> parse_hits(std::string_view pattern, int first_step) {
  std::vector<Note> notes;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'X' || pattern[i] == 'x')
      notes.push_back(Note{first_step + static_cast<int>(i), 1, 60, pattern[i] == 'X' ? 1.0f : 0.6f});
  }
  return notes;
}

void append(std::vector<Note>& into, const std::vector<Note>& notes, int shift_steps, int transpose) {
  for (Note note : notes) {
    note.step += shift_steps;
    note.midi += transpose;
    into.push_back(note);
  }
}

Buffer render_note(Pieces& p, Instrument instrument, int midi, double gate_seconds) {
  float hz = midi_to_hz(midi);
  Buffer out;
  switch (instrument) {
    case Instrument::kick:
      out = kick(p);
      break;
    case Instrument::snare:
      out = snare(p);
      break;
    case Instrument::hat:
      out = hat(p);
      break;
    case Instrument::bass:
      out = bass(p, hz, gate_seconds);
      break;
    case Instrument::pluck:
      out = pluck(p, hz, gate_seconds);
      break;
    case Instrument::lead:
      out = lead(p, hz, gate_seconds);
      break;
    case Instrument::pad:
      out = pad(p, hz, gate_seconds);
      break;
  }
  fade_tail(p, out, note_end_fade);
  return out;
}

Mono render_note(Instrument instrument, int midi, double gate_seconds) {
  return made_in_one_go([&](Pieces& pieces) { return render_note(pieces, instrument, midi, gate_seconds); });
}

// Four steps to a beat, so at 120 BPM a step lasts 60 / 480 = 0.125 s. The result stays
// fractional: callers round only the final position, so errors do not add up along the song.
double frames_per_step(double bpm) { return 60.0 * sample_rate / (bpm * 4.0); }

int song_frames(const Song& song) {
  return static_cast<int>(std::lround(song.bars * steps_per_bar * frames_per_step(song.bpm)));
}

// The notes are queued one at a time as the making gets to them, each rendered
// where it first plays and mixed in from there on, so that a song of thousands
// of notes costs no long step to plan.
Buffer render_song(Pieces& p, Song song) {
  Buffer out = zeros(p, 2 * static_cast<size_t>(song_frames(song)));
  struct Score {
    Song song;
    double step_frames;
    // Keyed by what shapes the sound. Velocity, gain and pan are applied in the mix, so loud and
    // soft notes, and tracks with the same instrument, share a buffer.
    std::map<std::tuple<Instrument, int, int>, Buffer> rendered;
    size_t track = 0, note = 0;
  };
  auto score = std::make_shared<Score>(Score{std::move(song), 0, {}});
  score->step_frames = frames_per_step(score->song.bpm);
  // Each call takes one note and returns false, so the parts it queues on `p` run before the next
  // note is looked at.
  p.then([&p, out, score] {
    Score& s = *score;
    while (s.track < s.song.tracks.size() && s.note >= s.song.tracks[s.track].notes.size()) ++s.track, s.note = 0;
    // An empty loop ends here, before add_wrapped could divide by its length.
    if (s.track >= s.song.tracks.size() || out->empty()) return true;
    const Track& track = s.song.tracks[s.track];
    const Note& note = track.notes[s.note++];
    auto key = std::make_tuple(track.instrument, note.midi, note.length);
    auto found = s.rendered.find(key);
    // The new buffer is cached while still unfilled. That works because its parts are queued ahead
    // of the mixing parts below, and later notes find it done.
    if (found == s.rendered.end())
      found = s.rendered
                  .emplace(key, render_note(p, track.instrument, note.midi, note.length * s.step_frames / sample_rate))
                  .first;
    const Pan side = pan_gains(track.pan), echo_side = pan_gains(-track.pan);
    long start = std::lround(note.step * s.step_frames);
    float gain = track.gain * note.velocity;
    add_wrapped(p, out, found->second, start, side.left * gain, side.right * gain);
    // One repeat, on the opposite side: a track panned to -0.25 echoes at 0.25.
    if (track.echo_steps > 0) {
      float echo = gain * track.echo_gain;
      add_wrapped(p, out, found->second, start + std::lround(track.echo_steps * s.step_frames), echo_side.left * echo,
                  echo_side.right * echo);
    }
    return false;
  });
  return out;
}

Stereo render_song(const Song& song) {
  return made_in_one_go([&](Pieces& pieces) { return render_song(pieces, song); });
}

size_t quietest_start(const Stereo& loop, double search_seconds) {
  const size_t frames = loop.size() / 2;
  if (frames < 2) return 0;
  // After rotation `start` is the first frame and the one before it the last, so the louder of the
  // two sets the size of the seam.
  auto seam_level = [&](size_t start) {
    return std::max(loudness_at(loop, start), loudness_at(loop, (start + frames - 1) % frames));
  };
  const size_t search = std::min(frames - 1, static_cast<size_t>(std::max(0, frames_for(search_seconds))));
  size_t start = 0;
  // Looks only backwards from the downbeat: with 1000 frames and a search of 20 it weighs 0, then
  // 999 down to 980. On a tie the frame nearest the downbeat stays.
  for (size_t back = 1; back <= search; ++back)
    if (seam_level(frames - back) < seam_level(start)) start = frames - back;
  return start;
}

void smooth_seam(Stereo& loop, double smoothing_seconds) {
  const size_t frames = loop.size() / 2;
  if (frames < 2) return;
  // At most half the loop, so the two ramps never overlap.
  const size_t ramp = std::min(frames / 2, static_cast<size_t>(std::max(1, frames_for(smoothing_seconds))));
  for (int side = 0; side < 2; ++side) {
    // Read before the ramps change them. The curve is 1 at i = 0, which takes the first and last
    // frames to zero, 0.5 halfway, and nears 0 at the ramp's end, so nothing jumps there.
    const float head = loop[side], tail = loop[2 * (frames - 1) + side];
    for (size_t i = 0; i < ramp; ++i) {  // a raised cosine: 1 at the seam, flat at both of its ends
      float curve = 0.5f + 0.5f * sine_turns(0.25 + 0.5 * static_cast<double>(i) / ramp);
      loop[2 * i + side] -= head * curve;
      loop[2 * (frames - 1 - i) + side] -= tail * curve;
    }
  }
}

namespace {

// A piece at a time of reversing [from, to) of the loop, its bounds taken when it first runs.
Pieces::Part reversing(Buffer loop, std::function<std::pair<size_t, size_t>()> bounds) {
  return [loop, bounds = std::move(bounds), from = size_t(0), to = size_t(0), at = size_t(0), begun = false]() mutable {
    // start_at_rest queues its reversals before the start is known, so the bounds cannot be worked
    // out any earlier.
    if (!begun) std::tie(from, to) = bounds(), begun = true;
    const size_t half = (to - from) / 2, end = std::min(half, at + plain_samples_a_piece);
    float* x = loop->data();
    for (; at < end; ++at) std::swap(x[from + at], x[to - 1 - at]);
    return at >= half;
  };
}

}  // namespace

// The rotation is three reversals, each a piece at a time.
void start_at_rest(Pieces& pieces, Buffer loop, double search_seconds, double smoothing_seconds) {
  // Counted in samples, twice the frame, so left and right keep their places. It stays 0 for a
  // loop under two frames, and the reversals then cancel out.
  auto start = std::make_shared<size_t>(0);
  pieces.then([loop, start, search_seconds] {
    if (loop->size() / 2 >= 2) *start = 2 * quietest_start(*loop, search_seconds);
    return true;
  });
  // For L0 R0 L1 R1 L2 R2 and a start of 4, the first gives R2 L2 R1 L1 R0 L0, the second turns
  // the front two into L2 R2, and the third the last four into L0 R0 L1 R1.
  pieces.then(reversing(loop, [loop] { return std::pair(size_t(0), loop->size()); }));
  pieces.then(reversing(loop, [loop, start] { return std::pair(size_t(0), loop->size() - *start); }));
  pieces.then(reversing(loop, [loop, start] { return std::pair(loop->size() - *start, loop->size()); }));
  pieces.then([loop, smoothing_seconds] {
    if (loop->size() / 2 >= 2) smooth_seam(*loop, smoothing_seconds);
    return true;
  });
}

// Rotates in one step and returns how many frames moved from the front to the end; 0 means the
// loop kept its start.
int start_at_rest(Stereo& loop, double search_seconds, double smoothing_seconds) {
  if (loop.size() / 2 < 2) return 0;
  size_t start = quietest_start(loop, search_seconds);
  std::rotate(loop.begin(), loop.begin() + 2 * static_cast<std::ptrdiff_t>(start), loop.end());
  smooth_seam(loop, smoothing_seconds);
  return static_cast<int>(start);
}

}  // namespace quillon
