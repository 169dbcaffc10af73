#include "minigames/barbell/barbell.h"

#include <algorithm>

#include "core/weight.h"
#include "play/results.h"

namespace quillon {

namespace {

constexpr int lowering = 0, lifting = 1;

// Handle heights (room y, inclusive upper ends) and the lift frame each
// shows in the lowering and the lifting phase; -1 keeps the frame.
struct HeightRow {
  double up_to;
  int lowering_frame, lifting_frame;
};
constexpr HeightRow height_rows[] = {
    {655, 0, 10}, {683, 1, 9}, {711, 2, 8}, {739, 3, 7}, {791, 4, 6}, {slider_bottom, -1, 5},
};
constexpr double deep_enough = 791;  // below this the lifting phase begins

const char* const groans[2][2] = {{"groan1_female", "groan2_female"}, {"groan1_male", "groan2_male"}};

}  // namespace

void barbell_play::on_create() {
  depth = lifter_depth;
  // Vector shapes drawn from here on have hard edges, for the rest of the run.
  renderer().set_antialias(1);
  character = state().chosen();
  body_state = state().shown_body_state(character);
  picture = figure_picture_name(barbell_lift_picture, character, body_state);
}

void barbell_play::on_draw() {
  SpriteBank& bank = engine().sprites();
  if (SpriteId platform = sprite_named("barbell_platform"); platform != no_sprite)
    renderer().draw_sprite(bank.get(platform), 0, x, y);
  SpriteId figure = sprite_named(picture);
  if (figure == no_sprite) return;
  DrawParams size;
  size.xscale = size.yscale = barbell_lift_scale;
  renderer().draw_sprite(bank.get(figure), sprindex, x, y, size);
}

int slider::lift_frame(double handle_y, int phase) {
  for (const HeightRow& row : height_rows)
    if (handle_y <= row.up_to) return phase == lifting ? row.lifting_frame : row.lowering_frame;
  return phase == lifting ? 5 : -1;
}

void slider::on_create() {
  depth = handle_depth;
  sprite = sprite_named("barbell_slider");
  image_speed = 0;
  image_index = 1;
}

void slider::on_step() {
  follow_finger();
  if (barbell_play* lifter = engine().first<barbell_play>()) move_lift(*lifter);
  image_index = go_up == lifting ? 0 : 1;
}

// Only the primary touch grabs the handle, and it keeps the offset it
// grabbed with, so the handle never jumps to the finger.
void slider::follow_finger() {
  const Input& input = engine().input();
  // A new press while held means the finger lifted unseen, while the play was
  // frozen: that release lets go, and the resuming press grips nothing.
  if (hook && (!input.held(0) || input.pressed(0))) hook = false;
  if (!hook && play_has_started(engine()) && input.held(0) && box().contains(input.x(0), input.y(0))) {
    diffy = input.y(0) - y;
    hook = true;
  }
  if (hook && input.held(0)) y = std::clamp(input.y(0) - diffy, slider_top, slider_bottom);
}

void slider::move_lift(barbell_play& lifter) {
  int frame = lift_frame(y, go_up);
  if (frame >= 0) lifter.sprindex = frame;
  if (go_up == lowering) {
    if (y > deep_enough) {
      sound_effect("breathe_in");
      go_up = lifting;
    }
  } else if (y <= slider_top) {
    lift_sound(lifter);
    lifter.sprindex = 0;
    lifter.reps += 1;
    go_up = lowering;
  }
}

// Every third lift from the first groans, the two groans taking turns; the
// turn passes only when a groan is heard.
void slider::lift_sound(const barbell_play& lifter) {
  if (state().sfx != 1) return;
  if (lifter.reps % 3 != 0) {
    engine().sound().play("breathe_out");
    return;
  }
  engine().sound().play(groans[lifter.character == 0 ? 0 : 1][kindz]);
  kindz = 1 - kindz;
}

void slider_bar::on_create() {
  depth = track_depth;
  sprite = sprite_named("barbell_track");
  image_speed = 0;
}

void barbell_ok::on_create() {
  depth = ok_depth;
  sprite = sprite_named("barbell_ok");
  image_speed = 0;
}

void barbell_ok::on_press() {
  if (!play_has_started(engine()) || engine().exists<results>()) return;
  engine().destroy_every<slider_bar>();
  engine().destroy_every<slider>();
  engine().create<results>(320, 470);
  destroy();
}

void build_barbell(Engine& engine) {
  engine.create<slider_bar>(track_x, (slider_top + slider_bottom) / 2);
  engine.create<slider>(track_x, slider_top);
  engine.create<barbell_play>(lifter_x, lifter_y);
  engine.create<barbell_ok>(ok_x, ok_y);
}

}  // namespace quillon
