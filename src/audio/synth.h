#pragma once
// The building blocks every sound of the game is made of: oscillators, noise,
// envelopes and filters, all working one sample at a time at 44.1 kHz on mono
// buffers, which become stereo only at the end. Everything is deterministic:
// noise comes from our own seeded generator, sines from one table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/pieces.h"

namespace quillon {

constexpr int sample_rate = 44100;

using Mono = std::vector<float>;
using Stereo = std::vector<float>;  // interleaved left, right

int frames_for(double seconds);
float midi_to_hz(double midi);
float db_to_gain(float db);

// The sine table is made by the compiler, so every build and target plays the same sines.
constexpr int sine_table_size = 4096;

namespace detail {

constexpr double pi = 3.14159265358979323846;

constexpr double taylor_sine(double x) {  // for |x| <= pi / 2
  double term = x, sum = x;
  for (int k = 1; k < 14; ++k) {
    term *= -x * x / ((2.0 * k) * (2.0 * k + 1.0));
    sum += term;
  }
  return sum;
}

constexpr std::array<float, sine_table_size + 1> make_sine_table() {
  std::array<float, sine_table_size + 1> table{};
  for (int i = 0; i <= sine_table_size; ++i) {
    double x = 2.0 * pi * i / sine_table_size;
    if (x > pi) x -= 2.0 * pi;
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    table[i] = static_cast<float>(taylor_sine(x));
  }
  return table;
}

inline constexpr std::array<float, sine_table_size + 1> sine_table = make_sine_table();

}  // namespace detail

// sin(2 pi turns), from the table with linear steps between its entries.
inline float sine_turns(double turns) {
  double position = (turns - std::floor(turns)) * sine_table_size;
  int index = static_cast<int>(position);
  float fraction = static_cast<float>(position - index);
  index &= sine_table_size - 1;  // the position can round up to a whole period
  return detail::sine_table[index] + (detail::sine_table[index + 1] - detail::sine_table[index]) * fraction;
}

// xorshift32, and pink noise filtered from it.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1);

  float white() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

  float pink() {  // about -3 dB per octave, at about the RMS level of white
    float w = white();
    pink_[0] = 0.99765f * pink_[0] + w * 0.0990460f;
    pink_[1] = 0.96300f * pink_[1] + w * 0.2965164f;
    pink_[2] = 0.57000f * pink_[2] + w * 1.0526913f;
    return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848f) * 0.25f;
  }

 private:
  uint32_t state_;
  float pink_[3] = {0, 0, 0};
};

enum class Wave { sine, triangle, saw, square };

// The correction that takes the step out of a naive saw or square, t and dt in cycles.
inline float poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// Saw and square are band-limited (polyBLEP) so that high notes do not alias.
// The per-sample routines live here so that the synthesis loops can inline them.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}

  float next(double hz) {
    double dt = std::clamp(hz / sample_rate, 0.0, 0.5);
    double t = phase_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    switch (wave_) {
      case Wave::sine:
        return sine_turns(t);
      case Wave::triangle:
        if (t < 0.25) return static_cast<float>(4.0 * t);
        if (t < 0.75) return static_cast<float>(2.0 - 4.0 * t);
        return static_cast<float>(4.0 * t - 4.0);
      case Wave::saw:
        return static_cast<float>(2.0 * t - 1.0) - poly_blep(t, dt);
      case Wave::square:
        return (t < 0.5 ? 1.0f : -1.0f) + poly_blep(t, dt) - poly_blep(t + 0.5 < 1.0 ? t + 0.5 : t - 0.5, dt);
    }
    return 0.0f;
  }

 private:
  Wave wave_;
  double phase_;
};

// Attack rises linearly from 0; decay and release fall exponentially and the
// times given are to about -60 dB of the distance left.
class Adsr {
 public:
  Adsr(float attack, float decay, float sustain, float release);
  void release() { released_ = true; }

  float next() {
    float out = level_;
    if (released_) {
      level_ *= release_factor_;
    } else if (attacking_) {
      level_ = std::min(1.0f, level_ + attack_step_);
      attacking_ = level_ < 1.0f;
    } else {
      level_ = sustain_ + (level_ - sustain_) * decay_factor_;
    }
    return out;
  }

