/*
 * Checks the building blocks of sound one by one: oscillators, noise, filters, envelopes, then the
 * operations that shape, level, pan and mix whole buffers. Test signals are mostly plain sines
 * computed straight from the frame index, so the expected levels follow from arithmetic and do not
 * lean on the oscillator under test. Oscillators, noise, filters and envelopes carry state from
 * call to call, so the number and order of calls in a loop are part of what is being checked.
 */
#include "audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure.h"

namespace quillon {
namespace {

constexpr double pi = 3.14159265358979323846;

Mono sine(double hz, double seconds, float amplitude = 1.0f) {
  Mono out(frames_for(seconds));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = amplitude * static_cast<float>(std::sin(2 * pi * hz * i / sample_rate));
  return out;
}

Mono play(Wave wave, double hz, double seconds) {
  Oscillator oscillator(wave);
  Mono out(frames_for(seconds));
  for (float& x : out) x = oscillator.next(hz);
  return out;
}

int rising_zero_crossings(const Mono& x) {
  int count = 0;
  for (size_t i = 1; i < x.size(); ++i) count += x[i - 1] < 0 && x[i] >= 0;
  return count;
}

TEST(SineTable, FollowsTheSineEverywhere) {
  for (double turns = -3.0; turns < 3.0; turns += 0.000731)
    ASSERT_NEAR(sine_turns(turns), std::sin(2 * pi * turns), 2e-6) << turns;
  // Wrapping this phase by subtracting its floor gives 1 - 1e-18, which rounds to exactly 1.0 in a
  // double. The wrapped phase can therefore equal a whole turn, and a table lookup has to cope
  // with that end point.
  EXPECT_NEAR(sine_turns(-1e-18), 0.0f, 1e-6) << "a phase just under a whole turn";
  EXPECT_NEAR(sine_turns(1e6 + 0.25), 1.0f, 1e-5);
}

TEST(Oscillator, EveryWaveRunsAtItsFrequency) {
  for (Wave wave : {Wave::sine, Wave::triangle, Wave::saw, Wave::square}) {
    for (double hz : {55.0, 440.0, 3000.0}) {
      Mono x = play(wave, hz, 1.0);
      EXPECT_NEAR(rising_zero_crossings(x), hz, 1.0) << static_cast<int>(wave) << " at " << hz;
    }
  }
}

TEST(Oscillator, EveryWaveIsCentredAndStaysNearFullScale) {
  for (Wave wave : {Wave::sine, Wave::triangle, Wave::saw, Wave::square}) {
    Mono x = play(wave, 440, 1.0);
    double sum = 0;
    float peak = 0;
    for (float v : x) {
      sum += v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(sum / x.size(), 0.0, 0.01) << static_cast<int>(wave);
    EXPECT_GT(peak, 0.95f);
    EXPECT_LT(peak, 1.2f);
  }
}

// A 3520 Hz saw has harmonics past half the sample rate; a naive one folds
// them back as tones that are not harmonics at all. These are where they land.
TEST(Oscillator, TheSawFoldsBackFarLessThanANaiveSaw) {
  const double hz = 3520;
  std::vector<double> folded;
  // The sixth harmonic, 21120 Hz, still fits under 22050; the seventh, 24640 Hz, folds to 44100 -
  // 24640 = 19460. From the thirteenth on the harmonics pass the sample rate itself, so fmod comes
  // first: 45760 becomes 1660.
  for (int k = 7; k <= 16; ++k) {
    double f = std::fmod(k * hz, sample_rate);
    folded.push_back(f > sample_rate / 2 ? sample_rate - f : f);
  }
  Mono smooth = play(Wave::saw, hz, 1.0);
  Mono naive(smooth.size());
  for (size_t i = 0; i < naive.size(); ++i) {
    double t = std::fmod(hz * i / sample_rate, 1.0);
    naive[i] = static_cast<float>(2 * t - 1);
  }
  double smooth_alias = 0, naive_alias = 0;
  for (double f : folded) {
    smooth_alias += measure::power_at(smooth, f);
    naive_alias += measure::power_at(naive, f);
  }
  EXPECT_LT(smooth_alias, naive_alias / 10) << "at least 10 dB less folding";
  EXPECT_NEAR(measure::power_at(smooth, hz) / measure::power_at(naive, hz), 1.0, 0.15) << "the note itself is kept";
}

TEST(Noise, TheSameSeedGivesTheSameNoiseAndAnotherSeedOther) {
  Noise a(42), b(42), c(43);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    float x = a.white();
    ASSERT_EQ(x, b.white());
    differ += x != c.white();
  }
  EXPECT_GT(differ, 990);
}

TEST(Noise, WhiteIsUniformAroundZero) {
  Noise noise(7);
  double sum = 0, squares = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    float x = noise.white();
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    sum += x;
    squares += x * x;
  }
  EXPECT_NEAR(sum / n, 0.0, 0.01);
  // The mean square of a uniform value between -1 and 1 is 1/3. The seed is fixed, so the result
  // is the same on each run.
  EXPECT_NEAR(squares / n, 1.0 / 3.0, 0.01);
}

TEST(Noise, PinkCarriesMoreOfItsEnergyLowDown) {
  Noise noise(3);
  Mono white(sample_rate), pink(sample_rate);
  for (float& x : white) x = noise.white();
  for (float& x : pink) x = noise.pink();
  double white_low = measure::share_through(white, Filter::low_pass, 300);
  double pink_low = measure::share_through(pink, Filter::low_pass, 300);
  // White noise spreads its energy evenly up to 22050 Hz, so about 300 / 22050 = 1.4 percent lies
  // under 300 Hz; the tolerance leaves room for the filter's gradual slope.
  EXPECT_NEAR(white_low, 300.0 / 22050, 0.01);
  EXPECT_GT(pink_low, 0.25);
  EXPECT_NEAR(measure::rms(pink), measure::rms(white), 0.2);
}

// Steady-state gain of a filter for one sine, after it has settled.
double gain_of(auto filter, double hz) {
  // The filter is passed by value, but the callers pass lambdas that hold theirs by reference, so
  // its state outlives this call and carries into the next one. Measuring just the second half of
  // the half second discards both the filter's own start and whatever an earlier probe left in it.
  Mono x = sine(hz, 0.5);
  Mono y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = filter(x[i]);
  Mono settled_in(x.begin() + x.size() / 2, x.end()), settled_out(y.begin() + y.size() / 2, y.end());
  return measure::rms(settled_out) / measure::rms(settled_in);
}

TEST(Filters, PassWhatTheyShouldAndStopTheRest) {
  struct Case {
    Filter type;
    float cutoff, q;
    double probe, low, high;
  };
  // The bounds are linear gains. With q at 0.707 a two-pole filter passes 0.707 at its cutoff,
  // hence 0.68 to 0.73. The band-pass with q 2 passes about 1 / sqrt(1 + (2 * 3.75)^2) = 0.13 two
  // octaves from its centre, just under the 0.15 allowed.
  const Case cases[] = {
      {Filter::low_pass, 1000, 0.707f, 100, 0.98, 1.02},   {Filter::low_pass, 1000, 0.707f, 1000, 0.68, 0.73},
      {Filter::low_pass, 1000, 0.707f, 8000, 0.0, 0.02},   {Filter::high_pass, 1000, 0.707f, 100, 0.0, 0.02},
      {Filter::high_pass, 1000, 0.707f, 8000, 0.98, 1.02}, {Filter::band_pass, 1000, 2.0f, 1000, 0.98, 1.02},
      {Filter::band_pass, 1000, 2.0f, 250, 0.0, 0.15},     {Filter::band_pass, 1000, 2.0f, 4000, 0.0, 0.15},
  };
  for (const Case& c : cases) {
    Biquad filter(c.type, c.cutoff, c.q);
    double gain = gain_of([&](float x) { return filter.process(x); }, c.probe);
    EXPECT_GE(gain, c.low) << static_cast<int>(c.type) << " " << c.cutoff << " probed at " << c.probe;
    EXPECT_LE(gain, c.high) << static_cast<int>(c.type) << " " << c.cutoff << " probed at " << c.probe;
  }
}

TEST(Filters, OnePoleLowAndHighPassSplitTheSignal) {
  OnePole low(1000), high(1000);
  EXPECT_GT(gain_of([&](float x) { return low.low_pass(x); }, 100), 0.98);
  // One pole falls off slowly: ten times past the cutoff about a tenth still gets through, so the
  // bound is 0.12 where the two-pole filters above are held to 0.02.
  EXPECT_LT(gain_of([&](float x) { return low.low_pass(x); }, 10000), 0.12);
  EXPECT_LT(gain_of([&](float x) { return high.high_pass(x); }, 100), 0.12);
  EXPECT_GT(gain_of([&](float x) { return high.high_pass(x); }, 10000), 0.9);
}

TEST(Filters, RetuningASweepKeepsItsState) {
  Biquad filter(Filter::band_pass, 500, 1.0f);
  Mono x = sine(700, 0.2);
  float before = 0, after = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    // At this frame, 4410, the 700 Hz sine has run 70 whole turns and stands at zero, while the
    // filter's delayed output does not. Clearing the state here would drop the output to about
    // zero and break the 0.1 limit; an ordinary step of this sine stays just under 0.1.
    if (i == x.size() / 2) filter.set(Filter::band_pass, 510, 1.0f);
    float y = filter.process(x[i]);
    if (i == x.size() / 2 - 1) before = y;
    if (i == x.size() / 2) after = y;
  }
  EXPECT_NEAR(after, before, 0.1f) << "no jump when the centre moves a little";
}

