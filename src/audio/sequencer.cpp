#include "audio/sequencer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>

namespace quillon {

namespace {

constexpr double note_end_fade = 0.002;  // so that a note never ends on a step

float onset(int n, double seconds) { return std::min(1.0f, static_cast<float>(n) / frames_for(seconds)); }

Mono kick() {
  Mono out(frames_for(0.4));
  Oscillator body(Wave::sine);
  Decay level(0.38f), sweep(0.12f), click(0.012f);
  Noise noise(11);
  OnePole click_tone(2500);
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    float hz = 50.0f + 120.0f * sweep.next();
    float thump = body.next(hz) * level.next();
    float tick = click_tone.low_pass(noise.white()) * click.next() * 0.3f;
    out[n] = (thump + tick) * onset(n, 0.001);
  }
  return out;
}

Mono snare() {
  Mono out(frames_for(0.25));
  Oscillator low(Wave::sine), high(Wave::sine);
  Decay tone(0.12f), rattle(0.22f);
  Noise noise(23);
  Biquad band(Filter::band_pass, 1900, 0.7f);
  OnePole soft(8000);
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    float body = (low.next(190) + 0.5f * high.next(330)) * tone.next() * 0.5f;
    float snap = band.process(noise.white()) * rattle.next() * 1.1f;
    out[n] = soft.low_pass(body + snap) * onset(n, 0.001);
  }
  soft_clip(out, 2.0f);  // the rattle's rare noise peaks would cost the loop its headroom
  return out;
}

Mono hat() {
  Mono out(frames_for(0.09));
  Decay level(0.07f);
  Noise noise(37);
  Biquad high(Filter::high_pass, 7000, 0.7f);
  OnePole soft(11000);
  for (int n = 0; n < static_cast<int>(out.size()); ++n)
    out[n] = soft.low_pass(high.process(noise.white())) * level.next() * onset(n, 0.0005) * 0.6f;
  return out;
}

// The melodic instruments share one shape: sources through an envelope that
// opens for the gate and then releases.
template <typename Source>
Mono gated(double gate_seconds, float release, Adsr envelope, Source source) {
  int gate = frames_for(gate_seconds);
  Mono out(gate + frames_for(release));
  for (int n = 0; n < static_cast<int>(out.size()); ++n) {
    if (n == gate) envelope.release();
    out[n] = source(n) * envelope.next();
  }
  return out;
}

Mono bass(float hz, double gate) {
  Oscillator saw(Wave::saw), sub(Wave::sine);
  Decay brightness(0.25f);
  Biquad filter;
  return gated(gate, 0.08f, Adsr(0.004f, 0.25f, 0.65f, 0.08f), [&](int n) {
    float open = brightness.next();
    if (n % 16 == 0) filter.set(Filter::low_pass, 280.0f + 1400.0f * open, 0.9f);
    return filter.process(saw.next(hz) * 0.6f + sub.next(hz) * 0.4f);
  });
}

Mono pluck(float hz, double gate) {
  Oscillator body(Wave::triangle), bell(Wave::sine);
  Decay ring(0.12f);
  OnePole soft(5000);
  return gated(gate, 0.12f, Adsr(0.002f, 0.6f, 0.15f, 0.12f),
               [&](int) { return soft.low_pass(body.next(hz) * 0.8f + bell.next(hz * 4.0) * 0.2f * ring.next()); });
}

Mono lead(float hz, double gate) {
  Oscillator square(Wave::square), saw(Wave::saw, 0.5), wobble(Wave::sine);
  Biquad filter(Filter::low_pass, 3200, 0.7f);
  const float vibrato_fade_in = 1.0f / frames_for(0.15);
  return gated(gate, 0.12f, Adsr(0.01f, 0.3f, 0.7f, 0.12f), [&](int n) {
    float depth = 0.004f * std::min(1.0f, n * vibrato_fade_in);
    double pitch = hz * (1.0 + depth * wobble.next(5.5));
    return filter.process(square.next(pitch) * 0.45f + saw.next(pitch * 1.003) * 0.25f);
  });
}

Mono pad(float hz, double gate) {
  Oscillator left(Wave::saw, 0.0), middle(Wave::saw, 0.33), right(Wave::saw, 0.66);
  Biquad filter(Filter::low_pass, 1400, 0.6f);
  return gated(gate, 0.5f, Adsr(0.15f, 0.8f, 0.75f, 0.5f), [&](int) {
    float chorus = left.next(hz * 0.9954) + middle.next(hz) + right.next(hz * 1.0046);
    return filter.process(chorus * 0.3f);
  });
}

void add_wrapped(Stereo& out, const Mono& note, long start, float left, float right) {
  const long frames = static_cast<long>(out.size() / 2);
  size_t at = static_cast<size_t>((start % frames + frames) % frames);
  size_t done = 0;
  while (done < note.size()) {
    size_t run = std::min(note.size() - done, static_cast<size_t>(frames) - at);
    float* to = out.data() + 2 * at;
    const float* from = note.data() + done;
    for (size_t i = 0; i < run; ++i) {
      to[2 * i] += from[i] * left;
      to[2 * i + 1] += from[i] * right;
    }
    done += run;
    at = 0;
  }
}

