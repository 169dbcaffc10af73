#pragma once
// The hub's manager, made with the hub room: it loads the save file into the
// game-state record, starts the title music and the adverts, runs the clocks
// of the energy refill, the daily gift and the power bar, reopens the stats
// panel a play was started from, and takes the coins of a social reward.
#include "core/game.h"

namespace quillon {

class main_screen_manager : public Object {
 public:
  QUILLON_KIND(main_screen_manager)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_alarm(int timer) override;
  void on_async(const AsyncEvent& event) override;

  // The shop starts a power bar through here.
  void start_power_bar_tick() { alarm[power_bar_timer] = 30; }

  // The hub's clocks, each on its own timer; the achievement checker is paced by the last.
  static constexpr int power_bar_timer = 0, refill_timer = 2, daily_timer = 3, achievement_timer = 4;

 private:
  void ads_at_start();
  void return_to_stats_panel();
  void start_music();

  bool can_check_achievement_ = false;
};

// Reads the whole record from the open save file; true when an energy refill was
// running. The hub runs it at each start, with the daily-gift and energy catch-ups at
// the clock's now; a play's loader through rebuild_record_for_play, where nothing
// catches up (the hub's clocks wrote through up to the launch).
enum class CatchUp { run, skip };
bool full_load(Game& game, CatchUp catch_up = CatchUp::run);
// The record as the save file holds it, from nothing: what a play starts from.
void rebuild_record_for_play(Game& game);

}  // namespace quillon
