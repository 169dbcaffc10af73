#pragma once
// The game's sound calls, by sound name, over the mixer. Every call is also
// recorded so that tests can see what a player would have heard.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"

namespace quillon {

class SoundPlayer {
 public:
  explicit SoundPlayer(Mixer& mixer) : mixer_(mixer) {}

  void play(std::string_view name, bool loop = false);
  void stop(std::string_view name);
  void pause(std::string_view name);
  void resume(std::string_view name);
  bool is_playing(std::string_view name) const;
  bool is_paused(std::string_view name) const;
  void stop_all();
  // No sound made, played or recorded at all, and none ever plays (the board's verifier).
  void set_silent(bool on) { silent_ = on; }

  const std::vector<std::string>& calls() const { return calls_; }
  int count(std::string_view call) const;  // how often "play menu_open" (say) was recorded
  Mixer& mixer() { return mixer_; }

 private:
  void record(std::string_view verb, std::string_view name);

  Mixer& mixer_;
  std::vector<std::string> calls_;
  bool silent_ = false;
};

}  // namespace quillon
