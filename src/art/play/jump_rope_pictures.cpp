// Jump rope: the character standing and jumping with the rope's grips, at
// its body state, and the mats.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/play/jump_rope_art.h"
#include "art/play/play_art.h"
#include "platform/render/trig.h"

namespace quillon {

namespace {

constexpr double peak_lift = 74;  // room pixels at the top of a jump
constexpr double grip_below_fist = 53;

Expression rope_jump_expression(int frame) {
  if (frame < 0) return Expression::neutral;
  return frame >= 2 && frame <= 10 ? Expression::effort : Expression::happy;
}

// The pictures show each frame standing on the mat; the jumper lifts them by
// rope_jump_lift as it draws, so no frame carries the empty room of a jump.
Pose grounded_pose(int frame) {
  Pose pose = rope_jump_pose(frame);
  pose.rise = 0;
  return pose;
}

void draw_jumper(VectorCanvas& canvas, int character, int body_state, int frame, double left, double top) {
  CharacterExtras extras;
  extras.held = Held::rope;
  canvas.save();
  canvas.translate(-left, -top);
  draw_character(canvas, character, body_state, grounded_pose(frame), rope_jump_expression(frame), extras);
  canvas.restore();
}

// One box for the frames of a picture, so that the origin (the feet) never moves.
FigureBounds jump_bounds(int character, int body_state, bool jumping) {
  FigureBounds box{1e9, 1e9, -1e9, -1e9};
  for (int f = jumping ? 0 : -1; f < (jumping ? rope_jump_frames : 0); ++f) {
    box = united(box, figure_bounds(character, body_state, grounded_pose(f), Held::rope));
  }
  return grown_onto_grid(box, 4, play_art::figure_pixel_grid);
}

PictureDecl jumper_picture(int character, int body_state, bool jumping) {
  FigureBounds box = jump_bounds(character, body_state, jumping);
  PictureDecl decl;
  decl.name = figure_picture_name(jumping ? rope_jump_picture : rope_stand_picture, character, body_state);
  decl.frames = jumping ? rope_jump_frames : 1;
  decl.width = float(box.right - box.left);
  decl.height = float(box.bottom - box.top);
  decl.origin_x = float(-box.left);
  decl.origin_y = float(-box.top);
  decl.raster_scale = rope_jump_scale;
  decl.draw = [character, body_state, jumping, box](VectorCanvas& canvas, int frame) {
    draw_jumper(canvas, character, body_state, jumping ? frame : -1, box.left, box.top);
  };
  return decl;
}

const Rgba mat_colors[3] = {rgb(0xFF8FB8), palette::mat_blue, rgb(0x5CC48E)};

void mat(VectorCanvas& canvas, int frame) {
  Rgba color = mat_colors[frame % 3];
  kit::soft_shadow(canvas, 180, 52, 176, 20, 0.3);
  canvas.fill(kit::rounded_rect(14, 20, 332, 40, 20), kit::darker(color, 0.3));
  kit::blob(canvas, kit::rounded_rect(14, 12, 332, 38, 19), kit::tone(color));
  for (int i = 1; i < 4; ++i)
    canvas.fill(Path().add_rect(14 + i * 83.0f - 1.5f, 14, 3, 34), faded(kit::darker(color, 0.2), 0.5));
}

}  // namespace

namespace {

Pose unlifted_pose(int frame) {
  if (frame < 0) return poses::stand();
  if (frame == 0) return poses::jump_crouch();
  if (frame <= 6) return blend(poses::jump_crouch(), poses::jump_air(), ease_in_out(frame / 6.0));
  return blend(poses::jump_air(), poses::jump_land(), ease_in_out((frame - 6) / 7.0));
}

}  // namespace

// The rig squashes a figure about its ground point, its rise included.
Pose rope_jump_pose(int frame) {
  Pose pose = unlifted_pose(frame);
  pose.rise = rope_jump_lift(frame) / (rope_jump_scale * (1 - pose.squash));
  return pose;
}

// Whole pixels, so the lifted picture still lands on the pixel grid.
double rope_jump_lift(int frame) {
  if (frame <= 0) return 0;
  double squash = unlifted_pose(frame).squash;
  return std::round(peak_lift * sin_deg(180.0 * frame / rope_jump_frames) * (1 - squash));
}

RopeEnds rope_jump_ends(int character, int body_state, int frame) {
  HandPositions hands = hands_of(character, body_state, rope_jump_pose(frame));
  double k = rope_jump_scale;
  return {hands.left.x * k, (hands.left.y + grip_below_fist) * k, hands.right.x * k,
          (hands.right.y + grip_below_fist) * k};
}

namespace play_art {

void declare_jump_rope_pictures(SpriteBank& bank) {
  declare_figure_pictures(bank, jump_rope_group, [](int c, int state) { return jumper_picture(c, state, false); });
  declare_figure_pictures(bank, jump_rope_group, [](int c, int state) { return jumper_picture(c, state, true); });
  PictureDecl mats = centred("rope_mat", 3, 360, 72, mat);
  mats.group = jump_rope_group;
  bank.declare(std::move(mats));
  bank.declare(
      selector_card_picture(jump_rope_card_picture, {jump_rope_title, rgb(0x7FD3F7), rgb(0xC9EEFF), jump_rope_scene}));
  bank.declare(lesson_picture(jump_rope_lesson_picture, jump_rope_group, [](VectorCanvas& canvas) {
    lesson_card(canvas, 0, 262);
    jump_rope_scene(canvas, 230, 136);
    // Low in the picture, below the hand that taps beside the rope.
    const char* const lines[] = {"Tap just before the rope", "reaches your feet"};
    lesson_words(canvas, lines, 338, 42);
  }));
}

}  // namespace play_art

}  // namespace quillon
