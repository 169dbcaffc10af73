/*
 * Renders short sung vowels with formant_voice and judges the samples by measurement: pitch, the
 * share of energy in chosen bands, length and exact equality. Each test starts from the flat line
 * that level_line builds and changes just the fields it is about, so a failure points at that one
 * feature. Spectral tests compare ratios of two bands or two voices, which leaves overall loudness
 * out of the result.
 */
#include "audio/voice.h"

#include <gtest/gtest.h>

#include "measure.h"

namespace quillon {
namespace {

VoiceLine level_line(Speaker speaker, Vowel vowel, float pitch) {
  VoiceLine line;
  line.speaker = speaker;
  line.from = line.to = vowel;
  line.seconds = 0.6f;
  line.pitch_start = line.pitch_peak = line.pitch_end = pitch;
  line.vibrato_depth = 0;
  line.effort = 0;
  line.breath = 0.1f;
  return line;
}

// Keeps the middle half, so the attack and the release don't colour a spectrum: of 1000 samples,
// 250 to 749 remain.
Mono middle(const Mono& x) { return Mono(x.begin() + x.size() / 4, x.end() - x.size() / 4); }

TEST(FormantVoice, SpeaksAtThePitchItIsGiven) {
  for (Speaker speaker : {Speaker::female, Speaker::male}) {
    for (float pitch : {110.0f, 125.0f, 220.0f, 250.0f}) {
      Mono voice = formant_voice(level_line(speaker, Vowel::a, pitch));
      // The median lets a few misread stretches of the track pass; 2% is 2.2 Hz at 110 Hz, well
      // under a semitone.
      EXPECT_NEAR(measure::median(measure::pitch_track(voice)), pitch, pitch * 0.02)
          << (speaker == Speaker::female ? "female " : "male ") << pitch;
    }
  }
}

TEST(FormantVoice, GlidesFromItsStartThroughItsPeakToItsEnd) {
  VoiceLine line = level_line(Speaker::female, Vowel::o, 200);
  line.seconds = 0.8f;
  line.pitch_peak = 280;
  line.pitch_end = 220;
  line.peak_at = 0.5f;
  Mono voice = formant_voice(line);
  auto pitch_near = [&](double seconds) {
    return measure::pitch_of(voice, frames_for(line.onset + seconds), frames_for(0.03));
  };
  // Each window is 0.03 s long, so the one from 0.385 s is centred on the peak at 0.5 * 0.8 = 0.4
  // s. The first is centred on 0.065 s, where a straight rise from 200 to 280 would already read
  // 213; 202 within 8 demands a gentler start.
  EXPECT_NEAR(pitch_near(0.05), 202, 8);
  EXPECT_NEAR(pitch_near(0.385), 280, 8);
  EXPECT_NEAR(pitch_near(0.7), 228, 8);
}

// "a" opens the jaw (a high first formant, a low second); "i" closes it
// (a low first, a high second); "u" keeps both low.
TEST(FormantVoice, EachVowelHasItsFormants) {
  auto low_share = [](Vowel vowel) {
    Mono voice = middle(formant_voice(level_line(Speaker::male, vowel, 120)));
    return measure::share_through(voice, Filter::band_pass, 750, 2.0f) /
           measure::share_through(voice, Filter::band_pass, 2300, 2.0f);
  };
  double a = low_share(Vowel::a), i = low_share(Vowel::i), u = low_share(Vowel::u);
  EXPECT_GT(a, 10 * i);
  EXPECT_GT(u, 3 * i);
  auto second_formant = [](Vowel vowel) {
    Mono voice = middle(formant_voice(level_line(Speaker::female, vowel, 230)));
    return measure::share_through(voice, Filter::band_pass, 2300, 3.0f) /
           measure::share_through(voice, Filter::band_pass, 950, 3.0f);
  };
  EXPECT_GT(second_formant(Vowel::e), 4 * second_formant(Vowel::o));
}

TEST(FormantVoice, OwGlidesFromAToU) {
  Mono voice = formant_voice(level_line(Speaker::female, Vowel::ow, 230));
  // Both ends of the line name the same vowel, ow, so the glide has to come from the vowel itself.
  // The outer quarters are compared because the middle holds the transition.
  const size_t quarter = voice.size() / 4;
  Mono start(voice.begin(), voice.begin() + quarter), end(voice.end() - quarter, voice.end());
  auto open = [](const Mono& part) {
    return measure::share_through(part, Filter::band_pass, 900, 2.0f) /
           measure::share_through(part, Filter::band_pass, 350, 2.0f);
  };
  EXPECT_GT(open(start), 3 * open(end));
}

TEST(FormantVoice, BreathAddsNoiseAboveTheVoice) {
  VoiceLine dry = level_line(Speaker::male, Vowel::a, 120), breathy = dry;
  dry.breath = 0;
  breathy.breath = 0.8f;
  double dry_hiss = measure::share_through(middle(formant_voice(dry)), Filter::high_pass, 4000);
  double breathy_hiss = measure::share_through(middle(formant_voice(breathy)), Filter::high_pass, 4000);
  EXPECT_GT(breathy_hiss, 2 * dry_hiss);
}

TEST(FormantVoice, StartsFromSilenceAndIsTheSameEveryTime) {
  VoiceLine line = level_line(Speaker::female, Vowel::u, 240);
  line.effort = 0.8f;
  Mono voice = formant_voice(line);
  EXPECT_EQ(voice.front(), 0.0f);
  EXPECT_NEAR(voice.size(), frames_for(line.onset + line.seconds), 1.0);
  // Exact equality of floats: no generator state may carry over from one call to the next.
  EXPECT_EQ(voice, formant_voice(line));
  line.seed = 2;
  EXPECT_NE(voice, formant_voice(line)) << "the breath and the wander come from the seed";
}

}  // namespace
}  // namespace quillon
