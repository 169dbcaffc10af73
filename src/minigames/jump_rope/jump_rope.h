#pragma once
// Jump rope: the jumper (`ropes`, the main object) jumps on every new press;
// the rope swings between `miny` and `maxy` and, near the bottom of each
// descent, either counts a cleared jump or hits the jumper, which ends the
// play. The rope speeds up in steps, one tick every 30 frames of play.
#include <memory>

#include "art/play/jump_rope_art.h"
#include "play/play_frame.h"

namespace quillon {

constexpr int jump_frames = rope_jump_frames;  // frames 0 to 13 of the jump animation

class ropes : public MainObject {
 public:
  QUILLON_KIND(ropes)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  // The rope speed after a tick that made `second`, from the current one.
  static int speed_after_tick(int second, int current, bool pro_gear);

  int spd = 15;
  int second = 0;
  bool jump = false;
  int sprindex = 0;
  bool pro_gear_use = false;
  int character = 0;
  int body_state = 0;  // as the stats mat shows it
  bool sfx = true;

 private:
  bool press_starts_jump() const;
};

class rope : public Object {
 public:
  QUILLON_KIND(rope)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  bool going_down = true;
  double miny = 224, maxy = 730;
  int spd = 15;
  bool made_jump = false;
  bool down_swish_played = false, up_swish_played = false;
  bool dead = false;

 private:
  void hit_test(ropes& jumper);
  void play(const char* sound) const;
  bool sfx = true;
  int character = 0;
};

class rope_mat : public Object {
 public:
  QUILLON_KIND(rope_mat)
  void on_create() override;
};

// Where the jumper stands, feet on the mat.
constexpr double jumper_x = 320, jumper_y = 742;
constexpr double rope_front_depth = -7, rope_back_depth = -5, jumper_depth = -6, mat_depth = -3;

void build_jump_rope(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int jump_rope_number = 0;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded jump_rope_grade(int jumps);
Graded jump_rope_get_grade(State& state, SaveStore& save, int score);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_jump_rope_hand();

}  // namespace quillon
