/*
 * Runs a balancing game in which taps on one half of the screen push back a figure tipping towards
 * the other. Once play has started, a short timer sets start; from then on each step refreshes the
 * hold length, tests for a fall and tips the figure by angle_dir, 0 towards negative angles and 1
 * towards positive. A tap either holds the tip for some frames or, past zero, reverses it. A fall
 * sets dead, which ends the stepping, and a last timer brings up the results.
 */
#include "minigames/balance/balance.h"

#include <algorithm>
#include <string>

#include "art/characters/rig.h"
#include "art/play/balance_art.h"
#include "play/results.h"

namespace quillon {

namespace {

constexpr int start_timer = 0;
constexpr int hold_timer = 1;
constexpr int end_timer = 2;

constexpr double fall_angle = 50;

// The hold step by taps so far; pro gear moves each row two taps later and
// makes its holds a frame longer. Below the first row the step stays as it is.
struct HoldStep {
  int from_reps;
  int step;
};
// Highest count first, because the first matching row wins. The step is 8 from 5 taps and 4 from
// 10; with pro gear it is 9 from 7 taps and 5 from 12.
constexpr HoldStep hold_steps[] = {{10, 4}, {5, 8}};

// The tipping rates; the bounds of the two sides are not mirror images.
double right_fall_rate(double angle) {
  if (angle >= -10 && angle <= 0) return 2;
  if (angle >= -20 && angle <= -11) return 4;
  return 7.5;
}

// Exactly 10 already gives 7.5 here, while -10 on the other side still gives 2.
double left_fall_rate(double angle) {
  if (angle >= 0 && angle < 10) return 2;
  if (angle >= 11 && angle < 20) return 4;
  return 7.5;
}

const char* pose_picture(BalancePose pose) {
  switch (pose) {
    case BalancePose::fall_left:
      return "balance_fall_left";
    case BalancePose::fall_right:
      return "balance_fall_right";
    default:
      return "balance_stance";
  }
}

}  // namespace

void balancer::on_create() {
  depth = balancer_depth;
  sprite = sprite_named("balance_board");
  image_speed = 0;
  State& s = state();
  character = s.chosen();
  body_state = static_cast<int>(std::clamp(s.body_state_of(character), 0.0, 5.0));
  pro_gear_use = s.pro_gear_use == 1;
  sfx = s.sfx == 1;
}

void balancer::on_alarm(int timer) {
  switch (timer) {
    case start_timer:
      angle_dir = 1;
      angle_goal += 5;
      can_fall = true;
      start = true;
      break;
    case hold_timer:
      can_fall = true;
      break;
    case end_timer:
      if (!engine().exists<results>()) engine().create<results>(320, 470);
      break;
    default:
      break;
  }
}

void balancer::on_step() {
  if (!play_has_started(engine())) return;
  if (!start) {
    // Armed only while idle; setting it on every step would keep pushing the start back.
    if (alarm[start_timer] < 0) alarm[start_timer] = 5;
    return;
  }
  if (dead) return;
  // Runs before this step's tap is counted, so the tap that brings reps to 10 still holds with the
  // earlier step.
  update_hold_step();
  if (fall_test()) return;
  // When a tap here turns angle_dir to 1, tip_left runs in the same step. That tap isn't counted
  // twice, since tip_left accepts only the other half.
  if (angle_dir == 0 && angle > -fall_angle) tip_right();
  if (angle_dir == 1 && angle < fall_angle) tip_left();
}

void balancer::update_hold_step() {
  int later = pro_gear_use ? 2 : 0, longer = pro_gear_use ? 1 : 0;
  for (const HoldStep& row : hold_steps)
    if (reps >= row.from_reps + later) {
      hold_step = row.step + longer;
      return;
    }
}

bool balancer::fall_test() {
  if (angle > -fall_angle && angle < fall_angle) return false;
  if (sfx) engine().sound().play(character == 0 ? "ouch_female" : "ouch_male");
  alarm[end_timer] = 5;
  dead = true;
  return true;
}

void balancer::tip_right() {
  fall_rate = right_fall_rate(angle);
  // The angle chases a goal that moves on by 5 when reached, at the cost of a step without
  // tipping. After a reversal the goal must first come across: with the goal at 20 and the angle
  // at -2, five steps lower it to -5 before the angle moves.
  if (can_fall) {
    if (angle > angle_goal)
      angle -= fall_rate;
    else
      angle_goal -= 5;
  }
  if (angle <= -30)
    show_falling(BalancePose::fall_right);
  else {
    pose = BalancePose::stance;
    sprindex = angle < -15 ? 0 : 1;
  }
  if (!new_tap_where(true)) return;
  reps += 1;
  angle += engine().random().whole_range(5, 8);
  if (angle > 0) {
    angle_dir = 1;
    can_fall = true;
  } else {
    hold_fall();
  }
}

void balancer::tip_left() {
  fall_rate = left_fall_rate(angle);
  if (can_fall) {
    if (angle < angle_goal)
      angle += fall_rate;
    else
      angle_goal += 5;
  }
  if (angle >= 30)
    show_falling(BalancePose::fall_left);
  else {
    pose = BalancePose::stance;
    sprindex = angle < 15 ? 0 : 1;
  }
  if (!new_tap_where(false)) return;
  reps += 1;
  angle -= engine().random().whole_range(5, 8);
  if (angle < 0) {
    angle_dir = 0;
    can_fall = true;
  } else {
    hold_fall();
  }
}

void balancer::show_falling(BalancePose falling) {
  pose = falling;
  if (sfx && sprindex == 1 && !engine().sound().is_playing("air_whoosh")) engine().sound().play("air_whoosh");
  // Swaps between frames 0 and 1 on each falling step, so the whoosh is tried on every second one.
  sprindex = 1 - sprindex;
}

// An idle hold timer reads -1, so a hold from idle lasts a frame less than the step.
void balancer::hold_fall() {
  can_fall = false;
  // Adding lets a tap during a hold lengthen it: 3 left plus a step of 4 gives 7.
  alarm[hold_timer] += hold_step;
}

// A new press of the primary touch strictly on one half; the centre line and
// the pause button belong to neither.
bool balancer::new_tap_where(bool left_half) const {
  const Input& input = engine().input();
  if (!input.pressed(0)) return false;
  double px = input.x(0), py = input.y(0);
  if (px < 0 || px >= room_width || py < 0 || py >= room_height) return false;
  if (pause* button = engine().first<pause>(); button && button->box().contains(px, py)) return false;
  return left_half ? px < room_width / 2.0 : px > room_width / 2.0;
}

void balancer::on_draw() {
  Renderer& r = renderer();
  r.fill_ellipse(x - 120, y + 22, x + 120, y + 50, black, 0.12);
  if (sprite != no_sprite) r.draw_sprite(engine().sprites().get(sprite), 0, x, y);
  double ankle = balance_ankle_height * balance_scale;
  SpriteId body = sprite_named(figure_picture_name(pose_picture(pose), character, body_state));
  DrawParams planted;
  planted.xscale = planted.yscale = balance_scale;
  DrawParams turned = planted;
  turned.angle = angle;
  // Body and shoes share the ankle point, but only the body takes the angle, so the shoes stay
  // flat on the board.
  if (body != no_sprite) r.draw_sprite(engine().sprites().get(body), sprindex, x, y - ankle, turned);
  SpriteId shoes = sprite_named(figure_picture_name("balance_shoes", character, body_state));
  if (shoes != no_sprite) r.draw_sprite(engine().sprites().get(shoes), 0, x, y - ankle, planted);
}

void build_balance(Engine& engine) { engine.create<balancer>(balancer_x, balancer_y); }

}  // namespace quillon
