// The jump rope's lesson hand only taps beside the rope, from the moment the
// overlay is made.
#include "minigames/instructions/instructions.h"
#include "minigames/jump_rope/jump_rope.h"

namespace quillon {

namespace {

class JumpRopeHand : public HandDemonstration {
 public:
  void start(instructions& o) override {
    o.handx = o.x + 125;
    o.handy = o.y - 30;
    o.alarm[tap_timer] = 1;
  }
  void tap(instructions& o) override { o.alarm[tap_timer] = 13; }
};

}  // namespace

std::unique_ptr<HandDemonstration> make_jump_rope_hand() { return std::make_unique<JumpRopeHand>(); }

}  // namespace quillon
