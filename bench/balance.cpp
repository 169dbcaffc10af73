// A frame of the balance room in mid-play: the room, the frame around it and
// the tipping figure drawn turned, with a player keeping it up.
#include "minigames/balance/balance.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/rooms.h"
#include "core/game.h"
#include "minigames/instructions/instructions.h"

using namespace quillon;

namespace {

void balance_frame(benchmark::State& bench) {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.rooms = add_game_rooms;
  options.first_room = "Balance";
  Game game(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 10; ++i) game.frame(none);
  game.frame(got_it);
  for (int i = 0; i < 200 && game.engine().exists<countdown>(); ++i) game.frame(none);
  for (int i = 0; i < 20; ++i) game.frame(none);
  bool down = false;
  for (auto _ : bench) {
    balancer* b = game.engine().first<balancer>();
    FrameInput input{};
    if (!down && b && std::abs(b->angle) >= 12) input.fingers[0] = {true, b->angle > 0 ? 600.0 : 40.0, 500};
    down = input.fingers[0].down;
    game.frame(input);
  }
  balancer* b = game.engine().first<balancer>();
  if (!b || b->dead) bench.SkipWithError("the balancer fell during the run");
}
BENCHMARK(balance_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
