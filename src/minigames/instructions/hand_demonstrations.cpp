// What every demonstration hand shares: the tap timer flips the hand between
// hovering (frame 0) and touching (frame 1); each game's own moves and counts
// are its folder's.
#include "minigames/instructions/instructions.h"

namespace quillon {

void HandDemonstration::arm_tap(instructions& overlay) {
  if (overlay.alarm[tap_timer] < 0) overlay.alarm[tap_timer] = overlay.hand_rate;
}

void instructions_hand_animation(instructions& overlay) {
  if (overlay.hand) overlay.hand->move(overlay);
}

void instructions_hand_tap(instructions& overlay) {
  overlay.hand_frame = 1 - overlay.hand_frame;
  if (overlay.hand) overlay.hand->tap(overlay);
}

}  // namespace quillon
