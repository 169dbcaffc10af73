#pragma once
// Dumbbell: signs ride a conveyor from left to right. An arrow that reaches
// the live zone near the right end is scored by a swipe in its direction,
// anywhere on the screen; a rest sign is scored by letting it through with
// every finger off the screen. `dumbbell_bar` (the main object) runs the
// conveyor, spawns the signs, steps the speed with the points and ends the
// play 30 frames after the miss limit; each `dumbbell_action` latches a finger
// while it is live and measures the swipe from where it latched it; a touch
// during a live rest sign ends the play at once.
#include <memory>

#include "art/play/dumbbell_art.h"
#include "play/play_frame.h"

namespace quillon {

// The picture frame of a sign is its kind.
enum SignKind { rest_sign = 0, right_arrow = 1, left_arrow = 2, up_arrow = 3, spare_sign = 4 };

class dumbbell_bar : public MainObject {
 public:
  QUILLON_KIND(dumbbell_bar)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  // Finger 0 or 1 as the signs see it: down in the room, and not a press on the pause button.
  bool finger_down(int finger) const;
  // A scored arrow's lift, continuing from the frame already reached.
  void start_lift(DumbbellLift lift);
  int miss_limit() const { return pro_gear_use ? 2 : 1; }

  int spd = 10;
  int spawn_interval = 20;
  int missed = 0;
  bool lose = false;
  bool start_game = false;
  int kindz = 0;
  DumbbellLift lift = DumbbellLift::left;  // the current lift animation; the left lift's frame 0 is the rest pose
  int sprindex = 0;
  bool do_anim = false;
  bool pro_gear_use = false;
  int character = 0;
  int body_state = 0;

 private:
  void apply_speed_step();
  void step_lift();
  void watch_pause_presses();

  int tread_ = 0;  // how far the belt has run, in pixels
  bool on_pause_button_[2] = {false, false};
};

class dumbbell_action : public Object {
 public:
  QUILLON_KIND(dumbbell_action)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;

  bool live(const dumbbell_bar& bar) const;

  int kind = rest_sign;
  bool hook = false;
  int device = 0;
  double ox = 0, oy = 0;
  double dir = 0;
  bool dead = false;
  bool me_set = false;
  int kindz = 0;

 private:
  void latch(const dumbbell_bar& bar);
  void swipe_device(dumbbell_bar& bar);
  void score_arrow(dumbbell_bar& bar);
  void miss_arrow(dumbbell_bar& bar);
  void leave_copy();
};

class dumbbell_die : public Object {
 public:
  QUILLON_KIND(dumbbell_die)
  void on_create() override;
  void on_step() override;
};

// Where things stand in the room.
constexpr double dumbbell_conveyor_y = 855;                         // the signs ride here
constexpr double dumbbell_lifter_x = 320, dumbbell_lifter_y = 742;  // the lifter's feet on the mat
constexpr double dumbbell_live_from = 430;    // a sign is live once x + half its width reaches this
constexpr double dumbbell_rest_stop_x = 523;  // a rest sign waits here, and the marks show here
constexpr double dumbbell_miss_x = 615;       // an arrow not swiped by here is missed
constexpr double dumbbell_miss_counter_x = 8, dumbbell_miss_counter_y = 112;  // its top-left corner
constexpr double dumbbell_sign_depth = -8, dumbbell_fading_depth = -9, dumbbell_bar_depth = -3;

void build_dumbbell(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int dumbbell_number = 5;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded dumbbell_swipe_grade(int swipes);
Graded dumbbell_swipe_get_grade(State& state, SaveStore& save, int score);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_dumbbell_hand();

}  // namespace quillon
