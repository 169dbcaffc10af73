// The dumbbell's lesson hand swipes left, right and up, each from the rest
// point (418, 579) and back.
#include "minigames/dumbbell/dumbbell.h"
#include "minigames/instructions/instructions.h"
#include "play/motion.h"

namespace quillon {

namespace {

struct Motion {
  bool vertical;
  double target;
  int frame;
};
constexpr Motion motions[] = {{true, 579, 0},  {false, 350, 1}, {false, 418, 0},
                              {false, 486, 1}, {false, 418, 0}, {true, 495, 1}};
constexpr int motion_count = sizeof motions / sizeof motions[0];

class DumbbellHand : public HandDemonstration {
 public:
  void move(instructions& o) override {
    const Motion& motion = motions[phase_];
    o.hand_frame = motion.frame;
    if (ease_towards(motion.vertical ? o.handy : o.handx, motion.target, 3)) phase_ = (phase_ + 1) % motion_count;
  }

 private:
  int phase_ = 0;
};

}  // namespace

std::unique_ptr<HandDemonstration> make_dumbbell_hand() { return std::make_unique<DumbbellHand>(); }

}  // namespace quillon
