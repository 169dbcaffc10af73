#pragma once
// The mixer holds every sound of the game as 44.1 kHz interleaved stereo floats
// and plays them as voices. The game thread adds sounds at start-up and then
// plays, stops, pauses and resumes them; the audio thread (or the headless
// backend, 1470 frames per game frame) pulls the mix. One mutex guards the
// voices; mix() allocates nothing, so it is safe inside an audio callback.
//
// A sound can have several voices at once (a coin beep overlapping itself);
// stop, pause, resume and the is_* queries act on every voice of the sound.
// A paused voice still counts as playing. A one-shot voice ends, and stops
// counting as playing, during the mix call that reaches its last sample.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

using SoundId = int;
constexpr SoundId no_sound = -1;
constexpr int mixer_rate = 44100;

class Mixer {
 public:
  // Adding a name that exists replaces its samples (and silences its voices);
  // the id stays the same. An odd trailing sample is dropped.
  SoundId add(std::string name, std::vector<float> stereo_interleaved);
  SoundId find(std::string_view name) const;
  const std::string& name(SoundId id) const;
  size_t sound_count() const;
  const std::vector<float>& samples(SoundId id) const;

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
    std::string name;
    std::vector<float> samples;
  };
  struct Voice {
    SoundId sound = no_sound;
    size_t frame = 0;
    uint64_t started = 0;
    bool loop = false;
    bool paused = false;
  };

  bool valid(SoundId id) const;
  Voice* free_voice();
  void mix_voice(Voice& voice, float* out, int frames);

  std::deque<Sound> sounds_;  // a deque so that samples() references stay valid as sounds are added
  std::map<std::string, SoundId, std::less<>> ids_;
  std::array<Voice, max_voices> voices_{};
  uint64_t plays_ = 0;
  mutable std::mutex mutex_;
};

}  // namespace quillon
