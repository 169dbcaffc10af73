#pragma once
// The pictures and sounds of a benchmark program's games: each is made once,
// when a game first needs it, and shared with the games after.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "art/pictures.h"
#include "audio/sounds.h"

namespace quillon {

inline void shared_assets(SpriteBank& sprites, Mixer& mixer) {
  static auto pictures = std::make_shared<MadePictures>();
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const SoundSamples>, std::less<>> sounds;
  declare_all_pictures(sprites);
  sprites.share_made_pictures(pictures);
  for (const SoundInfo& info : sound_table())
    mixer.declare(std::string(info.name), [&info] {
      std::lock_guard hold(lock);
      auto found = sounds.find(info.name);
      if (found == sounds.end())
        found = sounds.emplace(std::string(info.name), std::make_shared<const SoundSamples>(kept_samples(info))).first;
      return found->second;
    });
}

}  // namespace quillon
