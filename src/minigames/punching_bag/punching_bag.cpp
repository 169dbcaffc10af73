#include "minigames/punching_bag/punching_bag.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/weight.h"
#include "platform/render/trig.h"
#include "play/motion.h"
#include "play/results.h"

namespace quillon {

namespace {

constexpr int decay_timer = 0;
constexpr int queue_clear_timer = 1;
constexpr int queue_clear_frames = 15;

// What one accepted punch is worth, and how long the meter holds after it.
struct PunchRule {
  double punch_value;
  int decay_frames;
};
constexpr PunchRule plain_rule{1.5, 13};
constexpr PunchRule pro_gear_rule{1.8, 14};

constexpr double meter_snap = 0.5;
constexpr double drain_share = 13;  // a thirteenth a frame

constexpr double boxer_depth = -6, bag_depth = -5, pad_depth = -3;

int last_frame(PunchAnimation animation) {
  switch (animation) {
    case PunchAnimation::left:
      return punch_left_frames - 1;
    case PunchAnimation::right:
      return punch_right_frames - 1;
    default:
      return 0;
  }
}

PunchAnimation animation_of(int side) { return side == punch_left ? PunchAnimation::left : PunchAnimation::right; }

void punch_routine(Engine& engine, int side) {
  if (!play_has_started(engine)) return;
  if (punch_play* boxer = engine.first<punch_play>()) boxer->punch_bag(side);
}

}  // namespace

void left_punch_bag(Engine& engine) { punch_routine(engine, punch_left); }
void right_punch_bag(Engine& engine) { punch_routine(engine, punch_right); }

void punch_play::on_create() {
  depth = boxer_depth;
  image_speed = 0;
  character = state().chosen();
  body_state = state().shown_body_state(character);  // as the stats mat shows it
  pro_gear_use = state().pro_gear_use == 1;
}

// The first punch of a play shows at once; later ones wait in the queue. A
// punch on the side that is not due changes nothing, not even the drain.
void punch_play::punch_bag(int side) {
  const PunchRule& rule = pro_gear_use ? pro_gear_rule : plain_rule;
  if (button_to_press == -1) {
    animation = animation_of(side);
    sprindex = 0;
  } else if (button_to_press == side) {
    punch_queue.enqueue(animation_of(side));
    alarm[queue_clear_timer] = queue_clear_frames;
  } else {
    return;
  }
  reps += 1;
  button_to_press = 1 - side;
  total_bar_percent += rule.punch_value;
  can_decrease = false;
  alarm[decay_timer] = rule.decay_frames;
}

void punch_play::on_alarm(int timer) {
  if (timer == decay_timer) can_decrease = true;
  if (timer == queue_clear_timer) punch_queue.clear();
}

void punch_play::on_step() {
  if (bar_percent >= 100) {
    if (!engine().exists<results>()) engine().create<results>(320, 470);
    return;
  }
  show_unqueued_animation();
  take_from_queue();
  show_queued_animation();
  follow_target();
  drain();
}

// The first punch of a play runs outside the queue, and makes no sound.
void punch_play::show_unqueued_animation() {
  if (que_do || animation == PunchAnimation::idle) return;
  if (sprindex < last_frame(animation)) {
    sprindex += 1;
  } else {
    animation = PunchAnimation::idle;
    sprindex = 0;
  }
}

void punch_play::take_from_queue() {
  if (animation != PunchAnimation::idle || que_do) return;
  std::optional<PunchAnimation> next = punch_queue.dequeue();
  if (!next) return;
  animation = *next;
  sprindex = 0;
  que_do = true;
}

void punch_play::show_queued_animation() {
  if (!que_do) return;
  if (sprindex < last_frame(animation)) {
    if (sprindex <= 1 && !play_sound) {
      sound_effect("punch");
      play_sound = true;
    }
    sprindex += 1;
    return;
  }
  play_sound = false;
  animation = PunchAnimation::idle;
  sprindex = 0;
  que_do = false;
}

void punch_play::follow_target() {
  if (bar_percent >= total_bar_percent) return;
  bar_percent += (total_bar_percent - bar_percent) / 2;
  if (std::abs(total_bar_percent - bar_percent) < meter_snap) bar_percent = total_bar_percent;
}

void punch_play::drain() {
  if (!can_decrease || bar_percent <= 0) return;
  total_bar_percent -= total_bar_percent / drain_share;
  bar_percent -= bar_percent / drain_share;
  if (std::abs(bar_percent) < meter_snap) bar_percent = 0;
}

std::string punch_play::picture() const {
  const char* what = animation == PunchAnimation::left    ? boxer_left_name
                     : animation == PunchAnimation::right ? boxer_right_name
                                                          : boxer_idle_name;
  return figure_picture_name(what, character, body_state);
}

void punch_play::on_draw() {
  SpriteId shown = sprite_named(picture());
  if (SpriteId shadow = sprite_named("punch_boxer_shadow"); shadow != no_sprite)
    renderer().draw_sprite(engine().sprites().get(shadow), 0, x, y);
  if (shown != no_sprite) {
    DrawParams size;
    size.xscale = size.yscale = boxer_scale;
    renderer().draw_sprite(engine().sprites().get(shown), animation == PunchAnimation::idle ? 0 : sprindex, x, y, size);
  }
  draw_meter();
}

// The full bar over the empty one, cut from the left at the shown fill.
void punch_play::draw_meter() const {
  SpriteId empty = sprite_named("punch_bar_empty"), full = sprite_named("punch_bar");
  if (empty == no_sprite || full == no_sprite) return;
  const Sprite& back = engine().sprites().get(empty);
  renderer().draw_sprite(back, 0, meter_x, meter_y);
  const Sprite& front = engine().sprites().get(full);
  double shown = std::clamp(bar_percent / 100, 0.0, 1.0) * front.width;
  if (shown <= 0) return;
  renderer().draw_sprite_part(front, 0, 0, 0, shown, front.height, meter_x - front.origin_x, meter_y - front.origin_y);
}

void punch_pad::on_create() {
  depth = pad_depth;
  sprite = sprite_named(side() == punch_left ? "punch_pad_left" : "punch_pad_right");
  image_speed = 0;
}

double punch_pad::top_edge() const {
  double height = sprite == no_sprite ? pad_height : engine().sprites().get(sprite).height;
  return y - height / 2;
}

// A new press inside the room, on this pad's half and not above its top
// edge; the centre line belongs to neither half.
bool punch_pad::counts(int finger) const {
  const Input& input = engine().input();
  if (!input.pressed(finger)) return false;
  double px = input.x(finger), py = input.y(finger);
  if (px < 0 || px > room_width || py > room_height || py < top_edge()) return false;
  double middle = room_width / 2.0;
  return side() == punch_left ? px < middle : px > middle;
}

void punch_pad::on_step() {
  grow_back(image_xscale);
  image_yscale = image_xscale;
  for (int finger = 0; finger < finger_count; ++finger) {
    if (!counts(finger)) continue;
    if (play_has_started(engine())) image_xscale = image_yscale = 0.9;
    if (side() == punch_left)
      left_punch_bag(engine());
    else
      right_punch_bag(engine());
  }
}

// Lit while a press of it would punch: in play, before the first punch or on its turn.
void punch_pad::on_draw() {
  punch_play* boxer = engine().first<punch_play>();
  bool lit = play_has_started(engine()) && boxer && (boxer->button_to_press == -1 || boxer->button_to_press == side());
  if (sprite == no_sprite) return;
  DrawParams size;
  size.xscale = image_xscale;
  size.yscale = image_yscale;
  renderer().draw_sprite(engine().sprites().get(sprite), lit ? 0 : 1, x, y, size);
}

void punching_bag::on_create() {
  depth = bag_depth;
  image_speed = 0;
}

// A landed glove knocks the bag away from the boxer; the chain pulls it back
// and the swing dies out.
void punching_bag::on_step() {
  punch_play* boxer = engine().first<punch_play>();
  if (!boxer) return;
  PunchAnimation mine = side == punch_left ? PunchAnimation::left : PunchAnimation::right;
  int contact = side == punch_left ? punch_left_contact : punch_right_contact;
  bool lands = boxer->animation == mine && boxer->sprindex == contact;
  if (lands && !landed_) swing_speed += side == punch_left ? -1.6 : 1.6;
  landed_ = lands;
  swing_speed = (swing_speed - swing * 0.16) * 0.88;
  swing = std::clamp(swing + swing_speed, -7.0, 7.0);
}

void punching_bag::on_draw() {
  Renderer& r = renderer();
  SpriteBank& bank = engine().sprites();
  // Its shadow on the floor follows the bottom of the bag.
  if (SpriteId shadow = sprite_named("punch_bag_shadow"); shadow != no_sprite)
    r.draw_sprite(bank.get(shadow), 0, std::round(x + bag_bottom * sin_deg(swing)), boxer_y - 4);
  DrawParams turn;
  turn.angle = swing;
  for (const char* part : {"punching_bag_chain", "punching_bag"})
    if (SpriteId picture = sprite_named(part); picture != no_sprite) r.draw_sprite(bank.get(picture), 0, x, y, turn);
}

void build_punching_bag(Engine& engine) {
  engine.create<punch_play>(boxer_x, boxer_y);
  for (int side : {punch_left, punch_right})
    engine.create<punching_bag>(side == punch_left ? left_bag_x : right_bag_x, bag_hook_y)->side = side;
  engine.create<left_punch>(left_pad_x, pad_y);
  engine.create<right_punch>(right_pad_x, pad_y);
}

}  // namespace quillon
