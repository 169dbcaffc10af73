// The results screen's costs: a whole frame of it once its animation has
// settled (the snapshot of the play, the dark veil, the panel, the bar, the
// counts, the stamp and the buttons), and the snapshot it takes when it opens.
#include "play/results.h"

#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "core/game.h"
#include "minigames/instructions/instructions.h"
#include "play/play_frame.h"

using namespace quillon;

namespace {

// A jump-rope play that nobody jumps in, left on its results screen.
std::unique_ptr<Game> game_on_results_screen() {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.rooms = add_game_rooms;
  options.first_room = "Jump_Rope";
  auto game = std::make_unique<Game>(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 10; ++i) game->frame(none);
  game->frame(got_it);
  for (int i = 0; i < 400 && !game->engine().exists<results>(); ++i) game->frame(none);
  for (int i = 0; i < 60; ++i) game->frame(none);
  return game;
}

void results_frame(benchmark::State& bench) {
  auto game = game_on_results_screen();
  if (!game->engine().exists<results>()) bench.SkipWithError("no results screen");
  for (auto _ : bench) game->frame({});
  bench.counters["stamp_landed"] = game->engine().first<results>()->stamp_landed();
}
BENCHMARK(results_frame)->Unit(benchmark::kMillisecond);

void results_snapshot(benchmark::State& bench) {
  auto game = game_on_results_screen();
  Engine& engine = game->engine();
  for (auto _ : bench) {
    SpriteId shot = engine.renderer().snapshot(engine.sprites(), "bench_snapshot");
    engine.sprites().remove(shot);
  }
}
BENCHMARK(results_snapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
