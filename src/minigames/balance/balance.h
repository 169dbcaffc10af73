#pragma once
// Balance: the balancer (`balancer`, the main object) keeps tipping to one
// side, faster the further it leans, and falls at 50 degrees. A tap on the
// half of the screen opposite the lean pushes it back by 5 to 8 degrees: past
// upright it tips the other way, otherwise the fall is held for a few frames.
// The fall chases a target (`angle_goal`) that only steps 5 degrees a frame
// when the angle has caught up with it, so a change of side waits until the
// target has walked back past the angle. The play clock counts up; the
// longer the character stays up, the better.
#include <memory>

#include "play/play_frame.h"

namespace quillon {

enum class BalancePose { stance, fall_left, fall_right };

class balancer : public MainObject {
 public:
  QUILLON_KIND(balancer)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  double angle = 0;   // degrees, positive leans to the left (drawn counter-clockwise)
  int angle_dir = 1;  // 1 tipping to the left, 0 to the right
  double angle_goal = 0;
  bool can_fall = false;
  double fall_rate = 2;
  int hold_step = 8;
  bool start = false;
  bool dead = false;
  BalancePose pose = BalancePose::stance;
  int sprindex = 0;

 private:
  void update_hold_step();
  bool fall_test();
  void tip_right();
  void tip_left();
  void show_falling(BalancePose falling);
  bool new_tap_where(bool left_half) const;
  void hold_fall();

  bool pro_gear_use = false;
  bool sfx = true;
  int character = 0;
  int body_state = 0;
};

// Where the balancer stands: its shoes on the wobble board.
constexpr double balancer_x = 320, balancer_y = 780;
constexpr double balancer_depth = -6;

void build_balance(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int balance_number = 2;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded balance_grade(PlayTime time);
Graded balance_get_grade(State& state, SaveStore& save, PlayTime time);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_balance_hand();

}  // namespace quillon
