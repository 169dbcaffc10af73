// The balance's lesson hand taps five times on one side, then on the other.
#include "minigames/balance/balance.h"
#include "minigames/instructions/instructions.h"
#include "play/motion.h"

namespace quillon {

namespace {

class BalanceHand : public HandDemonstration {
 public:
  void move(instructions& o) override {
    o.hand_rate = 5;
    o.handy = 500;
    if (!arrived_ && ease_towards(o.handx, right_side_ ? 437 : 205, 3)) {
      arrived_ = true;
      balance_counter_ = 0;
    }
    if (!arrived_) return;
    // Each run of the timer flips the hand between hovering and touching, so ten counts make five
    // taps and end on the hovering frame.
    if (balance_counter_ < 10) {
      arm_tap(o);
    } else {
      o.hand_frame = 0;
      right_side_ = !right_side_;
      arrived_ = false;
    }
  }
  void tap(instructions& o) override {
    balance_counter_ += 1;
    // The tenth flip leaves the timer unarmed, so no flip is pending while the hand glides to the
    // other side; move() zeroes the count on arrival and arms it afresh.
    if (balance_counter_ < 10) o.alarm[tap_timer] = o.hand_rate;
  }

 private:
  bool right_side_ = false;
  bool arrived_ = false;
  int balance_counter_ = 0;
};

}  // namespace

std::unique_ptr<HandDemonstration> make_balance_hand() { return std::make_unique<BalanceHand>(); }

}  // namespace quillon
