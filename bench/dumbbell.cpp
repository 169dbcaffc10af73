// A frame of the dumbbell in play: the lifter in a lift, the moving belt, the
// signs, the fading copies and the marks, with a player who swipes each arrow
// so the play goes on. A play that ends anyway is restarted off the clock.
#include "minigames/dumbbell/dumbbell.h"

#include <benchmark/benchmark.h>

#include "app/rooms.h"
#include "core/game.h"
#include "made_assets.h"
#include "minigames/instructions/instructions.h"
#include "play/results.h"

using namespace quillon;

namespace {

// Presses on each live arrow, moves the way it points in the next frame and
// lifts in the one after; stays off the screen near a rest sign.
class Player {
 public:
  FrameInput next(const Engine& engine) {
    if (step_ == 1) {
      input_.fingers[0].x += dx_;
      input_.fingers[0].y += dy_;
      step_ = 2;
      return input_;
    }
    input_ = {};
    step_ = 0;
    const dumbbell_bar* bar = engine.first<dumbbell_bar>();
    if (!bar || bar->lose) return input_;
    for (const dumbbell_action* sign : engine.every<dumbbell_action>())
      if (sign->kind == rest_sign && !sign->dead && sign->x + 48 + 50 >= 430) return input_;
    for (const dumbbell_action* sign : engine.every<dumbbell_action>()) {
      bool arrow = sign->kind >= right_arrow && sign->kind <= up_arrow;
      if (!arrow || !sign->live(*bar) || sign->hook) continue;
      dx_ = sign->kind == right_arrow ? 120 : sign->kind == left_arrow ? -120 : 0;
      dy_ = sign->kind == up_arrow ? -120 : 0;
      input_.fingers[0] = {true, 320, 520};
      step_ = 1;
      break;
    }
    return input_;
  }

 private:
  FrameInput input_{};
  int step_ = 0;
  double dx_ = 0, dy_ = 0;
};

std::unique_ptr<Game> dumbbell_in_play() {
  GameOptions options;
  options.clock = std::make_unique<FrameClock>(20445.5);
  options.declare_assets = shared_assets;
  options.rooms = add_game_rooms;
  options.first_room = "Dumbbell";
  auto game = std::make_unique<Game>(std::move(options));
  FrameInput none{}, got_it{};
  got_it.fingers[0] = {true, 320, 470 + instructions_panel_height / 2 - 10};
  for (int i = 0; i < 20; ++i) game->frame(none);
  game->frame(got_it);
  for (int i = 0; i < 300 && game->engine().exists<countdown>(); ++i) game->frame(none);
  return game;
}

void dumbbell_frame(benchmark::State& bench) {
  auto game = dumbbell_in_play();
  if (!game->engine().exists<dumbbell_bar>()) bench.SkipWithError("no dumbbell room");
  Player player;
  for (int i = 0; i < 90; ++i) game->frame(player.next(game->engine()));
  int restarts = 0;
  for (auto _ : bench) {
    if (game->engine().exists<results>()) {
      bench.PauseTiming();
      game = dumbbell_in_play();
      player = Player();
      restarts += 1;
      bench.ResumeTiming();
    }
    game->frame(player.next(game->engine()));
  }
  bench.counters["restarts"] = restarts;
  if (dumbbell_bar* bar = game->engine().first<dumbbell_bar>()) bench.counters["points"] = bar->reps;
}
BENCHMARK(dumbbell_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
