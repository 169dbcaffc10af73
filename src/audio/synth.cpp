/*
 * Turns times, cutoffs and decibels into the per-sample numbers that the envelopes and filters
 * step with, and holds the passes that work on a whole buffer at once. Those passes keep nothing
 * between calls, whereas filter and envelope objects carry state from sample to sample. Levels are
 * measured through to_db, whose floor makes silence read -200 dB; master relies on that to leave a
 * silent buffer alone. compress and soft_clip take mono, while trim_tail and fade_edges count in
 * left and right pairs.
 */
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quillon {

namespace {

using detail::pi;

// Solves factor^n = 0.001, so multiplying once a sample falls 60 dB in n samples; one second gives
// about 0.99984. With n held at 1 or more, zero seconds means one step to 0.001 and not a division
// by zero.
float factor_to_minus_60db(float seconds) {
  double n = std::max(1.0, static_cast<double>(seconds) * sample_rate);
  return static_cast<float>(std::exp(std::log(0.001) / n));
}

// The loudest value within `radius` samples either side of each sample, in
// linear time: maxima over whole blocks, read from the left and the right.
std::vector<float> sliding_max(const std::vector<float>& x, int radius) {
  // A window of `width` touches at most two blocks: from_right covers it to the end of the first,
  // from_left the rest. With radius 1, out[1] joins from_right[1], over padded 1 and 2, with
  // from_left[3], over 3 alone: x[0] to x[2]. The zero padding suits magnitudes, which are never
  // below it.
  const size_t n = x.size(), width = 2 * static_cast<size_t>(radius) + 1;
  const size_t padded = n + 2 * radius;
  std::vector<float> from_left(padded), from_right(padded);
  auto at = [&](size_t i) { return i < static_cast<size_t>(radius) || i >= n + radius ? 0.0f : x[i - radius]; };
  for (size_t i = 0; i < padded; ++i) from_left[i] = i % width == 0 ? at(i) : std::max(from_left[i - 1], at(i));
  for (size_t i = padded; i-- > 0;)
    from_right[i] = i % width == width - 1 || i == padded - 1 ? at(i) : std::max(from_right[i + 1], at(i));
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = std::max(from_right[i], from_left[i + width - 1]);
  return out;
}

}  // namespace

float to_db(double linear) { return static_cast<float>(20.0 * std::log10(std::max(linear, 1e-10))); }

// It reaches full scale at 3 and must not be used beyond.
float saturate(float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); }

int frames_for(double seconds) { return static_cast<int>(std::lround(seconds * sample_rate)); }

float midi_to_hz(double midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0)); }

float db_to_gain(float db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// A xorshift state of zero would stay zero for good, so seed 0 is replaced.
Noise::Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

Adsr::Adsr(float attack, float decay, float sustain, float release)
    : attack_step_(static_cast<float>(1.0 / std::max(1.0, static_cast<double>(attack) * sample_rate))),
      decay_factor_(factor_to_minus_60db(decay)),
      sustain_(sustain),
      release_factor_(factor_to_minus_60db(release)) {}

Decay::Decay(float seconds) : factor_(factor_to_minus_60db(seconds)) {}

OnePole::OnePole(float hz) { set_cutoff(hz); }

void OnePole::set_cutoff(float hz) { coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * pi * hz / sample_rate)); }

void Biquad::set(Filter type, float hz, float q) {
  // The limits keep w strictly between 0 and pi, so its sine and alpha are positive and the filter
  // stays stable.
  double w = 2.0 * pi * std::clamp(static_cast<double>(hz), 10.0, 0.49 * sample_rate) / sample_rate;
  double cosine = std::cos(w);
  double alpha = std::sin(w) / (2.0 * std::max(0.05f, q));
  double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type) {
    case Filter::low_pass:
      b0 = b2 = (1.0 - cosine) / 2.0;
      b1 = 1.0 - cosine;
      break;
    case Filter::band_pass:
      b0 = alpha;
      b2 = -alpha;
      break;
    case Filter::high_pass:
      b0 = b2 = (1.0 + cosine) / 2.0;
      b1 = -(1.0 + cosine);
      break;
  }
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(-2.0 * cosine / a0);
  a2_ = static_cast<float>((1.0 - alpha) / a0);
}