 private:
  float level_ = 0;
  float attack_step_;
  float decay_factor_;
  float sustain_;
  float release_factor_;
  bool released_ = false;
  bool attacking_ = true;
};

// An exponential fall from 1, `seconds` to -60 dB.
class Decay {
 public:
  explicit Decay(float seconds);
  float next() {
    float out = level_;
    level_ *= factor_;
    return out;
  }

 private:
  float level_ = 1;
  float factor_;
};

class OnePole {
 public:
  explicit OnePole(float hz = 1000);
  void set_cutoff(float hz);
  float low_pass(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }
  float high_pass(float x) { return x - low_pass(x); }

 private:
  float coefficient_ = 0;
  float state_ = 0;
};

enum class Filter { low_pass, band_pass, high_pass };

// Two-pole filter; set() keeps the state, so a sweep can retune it as it runs.
// The band-pass has unit gain at its centre.
class Biquad {
 public:
  Biquad() = default;
  Biquad(Filter type, float hz, float q) { set(type, hz, q); }
  void set(Filter type, float hz, float q);
  float process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// Adds `source` into `into` starting at frame `at`, growing `into` as needed.
void add_at(Mono& into, const Mono& source, int at, float gain = 1.0f);

// Equal-power pan from -1 (left) to 1 (right), optionally moving across the sound.
struct Pan {
  float left, right;
};
Pan pan_gains(double pan);
Stereo to_stereo(const Mono& mono, float pan = 0.0f);
Stereo to_stereo(const Mono& mono, float pan_from, float pan_to);

// Evens out the loudness of a hit so that its level can sit with the others
// without a higher peak: the gain is the envelope to the power -amount (0
// leaves the sound alone, 1 flattens it), and the quietest tail is not lifted.
void compress(Mono& buffer, float amount, float smoothing_seconds = 0.01f);

// Rounds off the highest peaks, keeping the peak where it was: on noise, whose
// peaks are rare, it is not heard and it buys level.
void soft_clip(Mono& buffer, float drive);
// Its curve: a rational one close to tanh, much cheaper over a whole music
// loop. It reaches full scale at 3 and must not be used beyond.
inline float saturate(float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); }

// Cuts off the tail that stays more than `below_peak_db` under the peak: it would
// be inaudible under the game, and it would only pull the RMS level down.
void trim_tail(Stereo& stereo, float below_peak_db);

// Ramps both ends (or only the end) to exactly zero so that a sound never clicks.
void fade_edges(Stereo& stereo, double seconds);
void fade_tail(Mono& mono, double seconds);

float to_db(double linear);
float peak_of(const std::vector<float>& samples);  // the largest magnitude
float peak_dbfs(const std::vector<float>& samples);
float rms_dbfs(const std::vector<float>& samples);

// What a phone's small speaker lets through: interleaved stereo after two passes
// of a two-pole high-pass at `hz` (each channel on its own), as an RMS level.
constexpr float phone_speaker_hz = 400;
float high_passed_rms_dbfs(const Stereo& stereo, float hz = phone_speaker_hz);

// Scales to the RMS level asked for, unless that would put the peak over the ceiling.
void master(std::vector<float>& samples, float rms_db, float peak_ceiling_db);

// The same routines as parts of a making, a piece at a time (see pieces.h):
// each works on what the parts before it have made.
void add_at(Pieces& pieces, Buffer into, Buffer source, int at, float gain = 1.0f);
Buffer to_stereo(Pieces& pieces, Buffer mono, float pan = 0.0f);
Buffer to_stereo(Pieces& pieces, Buffer mono, float pan_from, float pan_to);
void compress(Pieces& pieces, Buffer buffer, float amount, float smoothing_seconds = 0.01f);
void soft_clip(Pieces& pieces, Buffer buffer, float drive);
void trim_tail(Pieces& pieces, Buffer stereo, float below_peak_db);
void fade_edges(Pieces& pieces, Buffer stereo, double seconds);
void fade_tail(Pieces& pieces, Buffer mono, double seconds);
void master(Pieces& pieces, Buffer samples, float rms_db, float peak_ceiling_db);
// The largest magnitude, once the part it queues has run.
std::shared_ptr<const float> peak_of(Pieces& pieces, Buffer samples);

}  // namespace quillon