float loudness_at(const Stereo& loop, size_t frame) {
  return std::max(std::fabs(loop[2 * frame]), std::fabs(loop[2 * frame + 1]));
}

}  // namespace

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

Mono render_note(Instrument instrument, int midi, double gate_seconds) {
  float hz = midi_to_hz(midi);
  Mono out;
  switch (instrument) {
    case Instrument::kick:
      out = kick();
      break;
    case Instrument::snare:
      out = snare();
      break;
    case Instrument::hat:
      out = hat();
      break;
    case Instrument::bass:
      out = bass(hz, gate_seconds);
      break;
    case Instrument::pluck:
      out = pluck(hz, gate_seconds);
      break;
    case Instrument::lead:
      out = lead(hz, gate_seconds);
      break;
    case Instrument::pad:
      out = pad(hz, gate_seconds);
      break;
  }
  fade_tail(out, note_end_fade);
  return out;
}

double frames_per_step(double bpm) { return 60.0 * sample_rate / (bpm * 4.0); }

int song_frames(const Song& song) {
  return static_cast<int>(std::lround(song.bars * steps_per_bar * frames_per_step(song.bpm)));
}

Stereo render_song(const Song& song) {
  SongRender render(song);
  while (!render.step(1e9)) {
  }
  return render.take();
}

SongRender::SongRender(Song song)
    : song_(std::move(song)),
      step_frames_(frames_per_step(song_.bpm)),
      length_(2 * static_cast<size_t>(song_frames(song_))) {
  out_.reserve(length_);
}

bool SongRender::step(double milliseconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
  // The silence to mix into comes first, a piece at a time: touching fresh
  // memory takes long enough to matter between two frames.
  constexpr size_t piece = size_t(1) << 18;
  while (out_.size() < length_) {
    out_.resize(std::min(length_, out_.size() + piece), 0.0f);
    if (clock::now() >= end) return false;
  }
  if (out_.empty()) return true;
  for (; track_ < song_.tracks.size(); ++track_, note_ = 0) {
    const Track& track = song_.tracks[track_];
    const Pan side = pan_gains(track.pan), echo_side = pan_gains(-track.pan);
    for (; note_ < track.notes.size(); ++note_) {
      if (clock::now() >= end) return false;
      const Note& note = track.notes[note_];
      auto key = std::make_tuple(track.instrument, note.midi, note.length);
      auto found = rendered_.find(key);
      if (found == rendered_.end())
        found =
            rendered_.emplace(key, render_note(track.instrument, note.midi, note.length * step_frames_ / sample_rate))
                .first;
      long start = std::lround(note.step * step_frames_);
      float gain = track.gain * note.velocity;
      add_wrapped(out_, found->second, start, side.left * gain, side.right * gain);
      if (track.echo_steps > 0) {
        float echo = gain * track.echo_gain;
        add_wrapped(out_, found->second, start + std::lround(track.echo_steps * step_frames_), echo_side.left * echo,
                    echo_side.right * echo);
      }
    }
  }
  rendered_.clear();
  return true;
}

size_t quietest_start(const Stereo& loop, double search_seconds) {
  const size_t frames = loop.size() / 2;
  if (frames < 2) return 0;
  auto seam_level = [&](size_t start) {
    return std::max(loudness_at(loop, start), loudness_at(loop, (start + frames - 1) % frames));
  };
  const size_t search = std::min(frames - 1, static_cast<size_t>(std::max(0, frames_for(search_seconds))));
  size_t start = 0;
  for (size_t back = 1; back <= search; ++back)
    if (seam_level(frames - back) < seam_level(start)) start = frames - back;
  return start;
}

void smooth_seam(Stereo& loop, double smoothing_seconds) {
  const size_t frames = loop.size() / 2;
  if (frames < 2) return;
  const size_t ramp = std::min(frames / 2, static_cast<size_t>(std::max(1, frames_for(smoothing_seconds))));
  for (int side = 0; side < 2; ++side) {
    const float head = loop[side], tail = loop[2 * (frames - 1) + side];
    for (size_t i = 0; i < ramp; ++i) {  // a raised cosine: 1 at the seam, flat at both of its ends
      float curve = 0.5f + 0.5f * sine_turns(0.25 + 0.5 * static_cast<double>(i) / ramp);
      loop[2 * i + side] -= head * curve;
      loop[2 * (frames - 1 - i) + side] -= tail * curve;
    }
  }
}

int start_at_rest(Stereo& loop, double search_seconds, double smoothing_seconds) {
  if (loop.size() / 2 < 2) return 0;
  size_t start = quietest_start(loop, search_seconds);
  std::rotate(loop.begin(), loop.begin() + 2 * static_cast<std::ptrdiff_t>(start), loop.end());
  smooth_seam(loop, smoothing_seconds);
  return static_cast<int>(start);
}

}  // namespace quillon
