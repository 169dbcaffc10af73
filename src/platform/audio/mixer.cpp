/*
 * Keeps sounds by name and id, and sums their active voices into stereo output under a soft limit.
 * A sound is registered by declare; its samples arrive through store, either straight from add or
 * from a maker run step by step, by a making job or by play itself. mutex_ guards the sound table
 * and the voices, while each sound's own making lock lets one thread at a time run its maker.
 * Where both are needed the making lock is taken first, and makers run with mutex_ free so that
 * mixing can go on meanwhile.
 */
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
  // The bend leaves the knee with slope 1, so it joins the straight part without a corner, and it
  // does not pass 1.0. A size of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
  constexpr float knee = 0.8f;
  float size = std::fabs(x);
  if (size <= knee) return x;
  float bent = knee + (1.0f - knee) * std::tanh((size - knee) / (1.0f - knee));
  return x < 0 ? -bent : bent;
}

constexpr float pcm16_scale = 1.0f / 32767.0f;

}  // namespace

std::vector<int16_t> to_pcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = pcm16_of(samples[i]);
  return out;
}

std::vector<float> as_floats(const SoundSamples& samples) {
  // Floats win if both forms are filled, the same choice that values() and mix_voice make.
  if (!samples.floats.empty()) return samples.floats;
  std::vector<float> out(samples.pcm16.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(samples.pcm16[i]) * pcm16_scale;
  return out;
}

bool Mixer::valid(SoundId id) const { return id >= 0 && static_cast<size_t>(id) < sounds_.size(); }

// Locks only for the lookup. The pointer stays good afterwards because sounds are only ever
// appended to the deque.
Mixer::Sound* Mixer::sound_at(SoundId id) const {
  std::lock_guard lock(mutex_);
  return valid(id) ? const_cast<Sound*>(&sounds_[static_cast<size_t>(id)]) : nullptr;
}

SoundId Mixer::add(std::string name, std::vector<float> stereo_interleaved) {
  if (stereo_interleaved.size() % 2 != 0) stereo_interleaved.pop_back();
  SoundSamples samples;
  samples.floats = std::move(stereo_interleaved);
  return add(std::move(name), std::move(samples));
}

SoundId Mixer::add(std::string name, SoundSamples samples) {
  if (samples.floats.size() % 2 != 0) samples.floats.pop_back();
  if (samples.pcm16.size() % 2 != 0) samples.pcm16.pop_back();
  SoundId id = declare(std::move(name), nullptr);
  store(id, std::make_shared<const SoundSamples>(std::move(samples)));
  return id;
}

SoundId Mixer::declare(std::string name, Maker maker) {
  std::lock_guard lock(mutex_);
  // A known name drops the new maker and returns the old id, which is how add replaces samples
  // without changing the id.
  if (auto found = ids_.find(name); found != ids_.end()) return found->second;
  SoundId id = static_cast<SoundId>(sounds_.size());
  ids_.emplace(name, id);
  Sound& sound = sounds_.emplace_back();
  sound.id = id;
  sound.name = std::move(name);
  sound.maker = std::move(maker);
  return id;
}

void Mixer::store(SoundId id, std::shared_ptr<const SoundSamples> samples) {
  std::lock_guard lock(mutex_);
  if (!valid(id)) return;
  // Voices hold raw pointers to the old samples, so they are cleared before the assignment below
  // can free those samples.
  for (Voice& voice : voices_)
    if (voice.sound == id) voice = Voice{};
  Sound& sound = sounds_[static_cast<size_t>(id)];
  sound.samples = std::move(samples);
  sound.made = true;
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
  return valid(id) ? sounds_[id].samples->floats : empty_samples;
}

std::shared_ptr<const SoundSamples> Mixer::sound(SoundId id) const {
  std::lock_guard lock(mutex_);
  return valid(id) ? sounds_[id].samples : std::make_shared<const SoundSamples>();
}

bool Mixer::made(SoundId id) const {
  Sound* sound = sound_at(id);
  return sound && sound->made;
}

size_t Mixer::made_bytes() const {
  std::lock_guard lock(mutex_);
  size_t total = 0;
  for (const Sound& sound : sounds_) total += sound.samples->bytes();
  return total;
}

bool Mixer::make_step(Sound& sound) {
  if (sound.made) return true;
  if (!sound.maker) return true;  // declared with nothing to make it: silent
  // mutex_ must not be held here: store locks it, and a std::mutex cannot be locked twice by one
  // thread.
  std::shared_ptr<const SoundSamples> samples = sound.maker();
  if (!samples) return false;
  sound.maker = nullptr;
  store(sound.id, std::move(samples));
  return true;
}

std::function<bool()> Mixer::making(SoundId id) {
  Sound* sound = sound_at(id);
  return [this, sound]() {
    if (!sound || sound->made) return true;
    std::unique_lock hold(sound->making, std::try_to_lock);
    if (!hold.owns_lock()) return true;  // the game's thread is making it now
    return make_step(*sound);
  };
}

void Mixer::make_now(SoundId id) {
  Sound* sound = sound_at(id);
  if (!sound || sound->made) return;
  std::lock_guard hold(sound->making);
  // Another thread may have finished the sound while this one waited for the lock.
  if (sound->made) return;
  ++made_on_the_spot_;
  while (!make_step(*sound)) {
  }
}

// A full mixer gives up its oldest one-shot first, so music keeps playing.
Mixer::Voice* Mixer::free_voice() {
  Voice* oldest_shot = nullptr;
  Voice* oldest = nullptr;
  for (Voice& voice : voices_) {
    // A free slot ends the search. Otherwise the lowest play count is the oldest: with a loop
    // started at 1 and one-shots at 5 and 9, the voice from 5 goes. A loop is taken only when
    // every voice loops.
    if (voice.sound == no_sound) return &voice;
    if (!oldest || voice.started < oldest->started) oldest = &voice;
    if (!voice.loop && (!oldest_shot || voice.started < oldest_shot->started)) oldest_shot = &voice;
  }
  return oldest_shot ? oldest_shot : oldest;
}

void Mixer::play(SoundId id, bool loop) {
  // Comes before the lock, since making a sound ends in store, which takes mutex_ itself.
  make_now(id);
  std::lock_guard lock(mutex_);
  if (!valid(id) || sounds_[id].samples->values() == 0) return;
  *free_voice() = Voice{id, sounds_[id].samples.get(), 0, ++plays_, loop, false};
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
  // Free voices carry no_sound, so without this test that id would seem to be playing.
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
  const SoundSamples& samples = *voice.samples;
  const size_t length = samples.values() / 2;
  int written = 0;
  while (written < frames) {
    // Each pass runs to the end of the sound or of the buffer, whichever is nearer. A 1000-frame
    // loop asked for 1470 frames adds 1000, wraps to frame 0 and adds 470.
    size_t run = std::min<size_t>(length - voice.frame, static_cast<size_t>(frames - written));
    float* to = out + 2 * written;
    if (samples.floats.empty()) {
      const int16_t* from = samples.pcm16.data() + 2 * voice.frame;
      for (size_t i = 0; i < 2 * run; ++i) to[i] += static_cast<float>(from[i]) * pcm16_scale;
    } else {
      const float* from = samples.floats.data() + 2 * voice.frame;
      for (size_t i = 0; i < 2 * run; ++i) to[i] += from[i];
    }
    written += static_cast<int>(run);
    voice.frame += run;
    if (voice.frame < length) continue;
    if (!voice.loop) {
      // Resetting the voice frees its slot; the rest of the buffer keeps what other voices added.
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
  // Limiting has to follow the sum: two voices at 0.7 each lie below the knee, but together make
  // 1.4, which leaves here as about 0.999.
  for (int i = 0; i < 2 * frames; ++i) out[i] = soft_limit(out[i]);
}

}  // namespace quillon
