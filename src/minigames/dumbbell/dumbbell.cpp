/*
 * Runs a swipe game in which signs ride a belt past one lifter. The bar's step waits for the play
 * to start, then arms the spawn timer, which creates a sign and re-arms itself at the current
 * interval. Signs hold no link to the bar: each looks it up on its step, moves by its `spd` and
 * writes back `reps` or `missed`, from which the bar derives the next speed or the loss. Too many
 * misses and a touch on a rest sign both end in the results screen, created only if none exists
 * yet.
 */
#include "minigames/dumbbell/dumbbell.h"

#include <algorithm>

#include "platform/runtime/geometry.h"
#include "play/motion.h"
#include "play/results.h"

namespace quillon {

namespace {

constexpr int spawn_timer = 0;
constexpr int end_timer = 1;
constexpr int latch_timer = 0;

constexpr int first_spawn_delay = 5;
constexpr int end_delay = 30;
constexpr int latch_frames = 8;

// Speed steps by points, highest first.
struct SpeedStep {
  int from_reps;
  int spd;
  int spawn_interval;
};
// Speed and interval change together, so the gap between signs widens with the points: 10 pixels
// by 20 frames is 200, 25 by 13 is 325.
constexpr SpeedStep speed_steps[] = {{27, 25, 13}, {22, 21, 13}, {17, 17, 15}, {11, 14, 16}, {5, 12, 18}, {0, 10, 20}};

// The directions each arrow accepts, in degrees, both ends included.
struct Accepted {
  int kind;
  double from, to;
};
// Right straddles the wrap at 0 degrees and so takes two rows: 350 matches the second and 10 the
// first, while a diagonal 45 matches no arrow.
constexpr Accepted accepted_directions[] = {
    {right_arrow, 0, 15}, {right_arrow, 345, 360}, {left_arrow, 165, 195}, {up_arrow, 75, 105}};

// A lift ends once its frame reaches this; the left lift is the rest pose at frame 0.
constexpr int lift_end[3] = {11, 12, 10};

constexpr double half_sign = dumbbell_sign_size / 2;

bool is_arrow(int kind) { return kind == right_arrow || kind == left_arrow || kind == up_arrow; }

bool accepts(int kind, double direction) {
  for (const Accepted& range : accepted_directions)
    if (range.kind == kind && direction >= range.from && direction <= range.to) return true;
  return false;
}

void draw_picture(Engine& engine, SpriteId id, int frame, double x, double y, const DrawParams& params = {}) {
  if (id == no_sprite) return;
  engine.renderer().draw_sprite(engine.sprites().get(id), frame, x, y, params);
}

}  // namespace

void dumbbell_bar::on_create() {
  depth = dumbbell_bar_depth;
  image_speed = 0;
  sprite = sprite_named("dumbbell_conveyor");
  character = state().chosen();
  body_state = state().shown_body_state(character);
  pro_gear_use = state().pro_gear_use == 1;
}

void dumbbell_bar::on_step() {
  if (!play_has_started(engine())) return;
  if (!start_game) {
    start_game = true;
    alarm[spawn_timer] = first_spawn_delay;
  }
  watch_pause_presses();
  if (missed >= miss_limit()) {
    spd = 0;
    lose = true;
    // Armed only when idle, or the countdown would restart on each step and never run out.
    if (alarm[end_timer] < 0) alarm[end_timer] = end_delay;
  } else {
    // Skipped once the play is lost, since it would overwrite the zero speed.
    apply_speed_step();
  }
  step_lift();
  tread_ = (tread_ + spd) % dumbbell_tread_period;
}

void dumbbell_bar::apply_speed_step() {
  // The first match wins, so the descending order matters: 12 points pass over 27, 22 and 17 and
  // take the row from 11, with speed 14 and interval 16.
  for (const SpeedStep& step : speed_steps)
    if (reps >= step.from_reps) {
      spd = step.spd;
      spawn_interval = step.spawn_interval;
      return;
    }
}

void dumbbell_bar::step_lift() {
  if (!do_anim) return;
  sprindex += 2;
  // The frame moves in twos, so an end of 11 is reached at 12, on the sixth step from rest.
  if (sprindex >= lift_end[static_cast<int>(lift)]) {
    lift = DumbbellLift::left;
    sprindex = 0;
    do_anim = false;
  }
}

void dumbbell_bar::start_lift(DumbbellLift next) {
  lift = next;
  do_anim = true;
}

// A press that pauses or resumes the play is not a touch of the play: that
// finger is left out until it is lifted.
void dumbbell_bar::watch_pause_presses() {
  const Input& input = engine().input();
  for (int finger = 0; finger < 2; ++finger)
    if (!input.held(finger)) on_pause_button_[finger] = false;
  pause* button = engine().first<pause>();
  if (button && input.pressed(0) && button->box().contains(input.x(0), input.y(0))) on_pause_button_[0] = true;
}

bool dumbbell_bar::finger_down(int finger) const {
  const Input& input = engine().input();
  if (finger < 0 || finger > 1 || !input.held(finger) || on_pause_button_[finger]) return false;
  double fx = input.x(finger), fy = input.y(finger);
  return fx >= 0 && fx < room_width && fy >= 0 && fy < room_height;
}

void dumbbell_bar::on_alarm(int timer) {
  if (timer == spawn_timer) {
    kindz = 1 - kindz;
    auto* sign = engine().create<dumbbell_action>(-dumbbell_sign_size, dumbbell_conveyor_y);
    sign->kind = engine().random().whole(4);
    // Takes the bar's value from before the flip, so successive signs carry 0, 1, 0 and so on;
    // score_arrow picks the groan by it.
    sign->kindz = 1 - kindz;
    sign->image_index = sign->kind;
    alarm[spawn_timer] = spawn_interval;
  } else if (timer == end_timer && !engine().exists<results>()) {
    engine().create<results>(320, 470);
  }
}

void dumbbell_bar::on_draw() {
  Engine& e = engine();
  Renderer& r = renderer();
  draw_picture(e, sprite_named("dumbbell_mat"), character, dumbbell_lifter_x, dumbbell_lifter_y);
  r.fill_ellipse(dumbbell_lifter_x - 120, dumbbell_lifter_y - 16, dumbbell_lifter_x + 120, dumbbell_lifter_y + 14,
                 black, 0.16);
  std::string lifter = figure_picture_name(dumbbell_lift_names[static_cast<int>(lift)], character, body_state);
  DrawParams size;
  size.xscale = size.yscale = dumbbell_lifter_scale;
  draw_picture(e, sprite_named(lifter), std::min(sprindex / 2, dumbbell_lift_pictures - 1), dumbbell_lifter_x,
               dumbbell_lifter_y, size);
  int phase = tread_ * dumbbell_tread_phases / dumbbell_tread_period;
  draw_picture(e, sprite, phase, x, y);
  SpriteId counter = sprite_named(pro_gear_use ? "dumbbell_misses_two" : "dumbbell_misses_one");
  draw_picture(e, counter, std::min(missed, miss_limit()), dumbbell_miss_counter_x, dumbbell_miss_counter_y);
}

void dumbbell_action::on_create() {
  depth = dumbbell_sign_depth;
  sprite = sprite_named("dumbbell_signs");
  image_speed = 0;
}

bool dumbbell_action::live(const dumbbell_bar& bar) const {
  return x + half_sign >= dumbbell_live_from && !dead && !me_set && !bar.lose;
}

void dumbbell_action::on_step() {
  dumbbell_bar* bar = engine().first<dumbbell_bar>();
  if (!bar) return;
  if (dead) {
    // A rest sign let through counts the frame after it stopped.
    bar->reps += 1;
    leave_copy();
    destroy();
    return;
  }
  x += bar->spd;
  if (kind == rest_sign && x >= dumbbell_rest_stop_x) {
    x = dumbbell_rest_stop_x;
    // Returning here keeps this step from latching a finger; the point follows on the next one.
    dead = true;
    return;
  }
  // Tested before the latch and the swipe: me_set then blocks both, so an arrow crossing the miss
  // line cannot be scored on the same step.
  if (is_arrow(kind) && !me_set && x >= dumbbell_miss_x) miss_arrow(*bar);
  if (!hook && live(*bar)) latch(*bar);
  if (hook && !me_set) swipe_device(*bar);
  // A scored arrow has already destroyed itself in swipe_device, so nothing more may be done with
  // it.
  if (destroyed()) return;
  if (x - half_sign > room_width) destroy();  // slid out of sight
}

void dumbbell_action::latch(const dumbbell_bar& bar) {
  for (int finger = 0; finger < 2; ++finger) {
    if (!bar.finger_down(finger)) continue;
    hook = true;
    device = finger;
    ox = engine().input().x(finger);
    oy = engine().input().y(finger);
    alarm[latch_timer] = latch_frames;
    return;
  }
}

void dumbbell_action::on_alarm(int timer) {
  // After eight frames without a score the hook opens, and a finger still down is latched again
  // from where it is now, so a swipe is measured over a short stretch.
  if (timer == latch_timer) hook = false;
}

void dumbbell_action::swipe_device(dumbbell_bar& bar) {
  const Input& input = engine().input();
  if (!input.held(device)) return;  // a lifted finger stays where it was
  if (kind == rest_sign) {
    if (!engine().exists<results>()) engine().create<results>(320, 470);
    return;
  }
  dir = point_direction(ox, oy, input.x(device), input.y(device));
  if (accepts(kind, dir)) score_arrow(bar);
}

void dumbbell_action::score_arrow(dumbbell_bar& bar) {
  engine().create<miss>(dumbbell_rest_stop_x, y - 10)->show_perfect();
  dead = true;
  bar.start_lift(kind == right_arrow  ? DumbbellLift::right
                 : kind == left_arrow ? DumbbellLift::left
                                      : DumbbellLift::up);
  bar.reps += 1;
  sound_effect("dumbbell");
  // reps includes rest signs let through, so the groan follows even totals, not every second lift.
  if (bar.reps % 2 == 0) {
    bool female = bar.character == 0;
    if (kindz == 0)
      sound_effect(female ? "groan1_female" : "groan1_male");
    else
      sound_effect(female ? "groan2_female" : "groan2_male");
  }
  leave_copy();
  destroy();
}

void dumbbell_action::miss_arrow(dumbbell_bar& bar) {
  engine().create<miss>(dumbbell_rest_stop_x, y - 10);
  bar.missed += 1;
  // The arrow keeps its place past the line, and this flag stops it from being counted again on
  // each later step.
  me_set = true;
}

void dumbbell_action::leave_copy() {
  auto* copy = engine().create<dumbbell_die>(x, y);
  copy->sprite = sprite;
  copy->image_index = image_index;
}

void dumbbell_die::on_create() {
  depth = dumbbell_fading_depth;
  image_speed = 0;
}

void dumbbell_die::on_step() {
  image_xscale += 0.05;
  image_yscale = image_xscale;
  // From full opacity the copy fades out in about ten steps, its scale growing by 0.5 meanwhile.
  image_alpha -= 0.1;
  if (at_most(image_alpha, 0)) destroy();
}

void build_dumbbell(Engine& engine) { engine.create<dumbbell_bar>(320, dumbbell_conveyor_y); }

}  // namespace quillon
