// Jump rope: each character standing and jumping with the rope's grips, and the mats.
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

void draw_jumper(VectorCanvas& canvas, int character, int frame, double left, double top) {
  CharacterExtras extras;
  extras.held = Held::rope;
  canvas.save();
  canvas.translate(-left, -top);
  draw_character(canvas, character, rope_jump_body, rope_jump_pose(frame), rope_jump_expression(frame), extras);
  canvas.restore();
}

// One picture box for every frame, so that the origin (the feet) never moves.
FigureBounds jump_bounds(int character) {
  FigureBounds box{1e9, 1e9, -1e9, -1e9};
  for (int f = -1; f < rope_jump_frames; ++f) {
    FigureBounds b = figure_bounds(character, rope_jump_body, rope_jump_pose(f), Held::rope);
    box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
           std::max(box.bottom, b.bottom)};
  }
  const double margin = 4;
  return {std::floor(box.left - margin), std::floor(box.top - margin), std::ceil(box.right + margin),
          std::ceil(box.bottom + margin)};
}

PictureDecl jumper_picture(int character, bool jumping) {
  FigureBounds box = jump_bounds(character);
  PictureDecl decl;
  decl.name = "char" + std::to_string(character) + (jumping ? "_rope_jump" : "_rope_stand");
  decl.frames = jumping ? rope_jump_frames : 1;
  decl.width = float(box.right - box.left);
  decl.height = float(box.bottom - box.top);
  decl.origin_x = float(-box.left);
  decl.origin_y = float(-box.top);
  decl.raster_scale = rope_jump_scale;
  decl.draw = [character, jumping, box](VectorCanvas& canvas, int frame) {
    draw_jumper(canvas, character, jumping ? frame : -1, box.left, box.top);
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

Pose rope_jump_pose(int frame) {
  if (frame < 0) return poses::stand();
  Pose pose;
  if (frame == 0)
    pose = poses::jump_crouch();
  else if (frame <= 6)
    pose = blend(poses::jump_crouch(), poses::jump_air(), ease_in_out(frame / 6.0));
  else
    pose = blend(poses::jump_air(), poses::jump_land(), ease_in_out((frame - 6) / 7.0));
  pose.rise = rope_jump_lift(frame) / rope_jump_scale;
  return pose;
}

double rope_jump_lift(int frame) {
  if (frame <= 0) return 0;
  return peak_lift * sin_deg(180.0 * frame / rope_jump_frames);
}

RopeEnds rope_jump_ends(int character, int frame) {
  HandPositions hands = hands_of(character, rope_jump_body, rope_jump_pose(frame));
  double k = rope_jump_scale;
  return {hands.left.x * k, (hands.left.y + grip_below_fist) * k, hands.right.x * k,
          (hands.right.y + grip_below_fist) * k};
}

namespace play_art {

void declare_jump_rope_pictures(SpriteBank& bank) {
  for (int c = 0; c < 3; ++c) {
    bank.declare(jumper_picture(c, false));
    bank.declare(jumper_picture(c, true));
  }
  bank.declare(centred("rope_mat", 3, 360, 72, mat));
}

}  // namespace play_art

}  // namespace quillon