TEST(Envelopes, AdsrRisesDecaysHoldsAndReleasesInItsTimes) {
  Adsr envelope(0.01f, 0.1f, 0.5f, 0.2f);
  EXPECT_EQ(envelope.next(), 0.0f) << "a note starts from silence";
  float level = 0;
  for (int i = 1; i < frames_for(0.01); ++i) level = envelope.next();
  EXPECT_NEAR(level, 1.0f, 0.01f);
  for (int i = 0; i < frames_for(0.1); ++i) level = envelope.next();
  // The decay closes in on the sustain without landing on it: after its time a thousandth of the
  // 0.5 drop is left, 0.0005, which fits the tolerance.
  EXPECT_NEAR(level, 0.5f, 0.001f) << "within -60 dB of the way to the sustain";
  for (int i = 0; i < frames_for(1.0); ++i) level = envelope.next();
  EXPECT_NEAR(level, 0.5f, 1e-4f);
  envelope.release();
  for (int i = 0; i < frames_for(0.2); ++i) level = envelope.next();
  // Release falls 60 dB from the held level, 0.5 * 0.001 = 0.0005, not to zero, so a buffer cut
  // off here still needs a fade to end at rest.
  EXPECT_NEAR(level, 0.0005f, 0.0001f);
}

TEST(Envelopes, DecayReachesMinus60dBInItsTime) {
  Decay decay(0.25f);
  EXPECT_EQ(decay.next(), 1.0f);
  float level = 1;
  // The first call gave the level at time zero, so the full count of further calls, bound
  // included, lands exactly on 0.25 s.
  for (int i = 1; i <= frames_for(0.25); ++i) level = decay.next();
  EXPECT_NEAR(20 * std::log10(level), -60.0, 0.1);
}

