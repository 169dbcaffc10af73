#include "core/game.h"

#include <stdexcept>
#include <thread>

#include "art/pictures.h"
#include "art/rewards/rewards_art.h"
#include "audio/sounds.h"

namespace quillon {

namespace {

std::unique_ptr<Clock> clock_or_default(std::unique_ptr<Clock> clock) {
  return clock ? std::move(clock) : std::make_unique<FrameClock>(0);
}

std::unique_ptr<SaveBackend> backend_or_memory(std::unique_ptr<SaveBackend> backend) {
  return backend ? std::move(backend) : std::make_unique<MemorySaveBackend>();
}

SaveStore::Writer writer_for(bool thread) {
#ifdef __EMSCRIPTEN__
  (void)thread;
  return SaveStore::Writer::caller;
#else
  return thread ? SaveStore::Writer::thread : SaveStore::Writer::caller;
#endif
}

}  // namespace

Game::Game(GameOptions options)
    : settings_(options.settings),
      engine_(clock_or_default(std::move(options.clock)), options.seed),
      save_(backend_or_memory(std::move(options.save_backend)), [this](const std::string& line) { engine_.log().line(line); },
            writer_for(options.save_writer_thread)) {
  // A game with no rooms would run nothing, silently; fail before the assets are made.
  if (!options.rooms) throw std::invalid_argument("a game needs its rooms (GameOptions::rooms, app/rooms.h)");
  if (options.save_problem) save_.set_problem_listener(std::move(options.save_problem));
  engine_.set_context(this);
  engine_.set_os(options.os);
  if (LocalRewardedVideo* video = engine_.local_video()) video->set_reward(settings_.reward_amount, settings_.reward_currency);
  if (options.build_assets) options.build_assets(engine_.sprites(), engine_.mixer());
  else build_all_assets(engine_.sprites(), engine_.mixer());
  options.rooms(engine_);
  engine_.start(options.first_room);
}

Game::~Game() = default;

void Game::build_all_assets(SpriteBank& sprites, Mixer& mixer) {
#ifdef __EMSCRIPTEN__
  declare_all_pictures(sprites);
  sprites.build();
  build_all_sounds(mixer);
#else
  // Sounds, the characters and the other pictures share nothing (the figures
  // draw no text, the only drawing code with a cache of its own), so they are
  // made side by side.
  std::jthread sounds([&mixer] { build_all_sounds(mixer); });
  SpriteBank characters;
  declare_character_pictures(characters);
  std::jthread figures([&characters] { characters.build(); });
  declare_shared_pictures(sprites);
  declare_hub_pictures(sprites);
  declare_play_pictures(sprites);
  rewards_art::declare_achievement_pictures(sprites);
  rewards_art::declare_daily_gift_pictures(sprites);
  sprites.build();
  figures.join();
  sprites.absorb(std::move(characters));
#endif
}

void Game::frame(const FrameInput& input) { engine_.frame(input); }

void Game::reset_progress() {
  save_.replace_with_defaults();
  save_.open();
  save_.close();
  state_ = State();
  engine_.goto_room("main");
}

void Object::sound_effect(std::string_view name) const {
  if (state().sfx == 1) engine().sound().play(name);
}

}  // namespace quillon
