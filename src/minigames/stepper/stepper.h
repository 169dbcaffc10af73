#pragma once
// Stepper: the character (`stepper`, the main object) works a stepper
// machine while the player presses the two pedal buttons in turn. Every
// press on the pedal whose turn it is counts a step at once; the picture
// follows through a queue of step-up and step-down animations, at most one
// per press, so after fast pressing it runs behind the count. The play clock
// counts the 11 seconds down and ends the play itself.
//
// The pedals are tested every frame, finger 0 first: the left pedal takes a
// finger that is down on it, new or held, the right pedal only a new press.
// So a finger resting on the left pedal steps again by itself as soon as it
// is the left pedal's turn.
#include <memory>

#include "art/play/stepper_art.h"
#include "platform/runtime/fifo.h"
#include "play/play_frame.h"

namespace quillon {

class stepper : public MainObject {
 public:
  QUILLON_KIND(stepper)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  // The picture shown now: this character at its body state, in the current animation.
  SpriteId shown_picture() const;
  int shown_frame() const;

  int what_button = -1;  // the side whose turn it is, 0 left or 1 right; -1 before the first step
  Fifo<StepAnimation> step_queue;
  bool play_step = false;
  StepAnimation animation = StepAnimation::idle;
  double sprindex = 0;  // the frame of the current animation
  double anim_speed = 0.5;
  int character = 0;
  int body_state = 0;
  bool sfx = true;

 private:
  void advance_animation();
  bool advance_due_ = false;
  SpriteId pictures_[3] = {no_sprite, no_sprite, no_sprite};
};

// One pedal button; `index` is its side, 0 left or 1 right.
class stepper_pedal : public Object {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  int shown_look() const;  // the pedal picture's frame

  int index = 0;

 protected:
  virtual const char* own_picture() const = 0;
  virtual bool takes(int finger) const = 0;
  virtual bool other_pedal_exists() const = 0;
  virtual void click() const = 0;  // the step routine, under this pedal's name for it
  bool lies_on(int finger) const;

 private:
  bool pressed_look_ = false;
};

class left_stepper : public stepper_pedal {
 public:
  QUILLON_KIND(left_stepper)

 protected:
  const char* own_picture() const override { return left_pedal_picture; }
  bool takes(int finger) const override;
  bool other_pedal_exists() const override;
  void click() const override;
};

class right_stepper : public stepper_pedal {
 public:
  QUILLON_KIND(right_stepper)

 protected:
  const char* own_picture() const override { return right_pedal_picture; }
  bool takes(int finger) const override;
  bool other_pedal_exists() const override;
  void click() const override;
};

// The machine the character stands on; the pedals under its feet move with
// the step pictures.
class stepper_machine : public Object {
 public:
  QUILLON_KIND(stepper_machine)
  void on_create() override;
};

// The step routine of a pressed pedal: the left pedal runs it as
// stepper_click, the right one as right_stepper_click.
void stepper_click(const stepper_pedal& pedal);
inline constexpr auto& right_stepper_click = stepper_click;

constexpr double stepper_depth = -6, pedal_depth = -4, machine_depth = -3;

void build_stepper(Engine& engine);

// Its number, the row of the mini-game table it fills (and its grade counters' key).
inline constexpr int stepper_number = 4;

// The grade table alone, and the settlement's routine: the table, then one
// more play in the grade's counter.
Graded stepper_grade(int steps);
Graded stepper_get_grade(State& state, SaveStore& save, int score);

// The hand that acts the controls out over the instructions overlay.
class HandDemonstration;
std::unique_ptr<HandDemonstration> make_stepper_hand();

}  // namespace quillon
