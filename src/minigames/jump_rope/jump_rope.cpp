/*
 * Runs the jump rope play as two objects that meet once a frame: the jumper turns presses into a
 * frame-by-frame jump and owns the speed and the count, and the rope moves its own height, copies
 * the jumper's speed and judges the jumper's frame near the floor. Both wait for the play to
 * start. A missed jump freezes the rope and opens the results a few frames later. Building the
 * game creates the jumper, which lays its own mat, and then the rope.
 */
#include "minigames/jump_rope/jump_rope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/trig.h"
#include "play/results.h"

namespace quillon {

namespace {

constexpr int tick_timer = 0;
// Both timers are 0 without clashing, since one belongs to the jumper's alarms and the other to
// the rope's.
constexpr int end_timer = 0;

// Speed steps by ticks of play (pro gear shifts each step one tick later).
struct SpeedStep {
  int from_second;
  int speed;
};
constexpr SpeedStep speed_steps[] = {{31, 65}, {25, 60}, {20, 50}, {15, 40}, {10, 30}, {5, 20}};

}  // namespace

// The steps run from the highest down, so the first one reached wins and the table must keep that
// order. At tick 10 plain gear gets 30, while pro gear looks up 9 and gets 20.
int ropes::speed_after_tick(int second, int current, bool pro_gear) {
  int shifted = second - (pro_gear ? 1 : 0);
  for (const SpeedStep& step : speed_steps)
    if (shifted >= step.from_second) return step.speed;
  return current;
}

void ropes::on_create() {
  depth = jumper_depth;
  image_speed = 0;
  character = state().chosen();
  body_state = state().shown_body_state(character);
  pro_gear_use = state().pro_gear_use == 1;
  sfx = state().sfx == 1;
  // Only on_step rearms this alarm, and only once play has started, so waiting longer before the
  // start adds no further ticks.
  alarm[tick_timer] = 60;
  engine().create<rope_mat>(x, y);
}

void ropes::on_alarm(int timer) {
  if (timer != tick_timer) return;
  second += 1;
  spd = speed_after_tick(second, spd, pro_gear_use);
}

// A press on the pause button pauses or resumes; it is not a jump.
bool ropes::press_starts_jump() const {
  const Input& input = engine().input();
  if (!input.pressed(0)) return false;
  if (pause* button = engine().first<pause>()) return !button->box().contains(input.x(0), input.y(0));
  return true;
}

void ropes::on_step() {
  if (!play_has_started(engine())) return;
  if (alarm[tick_timer] < 0) alarm[tick_timer] = 30;
  if (!jump && press_starts_jump()) {
    // The new jump falls through to the advance below, so the step of the press already ends on
    // frame 1. Presses during a jump are dropped, not kept for later.
    sprindex = 0;
    jump = true;
  }
  if (!jump) return;
  if (sprindex == jump_frames - 1) {
    sprindex = 0;
    jump = false;
  } else {
    sprindex += 1;
  }
}

void ropes::on_draw() {
  SpriteId picture =
      sprite_named(figure_picture_name(jump ? rope_jump_picture : rope_stand_picture, character, body_state));
  if (picture == no_sprite) return;
  DrawParams size;
  size.xscale = size.yscale = rope_jump_scale;
  double lift = jump ? rope_jump_lift(sprindex) : 0;
  renderer().draw_sprite(engine().sprites().get(picture), jump ? sprindex : 0, x, y - lift, size);
}

void rope::on_create() {
  depth = rope_front_depth;
  sfx = state().sfx == 1;
  character = state().chosen();
}

void rope::play(const char* sound) const {
  if (sfx) engine().sound().play(sound);
}

void rope::on_step() {
  if (dead || !play_has_started(engine())) return;
  ropes* jumper = engine().first<ropes>();
  if (jumper) spd = jumper->spd;
  if (going_down) {
    if (!down_swish_played) {
      play("rope_down");
      down_swish_played = true;
    }
    // The test comes before the move, so it judges the height the rope reached in the last step;
    // on a hit the rope stays there.
    if (jumper) hit_test(*jumper);
    if (dead) return;
    if (y < maxy) {
      y += spd;
    } else {
      going_down = false;
      down_swish_played = up_swish_played = false;
    }
    return;
  }
  if (y > miny) {
    if (!up_swish_played) {
      play("rope_up");
      up_swish_played = true;
    }
    y -= spd;
  } else {
    down_swish_played = up_swish_played = made_jump = false;
    depth = rope_front_depth;
    going_down = true;
  }
}

// Faster ropes get a wider band and a longer window of good jump frames.
void rope::hit_test(ropes& jumper) {
  bool fast = spd > 30;
  double band = fast ? 30 : 15;
  // At speed 15 the rope passes 719 and 734 on its way down, both within 15 of 730, so one descent
  // is tested twice.
  if (std::abs(y - maxy) > band) return;
  int first_good = fast ? 3 : 4;
  bool good_jump = jumper.jump && jumper.sprindex >= first_good && jumper.sprindex <= 8;
  if (good_jump) {
    // Keeps a second good frame of the same descent from counting again; the flag clears at the
    // top.
    if (made_jump) return;
    jumper.reps += 1;
    engine().create<good>(316, 771);
    depth = rope_back_depth;
    made_jump = true;
    return;
  }
  if (engine().exists<results>()) return;
  play(character == 0 ? "ouch_female" : "ouch_male");
  dead = true;
  alarm[end_timer] = 5;
}

void rope::on_alarm(int timer) {
  if (timer == end_timer && !engine().exists<results>()) engine().create<results>(320, 470);
}

// The rope hangs from both grips and its lowest (or highest) point is at y:
// half an ellipse, so at the grips' height it is seen edge on.
void rope::on_draw() {
  ropes* jumper = engine().first<ropes>();
  double jx = jumper ? jumper->x : jumper_x, jy = jumper ? jumper->y : jumper_y;
  RopeEnds ends =
      rope_jump_ends(character, jumper ? jumper->body_state : 0, jumper && jumper->jump ? jumper->sprindex : -1);
  double mid = jx + (ends.left_x + ends.right_x) / 2, half = (ends.right_x - ends.left_x) / 2;
  constexpr int segments = 28;
  double px[segments + 1], py[segments + 1];
  for (int i = 0; i <= segments; ++i) {
    double angle = 180.0 - 180.0 * i / segments;
    double across = (1 - cos_deg(angle)) / 2;
    double end_y = jy + ends.left_y + (ends.right_y - ends.left_y) * across;
    px[i] = mid + half * cos_deg(angle);
    // The sine is 1 at the middle point, 90 degrees, which puts it exactly at y, and 0 at both
    // ends, which therefore do not move with the swing.
    py[i] = end_y + (y - end_y) * sin_deg(angle);
  }
  struct Pass {
    double width, lift;
    Rgba color;
  };
  const Pass passes[3] = {{13, 0, rgb(0x3B2418)}, {7, 0, rgb(0xFF5A5A)}, {2.5, 1.5, rgb(0xFFB0A8)}};
  Renderer& r = renderer();
  // Each pass covers the whole rope before the next, narrower one, so the dark stroke remains as
  // an outline. The discs round the joints between segments.
  for (const Pass& pass : passes) {
    for (int i = 0; i < segments; ++i) {
      r.draw_line(px[i], py[i] - pass.lift, px[i + 1], py[i + 1] - pass.lift, pass.width, pass.color);
      double h = pass.width / 2;
      r.fill_ellipse(px[i + 1] - h, py[i + 1] - pass.lift - h, px[i + 1] + h, py[i + 1] - pass.lift + h, pass.color);
    }
  }
}

void rope_mat::on_create() {
  depth = mat_depth;
  sprite = sprite_named("rope_mat");
  image_speed = 0;
  image_index = state().chosen();
}

void build_jump_rope(Engine& engine) {
  engine.create<ropes>(jumper_x, jumper_y);
  engine.create<rope>(jumper_x, 224);
}

}  // namespace quillon
