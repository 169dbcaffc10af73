// The stepper's lesson hand presses and releases each pedal once in turn.
#include "minigames/instructions/instructions.h"
#include "minigames/stepper/stepper.h"
#include "play/motion.h"

namespace quillon {

namespace {

class StepperHand : public HandDemonstration {
 public:
  void start(instructions& o) override {
    o.hand_rate = 4;
    o.handx = 260;
    o.handy = 585;
  }
  void move(instructions& o) override {
    o.handy = 585;
    // moving_ starts false and start() places the hand at 260, so the left pedal is tapped first
    // with no travel.
    if (moving_) {
      if (ease_towards(o.handx, right_side_ ? 390 : 260, 1.5)) {
        step_frame_ = 0;
        moving_ = false;
      }
      // Also taken on arrival, so tapping begins on the following call.
      return;
    }
    if (step_frame_ < 2) {
      arm_tap(o);
    } else {
      right_side_ = !right_side_;
      step_frame_ = 0;
      moving_ = true;
      o.hand_frame = 0;
    }
  }
  void tap(instructions& o) override {
    step_frame_ += 1;
    // The first tap() makes step_frame_ 1 and sets the timer again; the second makes it 2 and does
    // not, so move() changes sides.
    if (step_frame_ < 2) o.alarm[tap_timer] = o.hand_rate;
  }

 private:
  bool right_side_ = false;
  bool moving_ = false;
  int step_frame_ = 0;
};

}  // namespace

std::unique_ptr<HandDemonstration> make_stepper_hand() { return std::make_unique<StepperHand>(); }

}  // namespace quillon
