#include "minigames/stepper/stepper.h"

#include <cmath>

#include "art/characters/rig.h"
#include "core/weight.h"

namespace quillon {

namespace {

constexpr double step_speed = 2, idle_speed = 0.5;

// Until the play begins the pedals do not answer, and look it.
constexpr Rgba waiting_tint{190, 190, 190, 255};
constexpr double faded_pedal_alpha = 0.75;
constexpr int pressed_frame = 1, turn_frame = 2;

}  // namespace

void stepper::on_create() {
  depth = stepper_depth;
  image_speed = 0;
  character = state().chosen();
  body_state = state().shown_body_state(character);
  sfx = state().sfx == 1;
  for (StepAnimation a : {StepAnimation::idle, StepAnimation::step_up, StepAnimation::step_down})
    pictures_[int(a)] = sprite_named(figure_picture_name(step_animation_name(a), character, body_state));
  engine().create<stepper_machine>(x, y);
}

SpriteId stepper::shown_picture() const { return pictures_[int(animation)]; }

// A step-up climbs to frame 9 and waits there for its step-down; a step-down
// settles back to standing. Whatever waits in the queue starts when the
// character stands or waits at the top of a step.
void stepper::on_step() {
  if (!play_has_started(engine())) return;
  if (advance_due_) advance_animation();
  switch (animation) {
    case StepAnimation::idle:
      anim_speed = idle_speed;
      break;
    case StepAnimation::step_up:
      if (sprindex < stepper_top_frame) {
        if (sfx && !play_step) {
          engine().sound().play("step");
          play_step = true;
        }
        anim_speed = step_speed;
      } else {
        sprindex = stepper_top_frame;
        anim_speed = 0;
      }
      break;
    case StepAnimation::step_down:
      play_step = false;
      if (sprindex >= stepper_top_frame) {
        sprindex = stepper_top_frame;
        animation = StepAnimation::idle;
        anim_speed = 0;
      }
      break;
  }
  bool waiting_at_top = animation == StepAnimation::step_up && anim_speed == 0;
  if (!step_queue.empty() && (waiting_at_top || animation == StepAnimation::idle)) {
    animation = *step_queue.dequeue();
    sprindex = 0;
    anim_speed = step_speed;
  }
  advance_due_ = true;
}

namespace {

double wrapped(double frame) {
  return frame >= stepper_frames ? frame - stepper_frames * std::floor(frame / stepper_frames) : frame;
}

}  // namespace

// The frame moves on by the animation speed after every object of the frame
// has stepped (a pedal may have changed the animation), as the engine moves
// a sprite's frame: the move is made at the start of the next step and the
// drawing shows it already.
void stepper::advance_animation() {
  sprindex = wrapped(sprindex + anim_speed);
  advance_due_ = false;
}

int stepper::shown_frame() const { return int(std::floor(advance_due_ ? wrapped(sprindex + anim_speed) : sprindex)); }

void stepper::on_draw() {
  SpriteId picture = shown_picture();
  if (picture == no_sprite) return;
  DrawParams size;
  size.xscale = size.yscale = stepper_scale;
  renderer().draw_sprite(engine().sprites().get(picture), shown_frame(), x, y, size);
}

void stepper_click(const stepper_pedal& pedal) {
  Engine& engine = pedal.engine();
  stepper* character = engine.first<stepper>();
  if (!character || !play_has_started(engine)) return;
  int side = pedal.index;
  if (character->what_button == -1) {
    // The first step shows at once, from whatever frame the character was at.
    character->animation = StepAnimation::step_up;
    character->anim_speed = step_speed;
  } else if (character->what_button == side) {
    if (character->animation == StepAnimation::step_up)
      character->step_queue.enqueue(StepAnimation::step_down);
    else if (character->animation == StepAnimation::idle)
      character->step_queue.enqueue(StepAnimation::step_up);
  } else {
    return;
  }
  character->reps += 1;
  character->what_button = 1 - side;
}

void stepper_pedal::on_create() {
  depth = pedal_depth;
  sprite = sprite_named(own_picture());
  index = sprite == sprite_named(right_pedal_picture) ? 1 : 0;
  image_speed = 0;
}

Box stepper_pedal::box() const {
  return {x - pedal_width / 2, y - pedal_height / 2, x + pedal_width / 2, y + pedal_height / 2};
}

bool stepper_pedal::lies_on(int finger) const {
  const Input& input = engine().input();
  return box().contains(input.x(finger), input.y(finger));
}

void stepper_pedal::on_step() {
  pressed_look_ = false;
  for (int finger = 0; finger < finger_count; ++finger) {
    if (engine().input().held(finger) && lies_on(finger)) pressed_look_ = true;
    if (takes(finger)) click();
  }
}

void stepper_pedal::on_draw() {
  if (sprite == no_sprite) return;
  const Sprite& own = engine().sprites().get(sprite);
  DrawParams look;
  bool live = play_has_started(engine());
  if (!live) look.tint = waiting_tint;
  renderer().draw_sprite(own, live ? shown_look() : 0, x, y, look);
  if (other_pedal_exists()) return;
  // A room with one pedal still shows both; the missing one, faded, answers nothing.
  SpriteId other = sprite_named(index == 0 ? right_pedal_picture : left_pedal_picture);
  if (other == no_sprite) return;
  look.alpha = faded_pedal_alpha;
  renderer().draw_sprite(engine().sprites().get(other), 0, index == 0 ? right_pedal_x : left_pedal_x, y, look);
}

// Pressed under a finger; else lit while it is this pedal's turn.
int stepper_pedal::shown_look() const {
  if (pressed_look_) return pressed_frame;
  stepper* character = engine().first<stepper>();
  bool its_turn = character && (character->what_button == -1 || character->what_button == index);
  return its_turn ? turn_frame : 0;
}

bool left_stepper::takes(int finger) const { return engine().input().held(finger) && lies_on(finger); }
bool left_stepper::other_pedal_exists() const { return engine().exists<right_stepper>(); }
void left_stepper::click() const { stepper_click(*this); }

bool right_stepper::takes(int finger) const { return engine().input().pressed(finger) && lies_on(finger); }
bool right_stepper::other_pedal_exists() const { return engine().exists<left_stepper>(); }
void right_stepper::click() const { right_stepper_click(*this); }

void stepper_machine::on_create() {
  depth = machine_depth;
  sprite = sprite_named(stepper_machine_picture);
  image_speed = 0;
  image_xscale = image_yscale = stepper_scale;
}

void build_stepper(Engine& engine) {
  engine.create<stepper>(stepper_x, stepper_y);
  engine.create<left_stepper>(left_pedal_x, pedal_y);
  engine.create<right_stepper>(right_pedal_x, pedal_y);
}

}  // namespace quillon