TEST(Levels, PeakAndRmsOfKnownSignals) {
  EXPECT_NEAR(peak_dbfs(sine(1000, 1.0)), 0.0, 0.01);
  EXPECT_NEAR(rms_dbfs(sine(1000, 1.0)), -3.01, 0.01);
  EXPECT_NEAR(peak_dbfs(sine(1000, 1.0, 0.5f)), -6.02, 0.01);
  EXPECT_NEAR(rms_dbfs(sine(1000, 1.0, 0.5f)), -9.03, 0.01);
  // Silence and an empty buffer must read as very quiet. A NaN from a zero count would fail the
  // check, since comparisons with NaN are false.
  EXPECT_LT(peak_dbfs(Mono(100, 0.0f)), -150.0f);
  EXPECT_LT(rms_dbfs({}), -150.0f);
}

// Two passes of a two-pole high-pass at 400 Hz: a quarter of the power at
// 400 Hz itself, almost nothing two octaves down, all of it well above.
TEST(Levels, APhoneSpeakerKeepsTheHighsAndDropsTheLows) {
  auto both_sides = [](const Mono& mono) { return to_stereo(mono, 0.0f); };
  EXPECT_NEAR(high_passed_rms_dbfs(both_sides(sine(3000, 1.0))), rms_dbfs(both_sides(sine(3000, 1.0))), 0.05);
  EXPECT_NEAR(high_passed_rms_dbfs(both_sides(sine(400, 1.0))), rms_dbfs(both_sides(sine(400, 1.0))) - 6.02, 0.1);
  EXPECT_LT(high_passed_rms_dbfs(both_sides(sine(100, 1.0))), rms_dbfs(both_sides(sine(100, 1.0))) - 40.0);

  Stereo apart;  // each side is filtered on its own: 3 kHz on the left, 100 Hz on the right
  Mono high = sine(3000, 1.0), low = sine(100, 1.0);
  for (size_t i = 0; i < high.size(); ++i) apart.insert(apart.end(), {high[i], low[i]});
  // The left sine has an RMS of -3.01 dB, and averaging it with a nearly empty right side halves
  // the power again, giving -6.02. Filtering the interleaved samples as one stream would mix the
  // two sides.
  EXPECT_NEAR(high_passed_rms_dbfs(apart), -6.02, 0.05) << "half the power, in the left only";
  EXPECT_LT(high_passed_rms_dbfs({}), -150.0f);
}

