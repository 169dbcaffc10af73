/*
 * Registers small sounds with known sample values, plays them and reads the mixed output back to
 * tell which voices sounded and at which frame. Each pull moves the playing voices on, so the
 * order of play, pause and pull decides the values expected. Buffers are interleaved stereo, two
 * floats to a frame. The last tests cover sounds declared with a maker, which a job builds step by
 * step or play finishes at once, and sounds held as 16-bit samples.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace quillon {
namespace {

// Every frame of this sound says which frame it is: frame i is (i + 1) / 1000
// on the left and the negative of that on the right.
std::vector<float> counting(int frames) {
  // Counting starts at 1 so that no frame has the value 0, which is kept for silence. The opposite
  // sign on the right shows up swapped channels.
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    out.push_back((i + 1) / 1000.0f);
    out.push_back(-(i + 1) / 1000.0f);
  }
  return out;
}

// A steady level lets a test read from one sample which voices are sounding: two at 0.1 add up to
// 0.2.
std::vector<float> constant(int frames, float value) { return std::vector<float>(2 * frames, value); }

std::vector<float> pull(Mixer& mixer, int frames) {
  std::vector<float> out(2 * frames, 99.0f);  // mix must overwrite all of it
  mixer.mix(out.data(), frames);
  return out;
}

// The sound frame heard at each output frame (left channel), 0 for silence.
std::vector<int> frames_heard(const std::vector<float>& out) {
  std::vector<int> heard;
  // Rounds because 0.003 times 1000 may fall just short of 3. That sample gives frame 2, while
  // silence gives -1.
  for (size_t i = 0; i < out.size(); i += 2) heard.push_back(static_cast<int>(std::lround(out[i] * 1000.0f)) - 1);
  return heard;
}

TEST(Mixer, FindsSoundsByNameAndKeepsTheirSamples) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", counting(4));
  SoundId boop = mixer.add("boop", counting(6));
  EXPECT_NE(beep, boop);
  EXPECT_EQ(mixer.find("beep"), beep);
  EXPECT_EQ(mixer.find("boop"), boop);
  EXPECT_EQ(mixer.find("nothing"), no_sound);
  EXPECT_EQ(mixer.name(boop), "boop");
  EXPECT_EQ(mixer.sound_count(), 2u);
  EXPECT_EQ(mixer.samples(boop), counting(6));
}

TEST(Mixer, AddingANameAgainReplacesItsSamplesUnderTheSameId) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", counting(4));
  mixer.play(beep, true);
  EXPECT_EQ(mixer.add("beep", counting(9)), beep);
  EXPECT_EQ(mixer.sound_count(), 1u);
  EXPECT_EQ(mixer.samples(beep).size(), 18u);
  EXPECT_FALSE(mixer.is_playing(beep)) << "a voice must not read samples that were replaced";
}

TEST(Mixer, SamplesStayValidWhileMoreSoundsAreAdded) {
  Mixer mixer;
  // The reference is held while 200 more sounds arrive. It would dangle if the mixer moved its
  // stored samples as it grew.
  const std::vector<float>& first = mixer.samples(mixer.add("first", counting(3)));
  for (int i = 0; i < 200; ++i) mixer.add("more" + std::to_string(i), counting(2));
  EXPECT_EQ(first, counting(3));
}

TEST(Mixer, AnOddTrailingSampleIsDropped) {
  Mixer mixer;
  // Three floats are one whole frame and half of another; only the whole frame is kept.
  EXPECT_EQ(mixer.samples(mixer.add("odd", {0.1f, 0.2f, 0.3f})).size(), 2u);
}

TEST(Mixer, UnknownIdsAreHarmless) {
  Mixer mixer;
  mixer.add("beep", counting(4));
  // Covers the reserved id, one beyond the single sound added and a negative one. The pull after
  // the loop shows that none of them started a voice.
  for (SoundId id : {no_sound, 5, -7}) {
    mixer.play(id, false);
    mixer.pause(id);
    mixer.resume(id);
    mixer.stop(id);
    EXPECT_FALSE(mixer.is_playing(id));
    EXPECT_FALSE(mixer.is_paused(id));
    EXPECT_EQ(mixer.name(id), "");
    EXPECT_TRUE(mixer.samples(id).empty());
  }
  EXPECT_EQ(pull(mixer, 4), constant(4, 0.0f));
}

TEST(Mixer, SilenceStillWritesTheWholeBuffer) {
  Mixer mixer;
  EXPECT_EQ(pull(mixer, 64), constant(64, 0.0f));
}

TEST(Mixer, AOneShotPlaysOnceAndThenStopsPlaying) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", counting(5));
  mixer.play(beep, false);
  EXPECT_TRUE(mixer.is_playing(beep));
  std::vector<float> out = pull(mixer, 8);
  EXPECT_EQ(frames_heard(out), (std::vector<int>{0, 1, 2, 3, 4, -1, -1, -1}));
  EXPECT_FLOAT_EQ(out[3], -0.002f) << "right channel";
  // The voice ends within the mix call that plays its last frame, not in the next one.
  EXPECT_FALSE(mixer.is_playing(beep));
  EXPECT_EQ(pull(mixer, 8), constant(8, 0.0f));
}

TEST(Mixer, AOneShotEndsInTheGameFrameThatReachesItsLastSample) {
  constexpr int per_game_frame = 1470;
  struct Case {
    int frames;
    int game_frames_until_over;
  };
  // The lengths sit around the edge of a game frame: 1470 frames end in the first pull, one frame
  // more needs a second, and exactly three game frames need no fourth.
  for (Case c : {Case{1, 1}, Case{1469, 1}, Case{1470, 1}, Case{1471, 2}, Case{3 * 1470, 3}}) {
    Mixer mixer;
    SoundId sound = mixer.add("sound", constant(c.frames, 0.1f));
    mixer.play(sound, false);
    int game_frames = 0;
    // The limit of ten keeps a voice that never ends from hanging the test.
    while (mixer.is_playing(sound) && game_frames < 10) {
      pull(mixer, per_game_frame);
      ++game_frames;
    }
    EXPECT_EQ(game_frames, c.game_frames_until_over) << c.frames << " frames";
  }
}

TEST(Mixer, OneShotsOfTheSameSoundOverlap) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", constant(10, 0.1f));
  mixer.play(beep, false);
  pull(mixer, 4);
  mixer.play(beep, false);
  // The first voice has six frames left, so both sound in output frames 0 to 5 and only the second
  // in 6 and 7.
  std::vector<float> out = pull(mixer, 8);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[2 * 6], 0.1f) << "the first voice ended after its tenth frame";
  EXPECT_FLOAT_EQ(out[2 * 7], 0.1f);
}

TEST(Mixer, ALoopWrapsAroundWithoutAGapOrARepeat) {
  Mixer mixer;
  SoundId music = mixer.add("music", counting(3));
  mixer.play(music, true);
  EXPECT_EQ(frames_heard(pull(mixer, 7)), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  // The last pull stopped after frame 0, so this one must begin at frame 1: the loop's position
  // carries over between calls.
  EXPECT_EQ(frames_heard(pull(mixer, 4)), (std::vector<int>{1, 2, 0, 1}));
  for (int i = 0; i < 100; ++i) pull(mixer, 1470);
  EXPECT_TRUE(mixer.is_playing(music));
}

TEST(Mixer, PauseAndResumeContinueAtTheVerySampleWhereItStopped) {
  Mixer mixer;
  SoundId music = mixer.add("music", counting(1000));
  mixer.play(music, true);
  pull(mixer, 123);
  mixer.pause(music);
  EXPECT_TRUE(mixer.is_paused(music));
  EXPECT_TRUE(mixer.is_playing(music)) << "a paused sound still counts as playing";
  // Silence pulled during the pause must not move the position. Frames 0 to 122 were heard before
  // it, so 123 comes next.
  EXPECT_EQ(pull(mixer, 50), constant(50, 0.0f));
  mixer.resume(music);
  EXPECT_FALSE(mixer.is_paused(music));
  EXPECT_EQ(frames_heard(pull(mixer, 4)), (std::vector<int>{123, 124, 125, 126}));
}

TEST(Mixer, PauseResumeAndStopActOnEveryVoiceOfThatSoundOnly) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", constant(100, 0.1f));
  SoundId music = mixer.add("music", constant(100, 0.01f));
  mixer.play(beep, false);
  mixer.play(beep, false);
  mixer.play(music, true);

  mixer.pause(beep);
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.01f);
  EXPECT_FALSE(mixer.is_paused(music));
  mixer.resume(beep);
  // The levels tell the voices apart: 0.21 is both beeps at 0.1 plus the music at 0.01.
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.21f);

  mixer.stop(beep);
  EXPECT_FALSE(mixer.is_playing(beep));
  EXPECT_TRUE(mixer.is_playing(music));
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.01f);

  mixer.stop_all();
  EXPECT_FALSE(mixer.is_playing(music));
  EXPECT_EQ(pull(mixer, 4), constant(4, 0.0f));
}

TEST(Mixer, AFullMixerGivesUpItsOldestOneShotAndKeepsTheMusic) {
  Mixer mixer;
  SoundId music = mixer.add("music", constant(10, 0.001f));
  SoundId coin = mixer.add("coin", constant(100000, 0.0f));
  SoundId last = mixer.add("last", constant(10, 0.1f));
  mixer.play(music, true);
  // The coins are silent, so they fill voices without changing the level, and too long to end by
  // themselves. The music is the oldest voice but loops, so a coin must give way; the final 0.101
  // is the music plus the last sound.
  for (int i = 0; i < Mixer::max_voices + 5; ++i) mixer.play(coin, false);
  mixer.play(last, false);
  EXPECT_TRUE(mixer.is_playing(music));
  EXPECT_TRUE(mixer.is_playing(last));
  EXPECT_FLOAT_EQ(pull(mixer, 1)[0], 0.101f);
}

TEST(Mixer, LoudPileUpsStayWithinFullScaleAndQuietMixesPassUntouched) {
  Mixer mixer;
  SoundId loud = mixer.add("loud", constant(16, 0.6f));
  SoundId quiet = mixer.add("quiet", constant(16, -0.35f));
  // Ten voices at 0.6 add up to 6.0, which has to be held to at most 1.0 and still stay loud. They
  // end with the 16 frames pulled, so the quiet pair then plays alone and must come out at exactly
  // -0.7.
  for (int i = 0; i < 10; ++i) mixer.play(loud, false);
  for (float x : pull(mixer, 16)) {
    EXPECT_LE(x, 1.0f);
    EXPECT_GT(x, 0.9f);
  }
  mixer.play(quiet, false);
  mixer.play(quiet, false);
  EXPECT_EQ(pull(mixer, 16), constant(16, -0.7f));
}

TEST(Mixer, TheGameThreadCanPlayWhileTheAudioThreadMixes) {
  Mixer mixer;
  SoundId beep = mixer.add("beep", constant(300, 0.01f));
  SoundId music = mixer.add("music", constant(5000, 0.01f));
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 512);
    while (!done) mixer.mix(buffer.data(), 512);
  });
  // The differing intervals make play, pause, resume and stop meet in many orders while the other
  // thread mixes. Timing varies between runs, so no output levels are compared.
  for (int i = 0; i < 5000; ++i) {
    mixer.play(beep, false);
    if (i % 7 == 0) mixer.play(music, true);
    if (i % 11 == 0) mixer.pause(music);
    if (i % 13 == 0) mixer.resume(music);
    if (i % 17 == 0) mixer.stop(music);
    mixer.is_playing(beep);
  }
  done = true;
  // The flag must be set before joining, or the audio loop would never finish. The thread must be
  // joined before it goes out of scope, or the program would be terminated.
  audio.join();
  mixer.stop_all();
  EXPECT_FALSE(mixer.is_playing(beep));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// A maker that takes `steps` calls and counts them.
Mixer::Maker counted_maker(int steps, int& calls, std::vector<float> samples) {
  // The step count lives inside the lambda, but calls is a reference and must outlive the maker.
  // With three steps, the first two calls return null and the third the samples.
  return [steps, &calls, samples, done = 0]() mutable -> std::shared_ptr<const SoundSamples> {
    ++calls;
    if (++done < steps) return nullptr;
    auto made = std::make_shared<SoundSamples>();
    made->floats = samples;
    return made;
  };
}

TEST(DeclaredSounds, AreMadeInStepsByAJob) {
  Mixer mixer;
  int calls = 0;
  SoundId beep = mixer.declare("beep", counted_maker(3, calls, counting(4)));
  EXPECT_FALSE(mixer.made(beep));
  EXPECT_TRUE(mixer.samples(beep).empty());
  auto job = mixer.making(beep);
  // Each run of the job takes one step of the maker and returns true once the sound is made. A
  // further run stays true without calling the maker again, so the count remains 3.
  EXPECT_FALSE(job());
  EXPECT_FALSE(job());
  EXPECT_TRUE(job());
  EXPECT_TRUE(mixer.made(beep));
  EXPECT_EQ(mixer.samples(beep), counting(4));
  EXPECT_TRUE(job());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(mixer.made_on_the_spot(), 0);
}

TEST(DeclaredSounds, ASoundPlayedBeforeItIsMadeIsMadeOnTheSpotAndHeard) {
  Mixer mixer;
  int calls = 0;
  SoundId beep = mixer.declare("beep", counted_maker(5, calls, counting(3)));
  mixer.making(beep)();  // a job got one step in
  // Play runs the four steps still left, keeping the one the job had done. The sound counts as
  // made on the spot and is heard from its first frame.
  mixer.play(beep, false);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(mixer.made_on_the_spot(), 1);
  EXPECT_EQ(frames_heard(pull(mixer, 4)), (std::vector<int>{0, 1, 2, -1}));
}

TEST(DeclaredSounds, SixteenBitSamplesPlayAsTheFloatsTheyStandFor) {
  Mixer mixer;
  std::vector<float> floats = {0.5f, -0.25f, 1.0f, -1.0f, 0.001f, 0.0f};
  SoundSamples samples;
  samples.pcm16 = to_pcm16(floats);
  // Full scale is 32767 in both directions, rounded to the nearest step: 0.5 is 16383.5 and
  // becomes 16384, and 0.001 is 32.767 and becomes 33.
  EXPECT_EQ(samples.pcm16, (std::vector<int16_t>{16384, -8192, 32767, -32767, 33, 0}));
  SoundId id = mixer.add("music", samples);
  EXPECT_TRUE(mixer.samples(id).empty()) << "no float copy is kept";
  EXPECT_EQ(mixer.sound(id)->bytes(), 6 * sizeof(int16_t));
  mixer.play(id, false);
  std::vector<float> out = pull(mixer, 3);
  // Rounding may shift a sample by up to half a 16-bit step; 16384 / 32767 is about 0.500015. The
  // tolerance allows one whole step.
  EXPECT_NEAR(out[0], 0.5f, 1.0f / 32767);
  EXPECT_NEAR(out[1], -0.25f, 1.0f / 32767);
  EXPECT_NEAR(out[4], 0.001f, 1.0f / 32767);
  EXPECT_EQ(as_floats(samples)[2], 1.0f);
}

}  // namespace
}  // namespace quillon
