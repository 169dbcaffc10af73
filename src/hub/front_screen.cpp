#include "hub/front_screen.h"

#include "core/start_up.h"

namespace quillon {

void open_stats_panel(Game& game, int character) {
  State& s = game.state();
  s.chosen_char = character;
  game.save().open();
  game.save().write("scroll", "char", character);
  game.save().close();
  if (play_button* button = game.engine().first<play_button>()) button->scroll = 1;
}

void play_button::on_alarm(int timer) {
  if (timer == 0 && scroll == 0) open_stats_panel(game(), 0);
}

void idle_man::on_alarm(int timer) {
  if (timer == 0) open_stats_panel(game(), 1);
}

void idle_man2::on_alarm(int timer) {
  if (timer == 0) open_stats_panel(game(), 2);
}

void build_main_room(Engine& engine) {
  engine.create<play_button>(320, 600);
  engine.create<idle_man>(320, 400);
  engine.create<idle_man2>(480, 400);
  engine.create<main_screen_manager>(0, 0);
}

}  // namespace quillon
