// A frame of the punching bag in play: the gym, the two swinging bags, the
// boxer in the middle of its punches, the pads, the meter and the play frame.
#include "minigames/punching_bag/punching_bag.h"

#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "core/game.h"
#include "minigames/instructions/instructions.h"

using namespace quillon;

namespace {

std::unique_ptr<Game> game_in_play() {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.rooms = add_game_rooms;
  options.first_room = "Punching_Bag";
  auto game = std::make_unique<Game>(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 10; ++i) game->frame(none);
  game->frame(got_it);
  for (int i = 0; i < 200 && game->engine().exists<countdown>(); ++i) game->frame(none);
  return game;
}

// Twenty punches on a beat of three frames, then a pause long enough for the
// meter to drain: the play goes on for ever, as busy as a real one.
FrameInput beat(int frame) {
  FrameInput input{};
  int at = frame % 200;
  if (at < 60 && at % 3 == 0) {
    int side = (at / 3) % 2;
    input.fingers[side] = {true, side == 0 ? 160.0 : 480.0, 850};
  }
  return input;
}

void punching_bag_frame(benchmark::State& bench) {
  auto game = game_in_play();
  if (!game->engine().exists<punch_play>()) bench.SkipWithError("no boxer");
  int frame = 0;
  for (auto _ : bench) game->frame(beat(frame++));
  punch_play* boxer = game->engine().first<punch_play>();
  bench.counters["punches"] = boxer ? boxer->reps : -1;
}
BENCHMARK(punching_bag_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
