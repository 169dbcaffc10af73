/*
 * Turns raw samples into finished sound: it sets up the filters and envelopes, then mixes, pans,
 * evens out, clips, trims, fades and measures buffers. Most routines come in two forms. The one
 * taking Pieces queues parts that run later and in order, while the other runs the same parts on a
 * plain vector. Buffers and measured values are shared pointers that hold nothing useful until the
 * parts filling them have run, so sizes, peaks and data pointers are read inside a part and not
 * while queueing. Measurements must be queued before the part that changes the samples.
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

// Solves factor^n = 0.001, where n is the time in samples: 0.1 s is 4410 samples, giving about
// 0.99843. At least one sample is assumed, so a time of 0 falls by 60 dB in one step instead of
// dividing by zero.
float factor_to_minus_60db(float seconds) {
  double n = std::max(1.0, static_cast<double>(seconds) * sample_rate);
  return static_cast<float>(std::exp(std::log(0.001) / n));
}

// The loudest value within `radius` samples either side of each sample, in
// linear time: maxima over whole blocks, read from the left and the right.
Buffer sliding_max(Pieces& pieces, Buffer x, int radius) {
  // x is treated as if it had r zeros at each end, so a window of `width` samples starts at i for
  // output i. Such a window touches at most two blocks of that width. For {1, 5, 2} and radius 1
  // the padded row is 0 1 5 | 2 0, and the last output is the larger of 5 (right part of block
  // one) and 2 (left part of block two).
  const size_t r = static_cast<size_t>(radius), width = 2 * r + 1;
  Buffer from_left = new_buffer(), from_right = new_buffer(), out = new_buffer();
  pieces.then([=] {
    from_left->resize(x->size() + 2 * r);
    from_right->resize(x->size() + 2 * r);
    out->resize(x->size());
    return true;
  });
  auto at = [x, r](size_t i) { return i < r || i >= x->size() + r ? 0.0f : (*x)[i - r]; };
  pieces.then(each_of(from_left, [from_left, at, width](size_t i) {
    std::vector<float>& left = *from_left;
    left[i] = i % width == 0 ? at(i) : std::max(left[i - 1], at(i));
  }));
  // `back` counts up while i runs down, since each maximum needs the one to its right. The final
  // block may be cut short, so the last padded sample starts a run as well.
  pieces.then(each_of(from_right, [from_right, at, width](size_t back) {
    std::vector<float>& right = *from_right;
    const size_t padded = right.size(), i = padded - 1 - back;
    right[i] = i % width == width - 1 || i == padded - 1 ? at(i) : std::max(right[i + 1], at(i));
  }));
  pieces.then(each_of(out, [=](size_t i) { (*out)[i] = std::max((*from_right)[i], (*from_left)[i + width - 1]); }));
  return out;
}

}  // namespace

// The floor of 1e-10 makes silence -200 dB instead of minus infinity.
float to_db(double linear) { return static_cast<float>(20.0 * std::log10(std::max(linear, 1e-10))); }

int frames_for(double seconds) { return static_cast<int>(std::lround(seconds * sample_rate)); }

float midi_to_hz(double midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0)); }

float db_to_gain(float db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// A xorshift state of 0 would stay 0 for good, so that seed is swapped for a fixed nonzero one.
Noise::Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

// An attack of 0.01 s is 441 samples, so the level climbs by 1/441 a sample. Anything shorter than
// a sample gets a step of 1.
Adsr::Adsr(float attack, float decay, float sustain, float release)
    : attack_step_(static_cast<float>(1.0 / std::max(1.0, static_cast<double>(attack) * sample_rate))),
      decay_factor_(factor_to_minus_60db(decay)),
      sustain_(sustain),
      release_factor_(factor_to_minus_60db(release)) {}

Decay::Decay(float seconds) : factor_(factor_to_minus_60db(seconds)) {}

OnePole::OnePole(float hz) { set_cutoff(hz); }

// The share of the distance to the input covered in each sample, about 0.133 at 1000 Hz. It stays
// below 1 for any positive cutoff, so the filter cannot overshoot.
void OnePole::set_cutoff(float hz) { coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * pi * hz / sample_rate)); }

void Biquad::set(Filter type, float hz, float q) {
  // Held between 10 Hz and 21609 Hz, just under half the sample rate, so that sin(w), and with it
  // alpha, stays positive and a sweep cannot make the filter unstable.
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
  // process() has no a0 term, so everything is divided by it here. The running state z1_ and z2_
  // is left alone.
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(-2.0 * cosine / a0);
  a2_ = static_cast<float>((1.0 - alpha) / a0);
}

// `at` must not be negative: it becomes an unsigned size and a pointer offset. Growing is a part
// of its own, finished before any piece takes a pointer into the data, because a resize may move
// it.
void add_at(Pieces& pieces, Buffer into, Buffer source, int at, float gain) {
  pieces.then([into, source, at] {
    size_t end = static_cast<size_t>(at) + source->size();
    if (into->size() < end) into->resize(end, 0.0f);
    return true;
  });
  pieces.then(in_pieces_of(source, [into, source, at, gain](size_t from, size_t to) {
    float* out = into->data() + at;
    const float* in = source->data();
    for (size_t i = from; i < to; ++i) out[i] += in[i] * gain;
  }));
}

void add_at(Mono& into, const Mono& source, int at, float gain) {
  in_one_go(into,
            [&](Pieces& pieces, Buffer buffer) { add_at(pieces, buffer, std::make_shared<Mono>(source), at, gain); });
}

// The gains are the cosine and sine of one angle, so their squares add up to 1. Pan -1 gives 1 and
// 0, pan 0 gives about 0.707 each, and pan 1 gives 0 and 1.
Pan pan_gains(double pan) {
  double turns = (pan + 1.0) / 8.0;  // a quarter circle from full left to full right
  return {sine_turns(turns + 0.25), sine_turns(turns)};
}

Buffer to_stereo(Pieces& pieces, Buffer mono, float pan) {
  Buffer out = new_buffer();
  pieces.then([mono, out] {
    out->resize(2 * mono->size());
    return true;
  });
  pieces.then(in_pieces_of(mono, [mono, out, gains = pan_gains(pan)](size_t from, size_t to) {
    float* both = out->data();
    const float* in = mono->data();
    for (size_t i = from; i < to; ++i) {
      both[2 * i] = in[i] * gains.left;
      both[2 * i + 1] = in[i] * gains.right;
    }
  }));
  return out;
}

Buffer to_stereo(Pieces& pieces, Buffer mono, float pan_from, float pan_to) {
  Buffer out = new_buffer();
  pieces.then([mono, out] {
    out->resize(2 * mono->size());
    return true;
  });
  pieces.then(each_of(mono, [mono, out, pan_from, pan_to](size_t i) {
    // Dividing by size - 1 puts the last frame exactly at pan_to. A single frame would divide by
    // zero, so it uses 1 and sits at pan_from.
    double span = mono->size() > 1 ? static_cast<double>(mono->size() - 1) : 1.0;
    const Pan gains = pan_gains(pan_from + (pan_to - pan_from) * (static_cast<double>(i) / span));
    (*out)[2 * i] = (*mono)[i] * gains.left;
    (*out)[2 * i + 1] = (*mono)[i] * gains.right;
  }));
  return out;
}

Stereo to_stereo(const Mono& mono, float pan) {
  return made_in_one_go([&](Pieces& pieces) { return to_stereo(pieces, std::make_shared<Mono>(mono), pan); });
}

Stereo to_stereo(const Mono& mono, float pan_from, float pan_to) {
  return made_in_one_go(
      [&](Pieces& pieces) { return to_stereo(pieces, std::make_shared<Mono>(mono), pan_from, pan_to); });
}

// The gain is worked out from the loudest sample within twice the smoothing
// radius and then averaged over the radius, so it moves smoothly and never
// lifts a sample above the original peak.
void compress(Pieces& pieces, Buffer buffer, float amount, float smoothing_seconds) {
  static constexpr float floor = 0.06f;  // about -24 dB under the peak
  const long radius = std::max(1, frames_for(smoothing_seconds));
  Buffer level = new_buffer();
  pieces.then([buffer, level] {
    level->resize(buffer->size());
    return true;
  });
  pieces.then(each_of(buffer, [buffer, level](size_t i) { (*level)[i] = std::fabs((*buffer)[i]); }));
  // Each gain averaged into sample n comes from at most `radius` away, so its window of twice that
  // includes n and its loudest value is at least |x[n]|. With an amount from 0 to 1, no such gain
  // can therefore lift n past the peak.
  Buffer loudest = sliding_max(pieces, level, 2 * static_cast<int>(radius));
  std::shared_ptr<const float> peak = peak_of(pieces, loudest);
  // running[i] is the sum of the first i gains, hence the extra entry, and the sum over any window
  // is one subtraction. Doubles keep that difference accurate late in a long buffer.
  auto running = std::make_shared<std::vector<double>>();
  pieces.then([buffer, running] {
    running->assign(buffer->size() + 1, 0.0);
    return true;
  });
  // With amount 0.5, a level of a quarter of the peak gets a gain of 0.25^-0.5 = 2 and the peak
  // itself gets 1.
  pieces.then(each_of(buffer, [loudest, peak, running, amount](size_t i) {
    if (*peak > 0) (*running)[i + 1] = (*running)[i] + std::pow(std::max((*loudest)[i] / *peak, floor), -amount);
  }));
  pieces.then(each_of(buffer, [buffer, peak, running, radius](size_t n) {
    if (*peak <= 0) return;
    const long i = static_cast<long>(n), last = static_cast<long>(buffer->size());
    // The window is cut off at the ends and divided by what is left: with a radius of 441, the
    // first sample averages 442 gains.
    long from = std::max(0L, i - radius), to = std::min(last, i + radius + 1);
    (*buffer)[n] *= static_cast<float>(((*running)[to] - (*running)[from]) / (to - from));
  }));
}

void compress(Mono& buffer, float amount, float smoothing_seconds) {
  in_one_go(buffer, [&](Pieces& pieces, Buffer samples) { compress(pieces, samples, amount, smoothing_seconds); });
}

void soft_clip(Pieces& pieces, Buffer buffer, float drive) {
  std::shared_ptr<const float> peak = peak_of(pieces, buffer);
  drive = std::min(drive, 3.0f);  // so no sample passes the curve's top, and the loop needs no clamp
  pieces.then(in_pieces_of(buffer, [buffer, peak, drive](size_t from, size_t to) {
    if (*peak <= 0) return;
    const float into = drive / *peak, out = *peak / saturate(drive);
    float* x = buffer->data();
    for (size_t i = from; i < to; ++i) x[i] = saturate(x[i] * into) * out;
  }));
}

void soft_clip(Mono& buffer, float drive) {
  in_one_go(buffer, [&](Pieces& pieces, Buffer samples) { soft_clip(pieces, samples, drive); });
}

void trim_tail(Pieces& pieces, Buffer stereo, float below_peak_db) {
  std::shared_ptr<const float> peak = peak_of(pieces, stereo);
  // `last` and `started` live in the part itself, so a scan that returns false resumes where it
  // stopped. The size is fetched on the first call, once the earlier parts have settled it.
  pieces.then([stereo, peak, below_peak_db, last = size_t(0), started = false]() mutable {
    const float threshold = *peak * db_to_gain(-below_peak_db);
    if (!started) last = stereo->size(), started = true;
    for (size_t piece = samples_a_piece; last > 0 && std::fabs((*stereo)[last - 1]) <= threshold; --last)
      if (--piece == 0) return false;
    // `last` counts samples up to the last loud one, and rounding up keeps its whole frame: 7
    // samples make 4 frames. About 5 ms more is kept, as far as the sound reaches, even if it is
    // all silent.
    size_t keep = std::min(stereo->size() / 2, (last + 1) / 2 + static_cast<size_t>(frames_for(0.005)));
    stereo->resize(2 * keep);
    return true;
  });
}

void trim_tail(Stereo& stereo, float below_peak_db) {
  in_one_go(stereo, [&](Pieces& pieces, Buffer samples) { trim_tail(pieces, samples, below_peak_db); });
}

void fade_edges(Pieces& pieces, Buffer stereo, double seconds) {
  pieces.then([stereo, seconds] {
    fade_edges(*stereo, seconds);
    return true;
  });
}

void fade_tail(Pieces& pieces, Buffer mono, double seconds) {
  pieces.then([mono, seconds] {
    fade_tail(*mono, seconds);
    return true;
  });
}

void fade_edges(Stereo& stereo, double seconds) {
  size_t frames = stereo.size() / 2;
  // At most half the frames, so the two ramps never overlap and scale a frame twice. 0.003 s makes
  // 132 frames, with gains 0, 1/132 and so on up to 131/132.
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

namespace {

// Both run over whole music loops, so they are written to vectorize. Without
// its sign bit, a larger float is a larger integer, and integer maxima
// vectorize where float ones (with their rules for NaN) do not.
int32_t peak_bits(const float* x, size_t from, size_t to, int32_t peak) {
  for (size_t i = from; i < to; ++i) {
    int32_t bits;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&bits, &x[i], sizeof bits);
    peak = std::max(peak, bits & 0x7FFFFFFF);
  }
  return peak;
}

float float_of(int32_t bits) {
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// Four sums side by side, so that each step need not wait for the one before:
// sample i of the first `whole` goes to sum i % 4, the odd end to the first.
using Squares = std::array<double, 4>;

// A piece may begin or end anywhere, so single steps lead up to a multiple of 4 and finish after
// the last full four. For 10 samples `whole` is 8: a piece from 3 to 10 puts 3 in sum 3, takes 4
// to 7 together, and adds 8 and 9 to sum 0. The sum a sample joins depends on its index alone, not
// on how the work was cut.
void add_squares(const float* x, size_t from, size_t to, size_t whole, Squares& sums) {
  size_t i = from;
  const size_t in_fours = std::min(to, whole);
  for (; i < in_fours && i % 4 != 0; ++i) sums[i % 4] += static_cast<double>(x[i]) * x[i];
  double s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3];
  for (; i + 4 <= in_fours; i += 4) {
    s0 += static_cast<double>(x[i]) * x[i];
    s1 += static_cast<double>(x[i + 1]) * x[i + 1];
    s2 += static_cast<double>(x[i + 2]) * x[i + 2];
    s3 += static_cast<double>(x[i + 3]) * x[i + 3];
  }
  sums = {s0, s1, s2, s3};
  for (; i < in_fours; ++i) sums[i % 4] += static_cast<double>(x[i]) * x[i];
  for (; i < to; ++i) sums[0] += static_cast<double>(x[i]) * x[i];
}

// n must not be 0: rms_dbfs() returns early for an empty buffer, and master() does not get here
// when the peak is silent.
float rms_of(const Squares& sums, size_t n) { return to_db(std::sqrt((sums[0] + sums[1] + sums[2] + sums[3]) / n)); }

}  // namespace

std::shared_ptr<const float> peak_of(Pieces& pieces, Buffer samples) {
  auto peak = std::make_shared<float>(0.0f);
  // `bits` carries the maximum from piece to piece, so the shared value is final only after the
  // last one. An empty buffer leaves it at 0.
  pieces.then(in_pieces_of(samples, [samples, peak, bits = int32_t(0)](size_t from, size_t to) mutable {
    bits = peak_bits(samples->data(), from, to, bits);
    *peak = float_of(bits);
  }));
  return peak;
}

float peak_of(const std::vector<float>& samples) { return float_of(peak_bits(samples.data(), 0, samples.size(), 0)); }

float peak_dbfs(const std::vector<float>& samples) { return to_db(peak_of(samples)); }

float rms_dbfs(const std::vector<float>& samples) {
  if (samples.empty()) return to_db(0);
  Squares sums{};
  const size_t n = samples.size();
  add_squares(samples.data(), 0, n, n - n % 4, sums);
  return rms_of(sums, n);
}

float high_passed_rms_dbfs(const Stereo& stereo, float hz) {
  if (stereo.size() < 2) return to_db(0);
  double sum = 0;
  for (int side = 0; side < 2; ++side) {
    // New filters for each side, so that the left channel's state does not leak into the right. At
    // `hz` itself each pass takes off about 3 dB, the pair about 6.
    Biquad first(Filter::high_pass, hz, 0.707f), second(Filter::high_pass, hz, 0.707f);
    for (size_t i = side; i < stereo.size(); i += 2) {
      double y = second.process(first.process(stereo[i]));
      sum += y * y;
    }
  }
  return to_db(std::sqrt(sum / (stereo.size() / 2 * 2)));
}

void master(Pieces& pieces, Buffer samples, float rms_db, float peak_ceiling_db) {
  std::shared_ptr<const float> peak = peak_of(pieces, samples);
  auto squares = std::make_shared<Squares>();
  pieces.then(in_pieces_of(samples, [samples, squares](size_t from, size_t to) {
    const size_t n = samples->size();
    add_squares(samples->data(), from, to, n - n % 4, *squares);
  }));
  auto gain = std::make_shared<float>(1.0f);
  // The smaller of two gains wins. With an RMS of -20 dB, a target of -14, a peak of -3 and a
  // ceiling of -1.5, the level asks for +6 dB but the peak allows +1.5, so +1.5 is used. Silence
  // reads as -200 dB and keeps the gain at 1.
  pieces.then([samples, peak, squares, gain, rms_db, peak_ceiling_db] {
    const float peak_db = to_db(*peak);
    if (peak_db >= -190.0f)
      *gain = db_to_gain(std::min(rms_db - rms_of(*squares, samples->size()), peak_ceiling_db - peak_db));
    return true;
  });
  pieces.then(in_pieces_of(samples, [samples, gain](size_t from, size_t to) {
    float* x = samples->data();
    const float g = *gain;
    for (size_t i = from; i < to; ++i) x[i] *= g;
  }));
}

void master(std::vector<float>& samples, float rms_db, float peak_ceiling_db) {
  in_one_go(samples, [&](Pieces& pieces, Buffer buffer) { master(pieces, buffer, rms_db, peak_ceiling_db); });
}

}  // namespace quillon
