// The barbell's lesson hand drags the handle down and up its track, then
// taps OK three times, and again.
#include "minigames/barbell/barbell.h"
#include "minigames/instructions/instructions.h"
#include "play/motion.h"

namespace quillon {

namespace {

// Eases towards a target on one side only: there once the value has reached or passed it.
bool ease_up_to(double& value, double target, double divisor) {
  return value >= target || ease_towards(value, target, divisor);
}
bool ease_down_to(double& value, double target, double divisor) {
  return value <= target || ease_towards(value, target, divisor);
}

class BarbellHand : public HandDemonstration {
 public:
  void move(instructions& o) override {
    switch (phase_) {
      case drag_to_handle: {
        bool there_x = ease_up_to(o.handx, 422, 3);
        bool there_y = ease_up_to(o.handy, 575, 3);
        if (there_x && there_y) {
          o.hand_frame = 1;
          phase_ = drag_up;
        }
        break;
      }
      case drag_up:
        o.handy -= 5;
        if (o.handy <= 448) phase_ = drag_down;
        break;
      case drag_down:
        o.handy += 5;
        if (o.handy >= 575) {
          o.hand_frame = 0;
          phase_ = press_ok;
        }
        break;
      default: {
        bool there_x = ease_down_to(o.handx, 219, 3);
        bool there_y = ease_down_to(o.handy, 530, 3);
        if (there_x && there_y) {
          tapping_ = true;
          o.hand_rate = 15;
          arm_tap(o);
        }
        if (squat_counter_ >= 3) {
          o.hand_frame = 0;
          tapping_ = false;
          squat_counter_ = 0;
          phase_ = drag_to_handle;
        }
        break;
      }
    }
  }
  // A timer already re-armed when the tapping stops still fires once more and counts.
  void tap(instructions& o) override {
    squat_counter_ += 1;
    if (tapping_) o.alarm[tap_timer] = o.hand_rate;
  }

 private:
  enum Phase { drag_to_handle, drag_up, drag_down, press_ok };
  Phase phase_ = drag_to_handle;
  bool tapping_ = false;
  int squat_counter_ = 0;
};

}  // namespace

std::unique_ptr<HandDemonstration> make_barbell_hand() { return std::make_unique<BarbellHand>(); }

}  // namespace quillon