TEST(Levels, MasteringReachesTheRmsAskedForUnlessThatWouldPassThePeakCeiling) {
  Mono tone = sine(500, 0.5, 0.1f);
  // The tone starts at -23 dB RMS and -20 dB peak. The 11 dB it needs to reach -12 puts the peak
  // at -9, well under the ceiling, so the RMS target decides the gain.
  master(tone, -12, -1);
  EXPECT_NEAR(rms_dbfs(tone), -12.0, 0.01);
  EXPECT_NEAR(peak_dbfs(tone), -9.0, 0.02);

  Mono spiky = sine(500, 0.5, 0.01f);
  spiky[1000] = 0.5f;
  // The spike is at -6 dB while the RMS is near -42, so reaching -12 would push the peak far over
  // full scale. The ceiling wins: the gain stops at about 5 dB and the RMS stays low.
  master(spiky, -12, -1);
  EXPECT_NEAR(peak_dbfs(spiky), -1.0, 0.01);
  EXPECT_LT(rms_dbfs(spiky), -12.0);

  Mono silence(100, 0.0f);
  // A gain worked out from a level of zero would be infinite, and zero times infinity is NaN;
  // silence has to pass through as it is.
  master(silence, -12, -1);
  EXPECT_EQ(silence, Mono(100, 0.0f));
}

Mono dying_tone(double hz, double seconds) {
  Mono x = sine(hz, seconds);
  Decay fall(static_cast<float>(seconds));
  for (float& v : x) v *= fall.next();
  return x;
}

TEST(Shaping, CompressionLiftsATailWithoutRaisingThePeakOrBendingASteadyTone) {
  for (double hz : {60.0, 440.0, 2000.0}) {
    Mono hit = dying_tone(hz, 0.4);
    Mono squeezed = hit;
    compress(squeezed, 0.6f);
    EXPECT_LE(peak_dbfs(squeezed), peak_dbfs(hit) + 0.01f) << hz;
    EXPECT_GT(rms_dbfs(squeezed), rms_dbfs(hit) + 1.5f) << hz;
    Mono tail(hit.begin() + hit.size() / 2, hit.end()),
        squeezed_tail(squeezed.begin() + hit.size() / 2, squeezed.end());
    EXPECT_GT(rms_dbfs(squeezed_tail), rms_dbfs(tail) + 10.0f) << hz;
  }
  Mono steady = sine(220, 0.5, 0.5f);
  Mono squeezed = steady;
  compress(squeezed, 0.6f);
  for (size_t i = frames_for(0.05); i < steady.size() - frames_for(0.05); ++i)
    ASSERT_NEAR(squeezed[i], steady[i], 1e-4f) << "a level tone has nothing to even out";
}

