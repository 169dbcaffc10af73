#pragma once
// The front screen of the hub: the three characters, who can be picked once owned.
#include "core/game.h"

namespace quillon {

// Opens the stats panel of a character: stores it as chosen and starts the slide.
void open_stats_panel(Game& game, int character);

class play_button : public Object {
 public:
  QUILLON_KIND(play_button)
  void on_alarm(int timer) override;
  double scroll = 0;
  double scroll_back = 0;
};

class idle_man : public Object {
 public:
  QUILLON_KIND(idle_man)
  void on_alarm(int timer) override;
};

class idle_man2 : public Object {
 public:
  QUILLON_KIND(idle_man2)
  void on_alarm(int timer) override;
};

// The objects of the hub room, in the order the room makes them.
void build_main_room(Engine& engine);

}  // namespace quillon
