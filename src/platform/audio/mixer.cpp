#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

const std::string empty_name;
const std::vector<float> empty_samples;

// Sounds are mastered with headroom, so this only shapes the rare pile-up of
// several loud voices: unity below the knee, a smooth bend up to full scale.
float soft_limit(float x) {
  constexpr float knee = 0.8f;
  float size = std::fabs(x);
  if (size <= knee) return x;
  float bent = knee + (1.0f - knee) * std::tanh((size - knee) / (1.0f - knee));
  return x < 0 ? -bent : bent;
}

}  // namespace

bool Mixer::valid(SoundId id) const { return id >= 0 && static_cast<size_t>(id) < sounds_.size(); }

SoundId Mixer::add(std::string name, std::vector<float> stereo_interleaved) {
  if (stereo_interleaved.size() % 2 != 0) stereo_interleaved.pop_back();
  std::lock_guard lock(mutex_);
  if (auto found = ids_.find(name); found != ids_.end()) {
    SoundId id = found->second;
    for (Voice& voice : voices_)
      if (voice.sound == id) voice = Voice{};
    sounds_[id].samples = std::move(stereo_interleaved);
    return id;
  }
  SoundId id = static_cast<SoundId>(sounds_.size());
  ids_.emplace(name, id);
  sounds_.push_back(Sound{std::move(name), std::move(stereo_interleaved)});
  return id;
}

SoundId Mixer::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto found = ids_.find(name);
  return found == ids_.end() ? no_sound : found->second;
}

const std::string& Mixer::name(SoundId id) const {
  std::lock_guard lock(mutex_);
  return valid(id) ? sounds_[id].name : empty_name;
}

size_t Mixer::sound_count() const {
  std::lock_guard lock(mutex_);
  return sounds_.size();
}

const std::vector<float>& Mixer::samples(SoundId id) const {
  std::lock_guard lock(mutex_);
  return valid(id) ? sounds_[id].samples : empty_samples;
}

// A full mixer gives up its oldest one-shot first, so music keeps playing.
Mixer::Voice* Mixer::free_voice() {
  Voice* oldest_shot = nullptr;
  Voice* oldest = nullptr;
  for (Voice& voice : voices_) {
    if (voice.sound == no_sound) return &voice;
    if (!oldest || voice.started < oldest->started) oldest = &voice;
    if (!voice.loop && (!oldest_shot || voice.started < oldest_shot->started)) oldest_shot = &voice;
  }
  return oldest_shot ? oldest_shot : oldest;
}

void Mixer::play(SoundId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (!valid(id) || sounds_[id].samples.empty()) return;
  *free_voice() = Voice{id, 0, ++plays_, loop, false};
}

void Mixer::stop(SoundId id) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.sound == id) voice = Voice{};
}

void Mixer::pause(SoundId id) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.sound == id) voice.paused = true;
}

void Mixer::resume(SoundId id) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.sound == id) voice.paused = false;
}

bool Mixer::is_playing(SoundId id) const {
  std::lock_guard lock(mutex_);
  return id != no_sound && std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sound == id; });
}

bool Mixer::is_paused(SoundId id) const {
  std::lock_guard lock(mutex_);
  return id != no_sound &&
         std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.sound == id && v.paused; });
}

void Mixer::stop_all() {
  std::lock_guard lock(mutex_);
  voices_.fill(Voice{});
}

void Mixer::mix_voice(Voice& voice, float* out, int frames) {
  const std::vector<float>& samples = sounds_[voice.sound].samples;
  const size_t length = samples.size() / 2;
  int written = 0;
  while (written < frames) {
    size_t run = std::min<size_t>(length - voice.frame, static_cast<size_t>(frames - written));
    const float* from = samples.data() + 2 * voice.frame;
    float* to = out + 2 * written;
    for (size_t i = 0; i < 2 * run; ++i) to[i] += from[i];
    written += static_cast<int>(run);
    voice.frame += run;
    if (voice.frame < length) continue;
    if (!voice.loop) {
      voice = Voice{};
      return;
    }
    voice.frame = 0;
  }
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.sound != no_sound && !voice.paused) mix_voice(voice, out, frames);
  for (int i = 0; i < 2 * frames; ++i) out[i] = soft_limit(out[i]);
}

}  // namespace quillon
