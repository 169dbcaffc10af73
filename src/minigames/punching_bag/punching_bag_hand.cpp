// The punching bag's lesson hand presses one pad, then the other.
#include "minigames/instructions/instructions.h"
#include "minigames/punching_bag/punching_bag.h"
#include "play/motion.h"

namespace quillon {

namespace {

class PunchingBagHand : public HandDemonstration {
 public:
  void start(instructions& o) override { o.hand_rate = 4; }
  void move(instructions& o) override {
    o.handy = 599;
    // Once arrived_ is set the easing is skipped, so the count is zeroed once per visit and not on
    // each later call.
    if (!arrived_ && ease_towards(o.handx, right_side_ ? 381 : 265, 1.5)) {
      arrived_ = true;
      punch_count_ = 0;
    }
    if (!arrived_) return;
    if (punch_count_ < 2) {
      arm_tap(o);
    } else {
      // Two tap() calls bring the count to 2 and finish a pad; the next move() turns the hand from
      // 265 to 381, or back.
      right_side_ = !right_side_;
      arrived_ = false;
    }
  }
  void tap(instructions&) override { punch_count_ += 1; }

 private:
  bool right_side_ = false;
  bool arrived_ = false;
  int punch_count_ = 0;
};

}  // namespace

std::unique_ptr<HandDemonstration> make_punching_bag_hand() { return std::make_unique<PunchingBagHand>(); }

}  // namespace quillon
