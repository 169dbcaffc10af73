/*
 * Passes sound calls by name to the mixer and keeps a list of them as text. A call is recorded
 * before its name is looked up, so a name the mixer does not know still appears in the list but
 * makes no sound. When silent, calls return before either step.
 */
#include "platform/runtime/sound.h"

namespace quillon {

void SoundPlayer::record(std::string_view verb, std::string_view name) {
  std::string call(verb);
  call += ' ';
  call += name;
  calls_.push_back(std::move(call));
}

void SoundPlayer::play(std::string_view name, bool loop) {
  if (silent_) return;
  // A looped start is recorded as "loop name", so counting "play name" leaves it out.
  record(loop ? "loop" : "play", name);
  SoundId id = mixer_.find(name);
  if (id != no_sound) mixer_.play(id, loop);
}

void SoundPlayer::stop(std::string_view name) {
  if (silent_) return;
  record("stop", name);
  SoundId id = mixer_.find(name);
  if (id != no_sound) mixer_.stop(id);
}

void SoundPlayer::pause(std::string_view name) {
  if (silent_) return;
  record("pause", name);
  SoundId id = mixer_.find(name);
  if (id != no_sound) mixer_.pause(id);
}

void SoundPlayer::resume(std::string_view name) {
  if (silent_) return;
  record("resume", name);
  SoundId id = mixer_.find(name);
  if (id != no_sound) mixer_.resume(id);
}

bool SoundPlayer::is_playing(std::string_view name) const {
  if (silent_) return false;
  SoundId id = mixer_.find(name);
  return id != no_sound && mixer_.is_playing(id);
}

bool SoundPlayer::is_paused(std::string_view name) const {
  if (silent_) return false;
  SoundId id = mixer_.find(name);
  return id != no_sound && mixer_.is_paused(id);
}

void SoundPlayer::stop_all() {
  if (silent_) return;
  calls_.push_back("stop_all");
  mixer_.stop_all();
}

int SoundPlayer::count(std::string_view call) const {
  int n = 0;
  for (const auto& c : calls_)
    if (c == call) ++n;
  return n;
}

}  // namespace quillon
