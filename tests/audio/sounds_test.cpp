#include "audio/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "measure.h"

namespace quillon {
namespace {

// Made once for the whole program, as the game makes them (declared, then
// made in steps): every test here listens to the same set.
Mixer& game_sounds() {
  static Mixer mixer;
  static bool made = [] {
    declare_all_sounds(mixer);
    for (SoundId id = 0; id < static_cast<SoundId>(mixer.sound_count()); ++id) {
      auto job = mixer.making(id);
      while (!job()) {
      }
    }
    return true;
  }();
  (void)made;
  return mixer;
}

// As the mixer plays it.
const Stereo& sound(std::string_view name) {
  static std::map<std::string, Stereo, std::less<>> heard;
  auto found = heard.find(name);
  if (found == heard.end())
    found = heard.emplace(std::string(name), as_floats(*game_sounds().sound(game_sounds().find(name)))).first;
  return found->second;
}

TEST(SoundTable, NamesEverySoundTheGamePlaysOnce) {
  const std::set<std::string> effects = {"menu_open",   "menu_close",    "buy",           "bonus",       "coin_beep",
                                         "whistle",     "end_whistle",   "grade_stamp",   "rope_down",   "rope_up",
                                         "punch",       "step",          "dumbbell",      "breathe_in",  "breathe_out",
                                         "air_whoosh",  "groan1_female", "groan2_female", "ouch_female", "groan1_male",
                                         "groan2_male", "ouch_male"};
  const std::set<std::string> music = {"music_title", "music_game"};
  std::set<std::string> listed_effects, listed_music;
  for (const SoundInfo& info : sound_table()) {
    auto& listed = info.kind == SoundKind::music ? listed_music : listed_effects;
    EXPECT_TRUE(listed.insert(std::string(info.name)).second) << info.name << " twice";
  }
  EXPECT_EQ(listed_effects, effects);
  EXPECT_EQ(listed_music, music);
}

TEST(SoundTable, EveryEntryIsInTheMixerUnderItsName) {
  const Mixer& mixer = game_sounds();
  EXPECT_EQ(mixer.sound_count(), sound_table().size());
  for (const SoundInfo& info : sound_table()) {
    SoundId id = mixer.find(info.name);
    ASSERT_NE(id, no_sound) << info.name;
    EXPECT_EQ(mixer.name(id), info.name);
  }
}

class EverySound : public testing::TestWithParam<SoundInfo> {
 protected:
  const Stereo& samples() const { return sound(GetParam().name); }
  bool is_music() const { return GetParam().kind == SoundKind::music; }
};

TEST_P(EverySound, IsClearlyHeardAndNeverClips) {
  ASSERT_FALSE(samples().empty());
  EXPECT_LE(peak_dbfs(samples()), -1.0f);
  EXPECT_GT(peak_dbfs(samples()), -8.0f);
}

TEST_P(EverySound, SitsAtTheLevelOfItsKind) {
  float rms = rms_dbfs(samples());
  if (is_music()) {
    EXPECT_NEAR(rms, -18.0f, 1.5f);
  } else {
    EXPECT_NEAR(rms, -12.0f, 4.5f);
  }
}

TEST_P(EverySound, StartsAndEndsAtRest) {
  const Stereo& x = samples();
  for (int side = 0; side < 2; ++side) {
    EXPECT_LT(std::fabs(x[side]), 1e-4f) << "first sample";
    EXPECT_LT(std::fabs(x[x.size() - 2 + side]), 1e-4f) << "last sample";
  }
  if (is_music()) return;
  const size_t fade = static_cast<size_t>(frames_for(sound_edge_fade_seconds));
  for (size_t i = 0; i < fade / 4; ++i)
    ASSERT_LT(std::fabs(x[2 * i]), 0.3f * db_to_gain(sound_peak_ceiling_db)) << "a fade that starts soft, frame " << i;
}

TEST_P(EverySound, HasNoDcOffset) {
  for (int side = 0; side < 2; ++side) {
    Mono x = measure::channel(samples(), side);
    double sum = 0;
    for (float v : x) sum += v;
    EXPECT_LT(std::fabs(sum / x.size()), 0.005);
  }
}

// Soft-edged, not harsh: little of the energy lies where small speakers hiss and the ear tires.
TEST_P(EverySound, KeepsLittleEnergyInTheHarshTop) {
  Mono x = measure::mid(samples());
  EXPECT_LT(measure::share_through(x, Filter::high_pass, 6000), 0.05);
  EXPECT_LT(measure::share_through(x, Filter::high_pass, 10000), 0.01);
}

// A phone's speaker passes little below 400 Hz: every effect must still be
// heard through it at about its full level.
TEST_P(EverySound, KeepsItsLevelThroughAPhoneSpeaker) {
  if (is_music()) return;  // the music's bass may fade there; its tune and drums carry it
  EXPECT_GT(measure::phone_speaker_loss_db(measure::mid(samples())), -4.0);
}

TEST_P(EverySound, IsShortOrALongLoop) {
  double seconds = samples().size() / 2.0 / sample_rate;
  if (is_music()) {
    EXPECT_GE(seconds, 60.0) << "a minute at least, so that it does not wear thin";
    EXPECT_LE(seconds, 70.0) << "and hardly more: every second of it is kept in memory";
  } else {
    EXPECT_GE(seconds, 0.08);
    EXPECT_LE(seconds, 1.5);
  }
}

TEST_P(EverySound, IsTheSameEveryTimeItIsMade) {
  SoundSamples again = kept_samples(GetParam());
  std::shared_ptr<const SoundSamples> kept = game_sounds().sound(game_sounds().find(GetParam().name));
  EXPECT_EQ(again.floats, kept->floats);
  EXPECT_EQ(again.pcm16, kept->pcm16);
}

// The loops are the bulk of the sound memory: kept in 16 bits, at half of
// what floats take; the effects are short and stay as they are made.
TEST_P(EverySound, MusicIsKeptIn16Bits) {
  std::shared_ptr<const SoundSamples> kept = game_sounds().sound(game_sounds().find(GetParam().name));
  EXPECT_EQ(kept->pcm16.empty(), !is_music());
  EXPECT_EQ(kept->floats.empty(), is_music());
}

INSTANTIATE_TEST_SUITE_P(Table, EverySound, testing::ValuesIn(sound_table()),
                         [](const testing::TestParamInfo<SoundInfo>& info) { return std::string(info.param.name); });

// The seam of a loop is just one more pair of neighbouring samples.
TEST(MusicLoops, JoinWithoutAStep) {
  for (const char* name : {"music_title", "music_game"}) {
    const Stereo& x = sound(name);
    for (int side = 0; side < 2; ++side) {
      float seam = std::fabs(x[side] - x[x.size() - 2 + side]);
      EXPECT_LT(seam, 0.002f) << name;
    }
  }
}

// Played round and round, the seam must not stand out from the frames about
// it: no bigger a step than its neighbours take, and no dip in level either side.
TEST(MusicLoops, TheSeamStepsNoFurtherThanItsNeighboursAndDoesNotDip) {
  const long near = frames_for(0.005), span = frames_for(0.02);
  for (const char* name : {"music_title", "music_game"}) {
    const Stereo& x = sound(name);
    const long frames = static_cast<long>(x.size() / 2);
    auto at = [&](long frame, int side) { return x[2 * ((frame % frames + frames) % frames) + side]; };
    for (int side = 0; side < 2; ++side) {
      float around = 0;
      for (long i = 1; i < near; ++i)
        around =
            std::max({around, std::fabs(at(i, side) - at(i - 1, side)), std::fabs(at(-i, side) - at(-i - 1, side))});
      EXPECT_LE(std::fabs(at(0, side) - at(-1, side)), around) << name;
    }
    const float level = rms_dbfs(x);
    EXPECT_GT(rms_dbfs(Stereo(x.end() - 2 * span, x.end())), level - 10.0f) << name << ", before the seam";
    EXPECT_GT(rms_dbfs(Stereo(x.begin(), x.begin() + 2 * span)), level - 10.0f) << name << ", after the seam";
  }
}

// A breath anywhere in a loop, at its seam above all, is heard as a hiccup every time round.
TEST(MusicLoops, NeverFallSilent) {
  for (const char* name : {"music_title", "music_game"})
    EXPECT_LT(measure::longest_hush_seconds(sound(name), 30.0), 0.03) << name;
}

TEST(MusicLoops, TheTitleIsBouncyAt120AndTheGameDrivesAt140) {
  EXPECT_NEAR(measure::tempo_of(measure::mid(sound("music_title"))), 120.0, 3.0);
  EXPECT_NEAR(measure::tempo_of(measure::mid(sound("music_game"))), 140.0, 3.0);
}

TEST(MusicLoops, AreInDifferentKeys) {
  // C major against D major: C natural belongs to the first, C sharp to the second.
  auto c_against_c_sharp = [](const char* name) {
    Mono x = measure::mid(sound(name));
    double natural = 0, sharp = 0;
    for (int octave : {4, 5}) {
      natural += measure::mean_power_at(x, midi_to_hz(12 * (octave + 1)));
      sharp += measure::mean_power_at(x, midi_to_hz(12 * (octave + 1) + 1));
    }
    return natural / sharp;
  };
  EXPECT_GT(c_against_c_sharp("music_title"), 5.0);
  EXPECT_LT(c_against_c_sharp("music_game"), 0.2);
}

// A minute of music that is half a minute played twice wears just as thin:
// turned by any whole number of bars, a loop must not line up with itself.
// (Its drums, the same in every bar, keep about a third in common.)
TEST(MusicLoops, NeverRepeatThemselvesWhole) {
  struct Loop {
    const char* name;
    double bar_seconds;
  };
  for (Loop loop : {Loop{"music_title", 2.0}, Loop{"music_game", 240.0 / 140.0}}) {
    Mono x = measure::mid(sound(loop.name));
    const double bar = loop.bar_seconds * sample_rate;
    const int bars = static_cast<int>(std::lround(x.size() / bar));
    for (int shift = 1; shift < bars; ++shift)
      EXPECT_LT(measure::self_similarity(x, static_cast<size_t>(std::lround(shift * bar))), 0.6)
          << loop.name << " turned by " << shift << " bars";
  }
}

// The stamp, the punch and the step carried all their weight low down, where
// a phone plays nothing; now their click carries them there (above) and a
// thump stays under it for headphones.
TEST(Hits, KeepAThumpUnderTheirClick) {
  for (const char* name : {"grade_stamp", "punch", "step"}) {
    Mono x = measure::mid(sound(name));
    EXPECT_GT(measure::share_through(x, Filter::low_pass, 200), 0.15) << name;
    EXPECT_GT(measure::phone_speaker_loss_db(x), -3.0) << name;
  }
}

// A pea whistle trills: the pea chops the tone deeply, and never at quite one
// rate. Read in 1 ms blocks over the held middle of a blast, every 45 ms (more
// than one turn of the pea) holds a dip far under its crest, and the dips come
// unevenly apart, 25 to 50 ms on the whole.
TEST(Whistles, TrillLikeAPeaWhistle) {
  struct Blast {
    const char* name;
    double from, to;  // seconds
  };
  for (Blast blast : {Blast{"whistle", 0.08, 0.35}, Blast{"end_whistle", 0.52, 0.78}}) {
    Mono x = measure::mid(sound(blast.name));
    Mono held(x.begin() + frames_for(blast.from), x.begin() + frames_for(blast.to));
    const std::vector<double> level = measure::envelope(held, 44);
    std::vector<double> depths;
    for (size_t at = 0; at + 45 <= level.size(); at += 5) {
      auto [low, high] = std::minmax_element(level.begin() + at, level.begin() + at + 45);
      depths.push_back(20 * std::log10(*high / *low));
    }
    EXPECT_GT(*std::min_element(depths.begin(), depths.end()), 6.0) << blast.name;
    EXPECT_GT(measure::median(depths), 9.0) << blast.name;

    std::vector<double> dips;  // ms
    for (size_t k = 12; k + 12 < level.size(); ++k)
      if (*std::min_element(level.begin() + k - 12, level.begin() + k + 13) == level[k]) dips.push_back(k);
    ASSERT_GE(dips.size(), 5u) << blast.name;
    std::vector<double> apart;
    for (size_t i = 1; i < dips.size(); ++i) apart.push_back(dips[i] - dips[i - 1]);
    const double typical = measure::median(apart);
    EXPECT_GE(typical, 25.0) << blast.name;
    EXPECT_LE(typical, 50.0) << blast.name;
    auto [closest, farthest] = std::minmax_element(apart.begin(), apart.end());
    EXPECT_GT((*farthest - *closest) / typical, 0.15) << blast.name << ": a trill at one steady rate";
  }
}

// Full time: short, short, long, and over within a second. The blasts are the
// stretches of 10 ms blocks within 20 dB of the loudest.
TEST(Whistles, FullTimeIsShortShortLongWithinASecond) {
  const Mono x = measure::mid(sound("end_whistle"));
  EXPECT_LE(x.size() / static_cast<double>(sample_rate), 1.0);
  const std::vector<double> level = measure::envelope(x, 441);
  const double loudest = *std::max_element(level.begin(), level.end());
  std::vector<int> blasts;  // in blocks
  for (size_t k = 0; k < level.size(); ++k) {
    bool on = level[k] > 0.1 * loudest;
    if (on && (k == 0 || level[k - 1] <= 0.1 * loudest)) blasts.push_back(0);
    if (on) ++blasts.back();
  }
  ASSERT_EQ(blasts.size(), 3u);
  EXPECT_GT(blasts[2], 2 * blasts[0]);
  EXPECT_GT(blasts[2], 2 * blasts[1]);
}

// The results screen starts a coin beep every frame while it counts coins.
// Twenty in a row, through the mixer as the game plays them, must be twenty
// coins: each dies away before the next (a held tone would buzz at the frame
// rate), none piles onto the others, and each flicks up in pitch as it strikes.
TEST(CoinBeep, ARunOfTwentyIsAShowerOfRisingTinksNotABuzz) {
  constexpr int frame = 1470;  // one game frame at 30 a second
  Mixer mixer;
  const SoundId coin = mixer.add("coin_beep", sound("coin_beep"));
  Stereo run(2 * frame * 24);
  for (int f = 0; f < 24; ++f) {
    if (f < 20) mixer.play(coin, false);
    mixer.mix(run.data() + 2 * f * frame, frame);
  }
  EXPECT_LT(peak_dbfs(run), peak_dbfs(sound("coin_beep")) + 1.0f) << "the beeps pile up";
  const Mono x = measure::mid(run);
  for (int f = 1; f < 20; ++f) {
    const std::vector<double> level = measure::envelope(Mono(x.begin() + f * frame, x.begin() + (f + 1) * frame), 49);
    auto [quiet, loud] = std::minmax_element(level.begin(), level.end());
    EXPECT_LT(20 * std::log10(*quiet / *loud), -15.0) << "coin " << f << " still rings when the next strikes";
    const double strike = measure::pitch_of(x, f * frame + 44, 220, 800, 3000);
    const double rung = measure::pitch_of(x, f * frame + 900, 300, 800, 3000);
    EXPECT_GT(rung, 1.15 * strike) << "coin " << f;
  }
}

struct VoiceCase {
  const char* name;
  double low_hz, high_hz;
};

TEST(Voices, SpeakInTheirRegisterWithALittleGlide) {
  const VoiceCase cases[] = {
      {"groan1_female", 215, 265}, {"groan2_female", 215, 265}, {"ouch_female", 215, 265},
      {"groan1_male", 105, 135},   {"groan2_male", 105, 135},   {"ouch_male", 105, 135},
  };
  for (const VoiceCase& c : cases) {
    std::vector<double> track = measure::pitch_track(measure::mid(sound(c.name)));
    ASSERT_GE(track.size(), 5u) << c.name;
    double centre = measure::median(track);
    EXPECT_GE(centre, c.low_hz) << c.name;
    EXPECT_LE(centre, c.high_hz) << c.name;
    std::sort(track.begin(), track.end());
    double low = track[track.size() / 10], high = track[track.size() - 1 - track.size() / 10];
    EXPECT_GT(high / low, 1.06) << c.name << " glides";
    EXPECT_LT(high / low, 1.4) << c.name << " glides only a little";
  }
}

}  // namespace
}  // namespace quillon
