#pragma once
// The mixer holds every sound of the game as 44.1 kHz interleaved stereo
// (floats, or 16-bit samples for the long music loops, at half the memory)
// and plays them as voices. The game thread adds or declares sounds and then
// plays, stops, pauses and resumes them; the audio thread (or the headless
// backend, 1470 frames per game frame) pulls the mix. One mutex guards the
// voices; mix() allocates nothing, so it is safe inside an audio callback.
//
// A declared sound is made later, in steps (a job that may run on a worker
// thread or in the browser's slices), or on the spot when it is first played
// before that: it is never silent for being late.
//
// A sound can have several voices at once (a coin beep overlapping itself);
// stop, pause, resume and the is_* queries act on every voice of the sound.
// A paused voice still counts as playing. A one-shot voice ends, and stops
// counting as playing, during the mix call that reaches its last sample.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

using SoundId = int;
constexpr SoundId no_sound = -1;
constexpr int mixer_rate = 44100;

// A sound's samples, in one of the two forms.
struct SoundSamples {
  std::vector<float> floats;
  std::vector<int16_t> pcm16;  // x / 32767
  size_t values() const { return floats.empty() ? pcm16.size() : floats.size(); }
  size_t bytes() const { return floats.size() * sizeof(float) + pcm16.size() * sizeof(int16_t); }
};

// Floats in -1..1 as 16-bit samples, rounded to the nearest (halves away
// from zero), and back.
inline int16_t pcm16_of(float x) {
  double v = static_cast<double>(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
  return static_cast<int16_t>(v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(0.5 - v));
}
std::vector<int16_t> to_pcm16(const std::vector<float>& samples);
std::vector<float> as_floats(const SoundSamples& samples);

class Mixer {
 public:
  // One step of making a sound: null until the last step, which gives the samples.
  using Maker = std::function<std::shared_ptr<const SoundSamples>()>;

  // Adding a name that exists replaces its samples (and silences its voices);
  // the id stays the same. An odd trailing sample is dropped.
  SoundId add(std::string name, std::vector<float> stereo_interleaved);
  SoundId add(std::string name, SoundSamples samples);
  // A sound made later by `maker` (a name that exists keeps its samples).
  SoundId declare(std::string name, Maker maker);
  SoundId find(std::string_view name) const;
  const std::string& name(SoundId id) const;
  size_t sound_count() const;
  // Empty until made; samples() holds float sounds only.
  const std::vector<float>& samples(SoundId id) const;
  std::shared_ptr<const SoundSamples> sound(SoundId id) const;
  bool made(SoundId id) const;
  size_t made_bytes() const;

  // A job that makes a declared sound, one step per call; true once it is made.
  std::function<bool()> making(SoundId id);
  void make_now(SoundId id);
  int made_on_the_spot() const { return made_on_the_spot_; }

  // Playing a declared sound that is not made yet makes it first.
  void play(SoundId id, bool loop);
  void stop(SoundId id);
  void pause(SoundId id);
  void resume(SoundId id);
  bool is_playing(SoundId id) const;
  bool is_paused(SoundId id) const;
  void stop_all();

  // Writes `frames` interleaved stereo frames to out: silence when nothing plays.
  void mix(float* out, int frames);

  static constexpr int max_voices = 48;

 private:
  struct Sound {
    SoundId id = no_sound;
    std::string name;
    std::shared_ptr<const SoundSamples> samples = std::make_shared<const SoundSamples>();
    std::atomic<bool> made{false};
    std::mutex making;  // held by whoever runs the maker
    Maker maker;
  };
  struct Voice {
    SoundId sound = no_sound;
    const SoundSamples* samples = nullptr;
    size_t frame = 0;
    uint64_t started = 0;
    bool loop = false;
    bool paused = false;
  };

  bool valid(SoundId id) const;
  Sound* sound_at(SoundId id) const;  // null for an unknown id
  bool make_step(Sound& sound);       // with sound.making held
  void store(SoundId id, std::shared_ptr<const SoundSamples> samples);
  Voice* free_voice();
  void mix_voice(Voice& voice, float* out, int frames);

  std::deque<Sound> sounds_;  // a deque: sounds never move as more are added
  std::map<std::string, SoundId, std::less<>> ids_;
  std::array<Voice, max_voices> voices_{};
  uint64_t plays_ = 0;
  std::atomic<int> made_on_the_spot_{0};
  mutable std::mutex mutex_;
};

}  // namespace quillon
