// The stepper room's costs: one whole game frame in the middle of a play
// (both pedals pressed in turn, the character stepping, the clock, the score
// circle and the frame drawn), and making the character's three step
// pictures, which the loader does before the room starts.
#include "minigames/stepper/stepper.h"

#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "art/characters/rig.h"
#include "art/pictures.h"
#include "core/game.h"
#include "made_assets.h"
#include "minigames/instructions/instructions.h"
#include "play/results.h"

using namespace quillon;

namespace {

FrameInput pedal_press(int side) {
  FrameInput input;
  input.fingers[size_t(side)] = {true, side == 0 ? 166.0 : 471.0, 860};
  return input;
}

// A stepper room through its instructions and count-in, a second into the play.
std::unique_ptr<Game> stepper_in_play() {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.declare_assets = shared_assets;
  options.rooms = add_game_rooms;
  options.first_room = "Stepper";
  auto game = std::make_unique<Game>(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 10; ++i) game->frame(none);
  game->frame(got_it);
  for (int i = 0; i < 200 && game->engine().exists<countdown>(); ++i) game->frame(none);
  for (int i = 0; i < 30; ++i) game->frame(none);
  for (int i = 0; i < 30; ++i) game->frame(pedal_press(i % 2));
  return game;
}

void stepper_frame(benchmark::State& bench) {
  auto game = stepper_in_play();
  if (!game->engine().exists<stepper>()) bench.SkipWithError("no stepper room");
  int frame = 0;
  for (auto _ : bench) {
    game->frame(pedal_press(frame++ % 2));
    if (game->engine().exists<results>()) {
      bench.PauseTiming();
      game = stepper_in_play();
      bench.ResumeTiming();
    }
  }
  bench.counters["reps"] = game->engine().first<stepper>() ? game->engine().first<stepper>()->reps : 0;
}
BENCHMARK(stepper_frame)->Unit(benchmark::kMillisecond);

// The three step pictures of the heaviest girl, made from their drawing code.
void stepper_pictures(benchmark::State& bench) {
  SpriteBank declared;
  declare_all_pictures(declared);
  for (auto _ : bench) {
    bench.PauseTiming();
    SpriteBank bank = declared;
    bench.ResumeTiming();
    for (const char* what : {"step_idle", "step_up", "step_down"})
      benchmark::DoNotOptimize(bank.get(bank.find(figure_picture_name(what, 0, 0))).frames.size());
  }
}
BENCHMARK(stepper_pictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