TEST(Shaping, SoftClippingKeepsThePeakAndRaisesTheLevelOfNoise) {
  Noise noise(9);
  Mono x(sample_rate / 2);
  // Multiplying two separate draws makes most samples small and large ones rare: the RMS is about
  // 0.8 / 3 = 0.27 under a peak near 0.8. That gap is the room soft clipping needs to raise the
  // level while the peak stays put.
  for (float& v : x) v = noise.white() * noise.white() * 0.8f;
  Mono rounded = x;
  soft_clip(rounded, 2.0f);
  EXPECT_NEAR(peak_dbfs(rounded), peak_dbfs(x), 0.01);
  EXPECT_GT(rms_dbfs(rounded), rms_dbfs(x) + 2.0f);
  for (size_t i = 1; i < x.size(); ++i)
    ASSERT_EQ(rounded[i] > rounded[i - 1], x[i] > x[i - 1]) << "the curve only bends";
}

TEST(Shaping, EdgesFadeToExactlyZeroAndADeadTailIsCut) {
  Stereo x = to_stereo(sine(440, 0.5, 0.5f));
  x.resize(x.size() + 2 * 20000, 1e-6f);  // a long tail far below the peak
  trim_tail(x, 50);
  // The sine lasts 0.5 s and the cut comes at 0.505, so trimming keeps about 5 ms after the last
  // frame within 50 dB of the peak. The size is halved because it counts both channels.
  EXPECT_NEAR(x.size() / 2.0, frames_for(0.505), 2.0);
  fade_edges(x, 0.003);
  EXPECT_EQ(x[0], 0.0f);
  EXPECT_EQ(x[1], 0.0f);
  EXPECT_EQ(x[x.size() - 2], 0.0f);
  EXPECT_EQ(x[x.size() - 1], 0.0f);
  EXPECT_LT(std::fabs(x[2 * 10]), 0.5f * 10 / frames_for(0.003) + 1e-6f);

  Mono tail = sine(440, 0.1, 0.5f);
  const Mono before = tail;
  fade_tail(tail, 0.003);
  EXPECT_EQ(tail.back(), 0.0f);
  EXPECT_EQ(tail[10], before[10]) << "only the end is faded";
}

TEST(Stereo, PanningKeepsThePowerAndMovesTheSound) {
  Mono one(4, 1.0f);
  Stereo centre = to_stereo(one);
  EXPECT_NEAR(centre[0], std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(centre[1], std::sqrt(0.5), 1e-5);
  Stereo left = to_stereo(one, -1.0f);
  EXPECT_NEAR(left[0], 1.0, 1e-5);
  EXPECT_NEAR(left[1], 0.0, 1e-5);
  // Two pan values move the sound across the buffer: the first frame is fully left, and index 7,
  // the right sample of the fourth frame, is fully right. On the way the squares of both sides
  // must add up to 1, which keeps the loudness even.
  Stereo sweep = to_stereo(one, -1.0f, 1.0f);
  EXPECT_NEAR(sweep[0], 1.0, 1e-5);
  EXPECT_NEAR(sweep[7], 1.0, 1e-5);
  for (size_t i = 0; i < sweep.size(); i += 2)
    EXPECT_NEAR(sweep[i] * sweep[i] + sweep[i + 1] * sweep[i + 1], 1.0, 1e-4);
}

TEST(Mixing, AddAtGrowsTheBufferAndScales) {
  Mono into{1, 1};
  // Offset 1 plus three samples needs four places, so the buffer grows by two. The overlapping
  // sample becomes 1 + 0.5 * 1 = 1.5, and the new places start from zero.
  add_at(into, Mono{1, 2, 3}, 1, 0.5f);
  EXPECT_EQ(into, (Mono{1, 1.5f, 1, 1.5f}));
}

}  // namespace
}  // namespace quillon
