#pragma once
// Punching bag: the boxer (`punch_play`, the main object) punches left and
// right in turn, one punch for each new press on the matching pad. Every
// accepted punch raises the meter's target; the shown fill follows it by
// halves, and after a short pause both drain by a thirteenth a frame. The
// play ends the frame after the shown fill is full, and the clock's time is
// the score.
//
// The first punch of a play is shown at once and silently; every later one
// waits in the punch queue and sounds when its animation starts. The queue
// is emptied 15 frames after the last queued punch, so the picture never
// lags far behind the fingers.
#include <memory>
#include <string>

#include "art/play/punching_bag_art.h"
#include "platform/runtime/fifo.h"
#include "play/play_frame.h"

namespace quillon {

enum class PunchAnimation { idle, left, right };
constexpr int punch_left = 0, punch_right = 1;

class punch_play : public MainObject {
 public:
  QUILLON_KIND(punch_play)
  void on_create() override;
  void on_step() override;
  void on_alarm(int timer) override;
  void on_draw() override;

  // A punch on side 0 (left) or 1 (right): the punch routines of the pads.
  void punch_bag(int side);
  // The picture drawn now: this character, at its body state, in this animation.
  std::string picture() const;

  int button_to_press = -1;  // the side that must punch next; -1 before the first punch
  double total_bar_percent = 0;
  double bar_percent = 0;
  bool can_decrease = false;
  Fifo<PunchAnimation> punch_queue;
  bool que_do = false;
  bool play_sound = false;
  PunchAnimation animation = PunchAnimation::idle;
  int sprindex = 0;
  bool pro_gear_use = false;
  int character = 0;
  int body_state = 0;

 private:
  void show_unqueued_animation();
  void take_from_queue();
  void show_queued_animation();
  void follow_target();
  void drain();
  void draw_meter() const;
};

void left_punch_bag(Engine& engine);
void right_punch_bag(Engine& engine);

// A pad counts new presses of fingers 0 and 1 on its half of the room, from
// its top edge down; its picture bounces when a press of it counts.
class punch_pad : public Object {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  double top_edge() const;

 protected:
  virtual int side() const = 0;

 private:
  bool counts(int finger) const;
};

class left_punch : public punch_pad {
 public:
  QUILLON_KIND(left_punch)

 protected:
  int side() const override { return punch_left; }
};

class right_punch : public punch_pad {
 public:
  QUILLON_KIND(right_punch)

 protected:
  int side() const override { return punch_right; }
};

// One of the two bags beside the boxer, hit by the punches of its side: it
// swings from its chain when a glove lands.
class punching_bag : public Object {
 public:
  QUILLON_KIND(punching_bag)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int side = punch_left;
  double swing = 0;  // degrees, counter-clockwise on screen
  double swing_speed = 0;

 private:
  bool landed_ = false;
};

void build_punching_bag(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int punching_bag_number = 3;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded punching_bag_grade(PlayTime time);
Graded punching_bag_get_grade(State& state, SaveStore& save, PlayTime time);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_punching_bag_hand();

}  // namespace quillon