void add_at(Mono& into, const Mono& source, int at, float gain) {
  size_t end = static_cast<size_t>(at) + source.size();
  // Growth fills with zeros, so a gap between the old end and `at` is silent. `at` must not be
  // negative.
  if (into.size() < end) into.resize(end, 0.0f);
  for (size_t i = 0; i < source.size(); ++i) into[at + i] += source[i] * gain;
}

Pan pan_gains(double pan) {
  double turns = (pan + 1.0) / 8.0;  // a quarter circle from full left to full right
  return {sine_turns(turns + 0.25), sine_turns(turns)};
}

Stereo to_stereo(const Mono& mono, float pan) {
  Stereo out(2 * mono.size());
  const Pan gains = pan_gains(pan);
  for (size_t i = 0; i < mono.size(); ++i) {
    out[2 * i] = mono[i] * gains.left;
    out[2 * i + 1] = mono[i] * gains.right;
  }
  return out;
}

Stereo to_stereo(const Mono& mono, float pan_from, float pan_to) {
  Stereo out(2 * mono.size());
  // Counting the steps between samples puts the last one on pan_to; a single sample has no steps,
  // so it divides by 1 and stays at pan_from.
  double span = mono.size() > 1 ? static_cast<double>(mono.size() - 1) : 1.0;
  for (size_t i = 0; i < mono.size(); ++i) {
    const Pan gains = pan_gains(pan_from + (pan_to - pan_from) * (static_cast<double>(i) / span));
    out[2 * i] = mono[i] * gains.left;
    out[2 * i + 1] = mono[i] * gains.right;
  }
  return out;
}

// The gain is worked out from the loudest sample within twice the smoothing
// radius and then averaged over the radius, so it moves smoothly and never
// lifts a sample above the original peak.
void compress(Mono& buffer, float amount, float smoothing_seconds) {
  constexpr float floor = 0.06f;  // about -24 dB under the peak
  if (buffer.empty()) return;
  const int radius = std::max(1, frames_for(smoothing_seconds));
  std::vector<float> level(buffer.size());
  for (size_t i = 0; i < buffer.size(); ++i) level[i] = std::fabs(buffer[i]);
  // Every gain averaged into a sample comes from within one radius of it, so its two-radius window
  // includes that sample. None can then exceed what the sample's own level allows, which holds the
  // peak for amounts from 0 to 1.
  level = sliding_max(level, 2 * radius);
  const float peak = *std::max_element(level.begin(), level.end());
  if (peak <= 0) return;
  // Prefix sums make each average one subtraction, whatever the radius. Gains start at 1 for the
  // peak and rise as the level falls: at amount 0.5, a quarter of the peak gets 0.25^-0.5 = 2.
  std::vector<double> running(buffer.size() + 1, 0.0);
  for (size_t i = 0; i < buffer.size(); ++i)
    running[i + 1] = running[i] + std::pow(std::max(level[i] / peak, floor), -amount);
  const long last = static_cast<long>(buffer.size());
  for (long i = 0; i < last; ++i) {
    long from = std::max(0L, i - radius), to = std::min(last, i + radius + 1);
    buffer[i] *= static_cast<float>((running[to] - running[from]) / (to - from));
  }
}

void soft_clip(Mono& buffer, float drive) {
  const float peak = peak_of(buffer);
  if (peak <= 0) return;
  drive = std::min(drive, 3.0f);  // so no sample passes the curve's top, and the loop needs no clamp
  // The loudest sample enters the curve at `drive` and comes back at the old peak. At drive 3,
  // half the peak goes in as 1.5 and comes out at about 0.93 of the peak. `drive` must be above
  // zero, or the divisor is zero.
  const float into = drive / peak, out = peak / saturate(drive);
  for (float& x : buffer) x = saturate(x * into) * out;
}

