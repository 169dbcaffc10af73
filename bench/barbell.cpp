// A frame of the barbell room in mid-play: the background, the lifter on its
// platform, the track, the handle under a finger moving it, OK and the frame.
#include "minigames/barbell/barbell.h"

#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "core/game.h"
#include "minigames/instructions/instructions.h"

using namespace quillon;

namespace {

FrameInput finger_at(double y) {
  FrameInput input{};
  input.fingers[0] = {true, track_x, y};
  return input;
}

std::unique_ptr<Game> game_in_mid_play() {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.rooms = add_game_rooms;
  options.first_room = "Barbell";
  auto game = std::make_unique<Game>(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 10; ++i) game->frame(none);
  game->frame(got_it);
  for (int i = 0; i < 200 && game->engine().exists<countdown>(); ++i) game->frame(none);
  for (int i = 0; i < 10; ++i) game->frame(none);
  game->frame(finger_at(slider_top));
  return game;
}

// Up and down the track, so the lifter shows a different frame each time.
void barbell_frame(benchmark::State& bench) {
  auto game = game_in_mid_play();
  slider* handle = game->engine().first<slider>();
  if (!handle || !handle->hook) bench.SkipWithError("the handle is not held");
  int step = 0;
  for (auto _ : bench) {
    double y = slider_top + (step % 24 < 12 ? step % 12 : 12 - step % 12) * 27;
    game->frame(finger_at(y));
    ++step;
  }
  bench.counters["reps"] = game->engine().first<barbell_play>()->reps;
}
BENCHMARK(barbell_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
