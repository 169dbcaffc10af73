#pragma once
// The results screen that ends every play. At its creation it settles the
// play, then freezes the room behind a snapshot of the last play frame and
// deactivates everything else. It animates the grade-bar fill, the coins,
// the pounds and the grade stamp, one of them per frame, and keeps its own
// copies of the hub's clocks (energy refill, power bar, daily gift) running.
#include "core/game.h"
#include "core/popup_motion.h"
#include "play/settlement.h"

namespace quillon {

// The panel and its buttons pop in: up by 0.2 to 1.2, then down by 0.1 to 1,
// the fall starting in the frame that reaches the peak. They never close.
constexpr PopupShape results_pop_in{.peak = 1.2, .grow_by = 0.2, .settles_on_peak_frame = true, .settle_by = 0.1};

class results : public Object {
 public:
  QUILLON_KIND(results)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  bool stamp_landed() const { return grade_scale <= 1; }
  bool counting_done() const;
  // The buttons' presses.
  void go_home();
  void restart();

  int my_room_index = 0;
  Settlement play;
  // The play's place on the world board once the board has answered ("#12 on the world board"), else empty.
  std::string board_line() const;
  uint64_t board_ticket = 0;
  bool opening = true;
  PopupMotion motion{results_pop_in};
  double result = 1;
  double dscale = 0;
  int added_coins = 0;
  double n_weight_lost = 0;
  double grade_scale = 20;
  SpriteId spr_surf = no_sprite;
  double temp_daily_hours = 0, temp_daily_minutes = 0, temp_daily_seconds = 0;
  double temp_energy = 0, temp_power_bar_use = 0;

 private:
  void keep_refill_running();
  void pop_in();
  void count_one_step();
  void daily_tick_of_copy();
  void spend_restart();
  void draw_bar() const;
  void draw_counts() const;
  void draw_measure() const;

  int fill_steps_ = 0;
  bool snapshot_dropped_ = false;
};

// What the results screen's two buttons share: they pop in as the panel
// does, grow back after a press, and look dimmed while they take none.
class ResultsButton : public Object {
 public:
  void on_step() override;
  virtual bool accepts_press() const = 0;

  bool opening = true;
  PopupMotion motion{results_pop_in};
};

class home_button : public ResultsButton {
 public:
  QUILLON_KIND(home_button)
  void on_create() override;
  void on_press() override;
  bool accepts_press() const override;
};

class restart_button : public ResultsButton {
 public:
  QUILLON_KIND(restart_button)
  void on_create() override;
  void on_press() override;
  bool accepts_press() const override;
  void on_alarm(int timer) override;
};

constexpr double results_depth = -3000;

// Asks the workshop for the results' text, which their first frame would otherwise make on the spot.
void make_results_text_soon(Engine& engine);

}  // namespace quillon