void trim_tail(Stereo& stereo, float below_peak_db) {
  const float threshold = peak_of(stereo) * db_to_gain(-below_peak_db);
  size_t last = stereo.size();
  while (last > 0 && std::fabs(stereo[last - 1]) <= threshold) --last;
  // `last` counts single samples, so it is rounded up to whole frames, 5 samples making 3; then 5
  // ms more is kept if the sound has it.
  size_t keep = std::min(stereo.size() / 2, (last + 1) / 2 + static_cast<size_t>(frames_for(0.005)));
  stereo.resize(2 * keep);
}

void fade_edges(Stereo& stereo, double seconds) {
  size_t frames = stereo.size() / 2;
  // At most half the sound, so the two ramps never overlap and scale a frame twice.
  size_t ramp = std::min(static_cast<size_t>(std::max(1, frames_for(seconds))), frames / 2);
  for (size_t i = 0; i < ramp; ++i) {
    float gain = static_cast<float>(i) / static_cast<float>(ramp);
    size_t last = frames - 1 - i;
    stereo[2 * i] *= gain;
    stereo[2 * i + 1] *= gain;
    stereo[2 * last] *= gain;
    stereo[2 * last + 1] *= gain;
  }
}

void fade_tail(Mono& mono, double seconds) {
  size_t ramp = std::min(mono.size(), static_cast<size_t>(std::max(1, frames_for(seconds))));
  for (size_t i = 0; i < ramp; ++i) mono[mono.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(ramp);
}

// Both run over whole music loops at start-up, so they are written to vectorize.
// Without its sign bit, a larger float is a larger integer, and integer maxima
// vectorize where float ones (with their rules for NaN) do not.
float peak_of(const std::vector<float>& samples) {
  // Starting at zero makes an empty buffer's peak 0. A NaN's bits lie above infinity's, so one in
  // the buffer comes out as the peak.
  int32_t peak = 0;
  for (float x : samples) {
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    peak = std::max(peak, bits & 0x7FFFFFFF);
  }
  float out;
  std::memcpy(&out, &peak, sizeof out);
  return out;
}

float peak_dbfs(const std::vector<float>& samples) { return to_db(peak_of(samples)); }

float rms_dbfs(const std::vector<float>& samples) {
  if (samples.empty()) return to_db(0);
  // Four sums side by side, so that each step need not wait for the one before.
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  const float* x = samples.data();
  const size_t n = samples.size(), whole = n - n % 4;
  for (size_t i = 0; i < whole; i += 4) {
    s0 += static_cast<double>(x[i]) * x[i];
    s1 += static_cast<double>(x[i + 1]) * x[i + 1];
    s2 += static_cast<double>(x[i + 2]) * x[i + 2];
    s3 += static_cast<double>(x[i + 3]) * x[i + 3];
  }
  for (size_t i = whole; i < n; ++i) s0 += static_cast<double>(x[i]) * x[i];
  return to_db(std::sqrt((s0 + s1 + s2 + s3) / n));
}

float high_passed_rms_dbfs(const Stereo& stereo, float hz) {
  if (stereo.size() < 2) return to_db(0);
  double sum = 0;
  for (int side = 0; side < 2; ++side) {
    // Built anew for each side, so that one channel's filter memory does not run into the other.
    // The pair is about 6 dB down at `hz`.
    Biquad first(Filter::high_pass, hz, 0.707f), second(Filter::high_pass, hz, 0.707f);
    for (size_t i = side; i < stereo.size(); i += 2) {
      double y = second.process(first.process(stereo[i]));
      sum += y * y;
    }
  }
  return to_db(std::sqrt(sum / (stereo.size() / 2 * 2)));
}

void master(std::vector<float>& samples, float rms_db, float peak_ceiling_db) {
  const float peak = peak_dbfs(samples);
  if (peak < -190.0f) return;
  // The smaller gain wins: from RMS -20 and peak -3, asking for -14 under a ceiling of -1 gives
  // min(6, 2) = 2 dB, and the RMS ends at -18.
  float gain = db_to_gain(std::min(rms_db - rms_dbfs(samples), peak_ceiling_db - peak));
  for (float& x : samples) x *= gain;
}

}  // namespace quillon
