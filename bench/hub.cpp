// Frame composition of the hub: one whole game frame (timers, steps and the
// drawing of every object into the framebuffer) on the front screen, on a
// character's stats screen and with the settings panel open over the front.
#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "core/game.h"
#include "hub/settings_panel.h"
#include "made_assets.h"
#include "platform/save/ini.h"
#include "platform/save/store.h"

using namespace quillon;

namespace {

std::unique_ptr<Game> hub_game(IniDocument save) {
  GameOptions options;
  options.save_backend = std::make_unique<MemorySaveBackend>(save.serialize());
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.declare_assets = shared_assets;
  options.rooms = add_game_rooms;
  options.first_room = "main";
  return std::make_unique<Game>(std::move(options));
}

void run_frames(Game& game, int count, const FrameInput& input = {}) {
  for (int i = 0; i < count; ++i) game.frame(input);
}

void measure(benchmark::State& bench, Game& game) {
  for (auto _ : bench) game.frame({});
  bench.SetItemsProcessed(bench.iterations());
}

void front_screen(benchmark::State& bench) {
  IniDocument save;
  save.set("sec1", "coins", 1234567);
  auto game = hub_game(save);
  run_frames(*game, 40);
  measure(bench, *game);
}
BENCHMARK(front_screen)->Unit(benchmark::kMillisecond);

void stats_screen(benchmark::State& bench) {
  IniDocument save;
  save.set("sec1", "char2", 1);
  save.set("sec1", "energy", 0);
  save.set("scroll", "set", 1);
  save.set("scroll", "char", 1);
  auto game = hub_game(save);
  run_frames(*game, 80);
  measure(bench, *game);
}
BENCHMARK(stats_screen)->Unit(benchmark::kMillisecond);

void settings_panel_open(benchmark::State& bench) {
  auto game = hub_game({});
  run_frames(*game, 20);
  settings* button = game->engine().first<settings>();
  FrameInput touch;
  touch.fingers[0] = {true, button->x, button->y};
  run_frames(*game, 1, touch);
  run_frames(*game, 20);
  measure(bench, *game);
}
BENCHMARK(settings_panel_open)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
