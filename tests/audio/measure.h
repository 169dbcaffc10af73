#pragma once
// Measurements the audio tests listen with: levels of a channel, the share of
// energy in a band, what a phone speaker leaves, the pitch of a stretch of
// voice, the envelope of a trill, gaps in a loop and its tempo.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/synth.h"

namespace quillon::measure {

inline Mono channel(const Stereo& stereo, int which) {
  Mono out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + which];
  return out;
}

inline Mono mid(const Stereo& stereo) {
  Mono out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return out;
}

inline double energy(const Mono& x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return sum;
}

inline double rms(const Mono& x) { return x.empty() ? 0.0 : std::sqrt(energy(x) / x.size()); }

// The share of the energy left after two passes of the filter (a steep edge).
inline double share_through(const Mono& x, Filter type, float hz, float q = 0.707f) {
  Biquad first(type, hz, q), second(type, hz, q);
  Mono filtered(x.size());
  for (size_t i = 0; i < x.size(); ++i) filtered[i] = second.process(first.process(x[i]));
  double total = energy(x);
  return total > 0 ? energy(filtered) / total : 0.0;
}

// What a phone speaker, which passes little below 400 Hz, takes from the level (dB, 0 or less).
inline double phone_speaker_loss_db(const Mono& x) {
  return 10.0 * std::log10(std::max(1e-12, share_through(x, Filter::high_pass, 400)));
}

// Power of one frequency over the whole buffer (Goertzel).
inline double power_at(const Mono& x, double hz) {
  double w = 2.0 * 3.14159265358979323846 * hz / sample_rate, c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float v : x) {
    double s = v + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(x.size()) * x.size());
}

// The power of one frequency averaged over quarter-second frames, as the ear
// hears a key: a note counts by how long and loud it sounds, not by whether its
// repeats happen to fall in phase across a whole loop.
inline double mean_power_at(const Mono& x, double hz, double frame_seconds = 0.25) {
  const size_t frame = static_cast<size_t>(frames_for(frame_seconds));
  double sum = 0;
  int frames = 0;
  for (size_t at = 0; at + frame <= x.size(); at += frame, ++frames)
    sum += power_at(Mono(x.begin() + at, x.begin() + at + frame), hz);
  return frames > 0 ? sum / frames : 0.0;
}

// The RMS level of consecutive blocks of `block` samples.
inline std::vector<double> envelope(const Mono& x, size_t block) {
  std::vector<double> levels;
  for (size_t at = 0; at + block <= x.size(); at += block) {
    double sum = 0;
    for (size_t i = at; i < at + block; ++i) sum += static_cast<double>(x[i]) * x[i];
    levels.push_back(std::sqrt(sum / block));
  }
  return levels;
}

// The fundamental of a stretch by normalised autocorrelation; the shortest lag
// that comes close to the best one wins, so a period is never taken for two.
inline double pitch_of(const Mono& x, size_t from, size_t length, double low_hz = 70, double high_hz = 600) {
  int shortest = static_cast<int>(sample_rate / high_hz), longest = static_cast<int>(sample_rate / low_hz);
  if (from + length + longest > x.size()) return 0;
  std::vector<double> score(longest + 2, 0.0);
  double best = 0;
  for (int lag = shortest; lag <= longest + 1; ++lag) {
    double cross = 0, a = 0, b = 0;
    for (size_t n = from; n < from + length; ++n) {
      cross += static_cast<double>(x[n]) * x[n + lag];
      a += static_cast<double>(x[n]) * x[n];
      b += static_cast<double>(x[n + lag]) * x[n + lag];
    }
    score[lag] = a > 0 && b > 0 ? cross / std::sqrt(a * b) : 0;
    best = std::max(best, score[lag]);
  }
  for (int lag = shortest + 1; lag <= longest; ++lag) {
    bool peak = score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1];
    if (!peak || score[lag] < 0.9 * best) continue;
    double bend = score[lag - 1] - 2 * score[lag] + score[lag + 1];
    double shift = bend != 0 ? 0.5 * (score[lag - 1] - score[lag + 1]) / bend : 0;
    return sample_rate / (lag + shift);
  }
  return 0;
}

// Pitches of 40 ms frames over the loud part of a voice.
inline std::vector<double> pitch_track(const Mono& x) {
  const size_t frame = static_cast<size_t>(frames_for(0.04));
  double loudest = 0;
  for (size_t at = 0; at + frame <= x.size(); at += frame)
    loudest = std::max(loudest, rms(Mono(x.begin() + at, x.begin() + at + frame)));
  std::vector<double> pitches;
  for (size_t at = 0; at + frame <= x.size(); at += frame) {
    if (rms(Mono(x.begin() + at, x.begin() + at + frame)) < 0.3 * loudest) continue;
    if (double hz = pitch_of(x, at, frame); hz > 0) pitches.push_back(hz);
  }
  return pitches;
}

// The longest run of 1 ms blocks, read round the loop, whose level is more
// than `below_db` under the loop's own: a breath the ear hears as a gap.
inline double longest_hush_seconds(const Stereo& loop, double below_db) {
  const size_t block = 44, blocks = loop.size() / 2 / block;
  double total = 0;
  for (float v : loop) total += static_cast<double>(v) * v;
  const double threshold = total / loop.size() * std::pow(10.0, -below_db / 10.0);
  size_t run = 0, longest = 0;
  for (size_t k = 0; k < 2 * blocks; ++k) {
    const size_t from = 2 * block * (k % blocks);
    double sum = 0;
    for (size_t i = from; i < from + 2 * block; ++i) sum += static_cast<double>(loop[i]) * loop[i];
    run = sum / (2 * block) < threshold ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return static_cast<double>(std::min(longest, blocks) * block) / sample_rate;
}

// How closely a loop matches itself turned by `shift` samples (1 for a loop
// that repeats at that shift), read on every `stride`th sample.
inline double self_similarity(const Mono& loop, size_t shift, size_t stride = 3) {
  double cross = 0, own = 0;
  for (size_t i = 0; i < loop.size(); i += stride) {
    cross += static_cast<double>(loop[i]) * loop[(i + shift) % loop.size()];
    own += static_cast<double>(loop[i]) * loop[i];
  }
  return own > 0 ? cross / own : 0.0;
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Beats per minute: the strongest repeat of the onsets between 100 and 170 BPM,
// a range that holds one beat of either loop but neither half nor double.
inline double tempo_of(const Mono& x) {
  const size_t hop = 441;  // 10 ms
  std::vector<double> level;
  for (size_t at = 0; at + hop <= x.size(); at += hop)
    level.push_back(std::log(1e-6 + rms(Mono(x.begin() + at, x.begin() + at + hop))));
  std::vector<double> onset(level.size(), 0.0);
  for (size_t i = 1; i < level.size(); ++i) onset[i] = std::max(0.0, level[i] - level[i - 1]);
  auto repeat = [&](size_t lag) {
    double sum = 0;
    for (size_t i = 0; i < onset.size(); ++i) sum += onset[i] * onset[(i + lag) % onset.size()];
    return sum;
  };
  const size_t shortest = static_cast<size_t>(6000 / 170), longest = static_cast<size_t>(6000 / 100);
  size_t best = shortest;
  for (size_t lag = shortest; lag <= longest; ++lag)
    if (repeat(lag) > repeat(best)) best = lag;
  double before = repeat(best - 1), at = repeat(best), after = repeat(best + 1);
  double bend = before - 2 * at + after;
  double lag = best + (bend != 0 ? 0.5 * (before - after) / bend : 0);
  return 6000.0 / lag;  // hops of 10 ms
}

}  // namespace quillon::measure
