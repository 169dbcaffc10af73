// The demonstration hand of each mini-game's instructions. Each one is a
// small loop of eased moves and taps; the tap timer flips the hand between
// hovering (frame 0) and touching (frame 1) and counts the flips.
#include <cmath>

#include "minigames/instructions/instructions.h"
#include "play/minigame_table.h"
#include "play/motion.h"

namespace quillon {

namespace {

enum BarbellPhase { drag_to_handle, drag_up, drag_down, press_ok };

// Arms only an idle timer, so the moves may call this every frame without putting the next flip
// off.
void arm_tap(instructions& overlay) {
  if (overlay.alarm[tap_timer] < 0) overlay.alarm[tap_timer] = overlay.hand_rate;
}

void flip(instructions& overlay) { overlay.hand_frame = 1 - overlay.hand_frame; }

// Eases towards a target on one side only: there once the value has reached or passed it.
bool ease_up_to(double& value, double target, double divisor) {
  // The comparison comes first so that a value already past the target is left alone rather than
  // eased back.
  return value >= target || ease_towards(value, target, divisor);
}
bool ease_down_to(double& value, double target, double divisor) {
  return value <= target || ease_towards(value, target, divisor);
}

void barbell(instructions& o) {
  switch (o.phase) {
    case drag_to_handle: {
      // Both axes are eased before either result is tested; joined in one condition, the second
      // would not move until the first had arrived.
      bool there_x = ease_up_to(o.handx, 422, 3);
      bool there_y = ease_up_to(o.handy, 575, 3);
      if (there_x && there_y) {
        o.hand_frame = 1;
        o.phase = drag_up;
      }
      break;
    }
    case drag_up:
      o.handy -= 5;
      // From 575, 26 steps of 5 bring the hand to 445, and 26 more bring it back to 575.
      if (o.handy <= 448) o.phase = drag_down;
      break;
    case drag_down:
      o.handy += 5;
      if (o.handy >= 575) {
        o.hand_frame = 0;
        o.phase = press_ok;
      }
      break;
    default: {
      bool there_x = ease_down_to(o.handx, 219, 3);
      bool there_y = ease_down_to(o.handy, 530, 3);
      if (there_x && there_y) {
        o.tapping = true;
        o.hand_rate = 15;
        arm_tap(o);
      }
      if (o.squat_counter >= 3) {
        o.hand_frame = 0;
        o.tapping = false;
        o.squat_counter = 0;
        o.phase = drag_to_handle;
      }
      break;
    }
  }
}

// Moves to one side, taps there, then changes sides. The call to arm_tap gets the tapping started;
// balance_tap keeps the timer going until the tenth flip, five touches in all, so no flip is
// pending when the hand leaves.
void balance(instructions& o) {
  o.hand_rate = 5;
  o.handy = 500;
  if (!o.arrived && ease_towards(o.handx, o.right_side ? 437 : 205, 3)) {
    o.arrived = true;
    o.balance_counter = 0;
  }
  if (!o.arrived) return;
  if (o.balance_counter < 10) {
    arm_tap(o);
  } else {
    o.hand_frame = 0;
    o.right_side = !o.right_side;
    o.arrived = false;
  }
}

// punching_bag_tap does not rearm the timer, so each of the two flips is armed from here. Two
// flips bring the hand back to the frame it came with, so none has to be set before it leaves.
void punching_bag(instructions& o) {
  o.handy = 599;
  if (!o.arrived && ease_towards(o.handx, o.right_side ? 381 : 265, 1.5)) {
    o.arrived = true;
    o.punch_count = 0;
  }
  if (!o.arrived) return;
  if (o.punch_count < 2) {
    arm_tap(o);
  } else {
    o.right_side = !o.right_side;
    o.arrived = false;
  }
}

void stepper(instructions& o) {
  o.handy = 585;
  // The reverse of arrived in the other hands: while moving is set, nothing but the easing runs.
  if (o.moving) {
    if (ease_towards(o.handx, o.right_side ? 390 : 260, 1.5)) {
      o.step_frame = 0;
      o.moving = false;
    }
    return;
  }
  if (o.step_frame < 2) {
    arm_tap(o);
  } else {
    o.right_side = !o.right_side;
    o.step_frame = 0;
    o.moving = true;
    o.hand_frame = 0;
  }
}

// Left, right, up: each swipe starts from the rest point (418, 579).
struct Motion {
  bool vertical;
  double target;
  int frame;
};
constexpr Motion dumbbell_motions[] = {{true, 579, 0},  {false, 350, 1}, {false, 418, 0},
                                       {false, 486, 1}, {false, 418, 0}, {true, 495, 1}};
constexpr int dumbbell_motion_count = sizeof dumbbell_motions / sizeof dumbbell_motions[0];

// The table gives the touch frame along with the target, so this hand needs no tap timer. After
// the up swipe the index wraps from 5 to 0, whose row lowers the hand to 579 without touching.
void dumbbell(instructions& o) {
  const Motion& motion = dumbbell_motions[o.phase % dumbbell_motion_count];
  o.hand_frame = motion.frame;
  if (ease_towards(motion.vertical ? o.handy : o.handx, motion.target, 3))
    o.phase = (o.phase + 1) % dumbbell_motion_count;
}

// start, move and tap are called with no test for null, so a hand with nothing to do there still
// needs a function.
void no_start(instructions&) {}
void no_move(instructions&) {}

// The jump-rope hand only taps, from the moment the overlay is made.
void jump_rope_start(instructions& o) {
  o.handx = o.x + 125;
  o.handy = o.y - 30;
  o.alarm[tap_timer] = 1;
}
// Each tap arms the next, so the tapping goes on until the overlay stops passing taps on.
void jump_rope_tap(instructions& o) { o.alarm[tap_timer] = 13; }

void barbell_tap(instructions& o) {
  o.squat_counter += 1;
  if (o.tapping) o.alarm[tap_timer] = o.hand_rate;
}

void balance_tap(instructions& o) {
  o.balance_counter += 1;
  if (o.balance_counter < 10) o.alarm[tap_timer] = o.hand_rate;
}

void punching_bag_start(instructions& o) { o.hand_rate = 4; }
void punching_bag_tap(instructions& o) { o.punch_count += 1; }

void stepper_start(instructions& o) {
  o.hand_rate = 4;
  o.handx = 260;
  o.handy = 585;
}
void stepper_tap(instructions& o) {
  o.step_frame += 1;
  if (o.step_frame < 2) o.alarm[tap_timer] = o.hand_rate;
}

void dumbbell_tap(instructions&) {}

}  // namespace

const HandDemonstration jump_rope_hand{jump_rope_start, no_move, jump_rope_tap};
const HandDemonstration barbell_hand{no_start, barbell, barbell_tap};
const HandDemonstration balance_hand{no_start, balance, balance_tap};
const HandDemonstration punching_bag_hand{punching_bag_start, punching_bag, punching_bag_tap};
const HandDemonstration stepper_hand{stepper_start, stepper, stepper_tap};
const HandDemonstration dumbbell_hand{no_start, dumbbell, dumbbell_tap};

void instructions_hand_animation(instructions& overlay) {
  if (overlay.row && overlay.row->hand) overlay.row->hand->move(overlay);
}

void instructions_hand_tap(instructions& overlay) {
  // Flipping first means the tap handlers count a flip already done.
  flip(overlay);
  if (overlay.row && overlay.row->hand) overlay.row->hand->tap(overlay);
}

}  // namespace quillon
