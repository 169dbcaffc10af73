#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quillon {

namespace {

using detail::pi;

float factor_to_minus_60db(float seconds) {
  double n = std::max(1.0, static_cast<double>(seconds) * sample_rate);
  return static_cast<float>(std::exp(std::log(0.001) / n));
}

float to_db(double linear) { return static_cast<float>(20.0 * std::log10(std::max(linear, 1e-10))); }

}  // namespace

int frames_for(double seconds) { return static_cast<int>(std::lround(seconds * sample_rate)); }

float midi_to_hz(double midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0)); }

float db_to_gain(float db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

Noise::Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

Adsr::Adsr(float attack, float decay, float sustain, float release)
    : attack_step_(static_cast<float>(1.0 / std::max(1.0, static_cast<double>(attack) * sample_rate))),
      decay_factor_(factor_to_minus_60db(decay)),
      sustain_(sustain),
      release_factor_(factor_to_minus_60db(release)) {}

Decay::Decay(float seconds) : factor_(factor_to_minus_60db(seconds)) {}

OnePole::OnePole(float hz) { set_cutoff(hz); }

void OnePole::set_cutoff(float hz) {
  coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * pi * hz / sample_rate));
}

void Biquad::set(Filter type, float hz, float q) {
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
  if (into.size() < end) into.resize(end, 0.0f);
  for (size_t i = 0; i < source.size(); ++i) into[at + i] += source[i] * gain;
}

void scale(Mono& buffer, float gain) {
  for (float& x : buffer) x *= gain;
}

Stereo to_stereo(const Mono& mono, float pan) { return to_stereo(mono, pan, pan); }

Stereo to_stereo(const Mono& mono, float pan_from, float pan_to) {
  Stereo out(2 * mono.size());
  double span = mono.size() > 1 ? static_cast<double>(mono.size() - 1) : 1.0;
  for (size_t i = 0; i < mono.size(); ++i) {
    double pan = pan_from + (pan_to - pan_from) * (static_cast<double>(i) / span);
    double turns = (pan + 1.0) / 8.0;  // quarter circle from full left to full right
    out[2 * i] = mono[i] * sine_turns(turns + 0.25);
    out[2 * i + 1] = mono[i] * sine_turns(turns);
  }
  return out;
}

void compress(Mono& buffer, float amount, float release_seconds) {
  constexpr float floor = 0.06f;  // about -24 dB under the peak
  const float release = std::exp(-1.0f / (release_seconds * sample_rate));
  const float attack = std::exp(-1.0f / (0.002f * sample_rate));
  std::vector<float> envelope(buffer.size());
  float level = 0;
  for (size_t i = 0; i < buffer.size(); ++i) envelope[i] = level = std::max(std::fabs(buffer[i]), level * release);
  level = 0;
  float peak = 0;
  for (size_t i = buffer.size(); i-- > 0;) {
    envelope[i] = level = std::max(envelope[i], level * attack);
    peak = std::max(peak, level);
  }
  if (peak <= 0) return;
  for (size_t i = 0; i < buffer.size(); ++i)
    buffer[i] *= std::pow(std::max(envelope[i] / peak, floor), -amount);
}

void trim_tail(Stereo& stereo, float below_peak_db) {
  float peak = 0;
  for (float x : stereo) peak = std::max(peak, std::fabs(x));
  const float threshold = peak * db_to_gain(-below_peak_db);
  size_t last = stereo.size();
  while (last > 0 && std::fabs(stereo[last - 1]) <= threshold) --last;
  size_t keep = std::min(stereo.size() / 2, (last + 1) / 2 + static_cast<size_t>(frames_for(0.005)));
  stereo.resize(2 * keep);
}

void fade_edges(Stereo& stereo, double seconds) {
  size_t frames = stereo.size() / 2;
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

float peak_dbfs(const std::vector<float>& samples) {
  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  return to_db(peak);
}

float rms_dbfs(const std::vector<float>& samples) {
  if (samples.empty()) return to_db(0);
  double sum = 0;
  for (float x : samples) sum += static_cast<double>(x) * x;
  return to_db(std::sqrt(sum / samples.size()));
}

void master(std::vector<float>& samples, float rms_db, float peak_ceiling_db) {
  float rms = rms_dbfs(samples);
  float peak = peak_dbfs(samples);
  if (peak < -190.0f) return;
  float gain_db = std::min(rms_db - rms, peak_ceiling_db - peak);
  float gain = db_to_gain(gain_db);
  for (float& x : samples) x *= gain;
}

}  // namespace quillon
