// Stepper: each character standing, stepping up and stepping down on the
// machine at every body state, the machine's base, and the two pedal buttons.
//
// The figure's ground point is the top of a pedal pressed all the way down.
// Standing, both pedals are level, half way up; stepping up presses the left
// pedal and lifts the right knee; stepping down presses the right pedal on
// the way back to level. The foot plates and their pistons move with the
// feet, so they are drawn in the figure's pictures; the base stands still.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/characters/figure.h"
#include "art/characters/rig.h"
#include "art/play/play_art.h"
#include "art/play/stepper_art.h"
#include "platform/render/trig.h"

namespace quillon {

namespace {

constexpr double level_rise = 52;  // both pedals level: the feet this far above a pressed pedal
constexpr double plate_half_width = 74, plate_thickness = 26;
constexpr double base_top = 96, base_bottom = 150;  // the base, below the ground point
constexpr double cylinder_top = 62;                 // where the piston rods leave their cylinders
constexpr double base_half_width = 230;

Pose level_pose(double phase) {
  Pose pose = poses::idle(phase);
  pose.rise = level_rise;
  return pose;
}

// One pedal pressed, the other knee lifted with it; the arms swing against the legs.
Pose pressing_pose(Side pressed) {
  Side lifted = pressed == Side::left ? Side::right : Side::left;
  Pose pose = poses::step_up(lifted);
  int l = int(lifted);
  pose.knee_raise[l] = 0.62;
  pose.knee[l] = -18;
  pose.breath = 0.4;
  pose.rise = 0;
  return pose;
}

struct FrameLook {
  Pose pose;
  Expression expression = Expression::neutral;
};

double eased(double t) { return ease_in_out(std::clamp(t, 0.0, 1.0)); }

// Frame 9 is the top of a step: a step-up waits there, a step-down ends there.
FrameLook look_of(StepAnimation animation, int frame) {
  const double top = stepper_top_frame;
  switch (animation) {
    case StepAnimation::step_up:
      return {blend(level_pose(0), pressing_pose(Side::left), eased(frame / top)),
              frame >= 4 ? Expression::effort : Expression::neutral};
    case StepAnimation::step_down: {
      // Over to the other pedal, then back up to level.
      const double crossing = 5;
      if (frame <= crossing)
        return {blend(pressing_pose(Side::left), pressing_pose(Side::right), eased(frame / crossing)),
                Expression::effort};
      return {blend(pressing_pose(Side::right), level_pose(0), eased((frame - crossing) / (top - crossing))),
              frame >= 8 ? Expression::happy : Expression::effort};
    }
    default:
      return {level_pose(double(frame) / stepper_frames), Expression::neutral};
  }
}

// The height of a foot's sole above the ground point (negative is up).
double sole_y(const figure::Build& b, int side) {
  Point2 ankle = b.leg[side].end;
  return figure::to_origin(b, {ankle.x, ankle.y + figure::shoe_drop + figure::shoe_half_height}).y;
}
double shoe_x(const figure::Build& b, int side) {
  Point2 ankle = b.leg[side].end;
  return figure::to_origin(b, {ankle.x + (side == 0 ? -10 : 10), ankle.y}).x;
}

Path bar(double x0, double y0, double x1, double y1) {
  Path path;
  path.add_rect(float(std::min(x0, x1)), float(std::min(y0, y1)), float(std::fabs(x1 - x0)), float(std::fabs(y1 - y0)));
  return path;
}

// A piston rod from its cylinder up to the plate, then the plate under the sole.
void foot_plate(VectorCanvas& canvas, double cx, double top) {
  double rod_top = top + plate_thickness - 4;
  canvas.fill(bar(cx - 12, rod_top, cx + 12, cylinder_top + 2), palette::outline);
  canvas.fill(bar(cx - 7, rod_top, cx + 7, cylinder_top + 2),
              Paint::linear(float(cx - 7), 0, float(cx + 7), 0,
                            {{0, palette::iron_light}, {0.45f, white}, {1, palette::steel}}));
  float left = float(cx - plate_half_width), width = float(2 * plate_half_width);
  kit::blob(canvas, kit::rounded_rect(left, float(top) + 6, width, float(plate_thickness) - 6, 8),
            kit::tone(palette::iron), 5);
  kit::blob(canvas, kit::rounded_rect(left, float(top), width, 16, 8), kit::tone(palette::primary), 5);
  for (int groove = -2; groove <= 2; ++groove)
    canvas.fill(kit::rounded_rect(float(cx + groove * 26 - 9), float(top) + 5, 18, 5, 2.5f),
                faded(palette::primary_dark, 0.7));
}

void draw_stepping(VectorCanvas& canvas, int character, double body, StepAnimation animation, int frame) {
  FrameLook look = look_of(animation, frame);
  figure::Build b = figure::build(character, body, look.pose);
  for (int side = 0; side < 2; ++side) foot_plate(canvas, shoe_x(b, side), sole_y(b, side));
  draw_character(canvas, character, body, look.pose, look.expression);
}

// One box for every frame of the three animations, so the origin never moves.
FigureBounds stepping_bounds(int character, double body) {
  FigureBounds box{-base_half_width, 0, base_half_width, cylinder_top + 4};
  for (StepAnimation animation : {StepAnimation::idle, StepAnimation::step_up, StepAnimation::step_down})
    for (int frame = 0; frame < stepper_frames; ++frame) {
      box = united(box, figure_bounds(character, body, look_of(animation, frame).pose));
    }
  return grown_onto_grid(box, 6, play_art::figure_pixel_grid);
}

PictureDecl stepping_picture(StepAnimation animation, int character, int state) {
  FigureBounds box = stepping_bounds(character, state);
  PictureDecl decl;
  decl.name = figure_picture_name(step_animation_name(animation), character, state);
  decl.frames = stepper_frames;
  decl.width = float(box.right - box.left);
  decl.height = float(box.bottom - box.top);
  decl.origin_x = float(-box.left);
  decl.origin_y = float(-box.top);
  decl.raster_scale = stepper_scale;
  decl.draw = [=](VectorCanvas& canvas, int frame) {
    canvas.save();
    canvas.translate(-box.left, -box.top);
    draw_stepping(canvas, character, state, animation, frame);
    canvas.restore();
  };
  return decl;
}

// The machine in design units of the figure, origin at the figure's ground
// point: the base with its cylinders, and a rail on each side rising to
// padded grips at hip height behind the figure.
constexpr double rail_x = 236, grip_y = -372, machine_top = -420;

void rail(VectorCanvas& canvas, float side) {
  float x = float(side * rail_x);
  kit::blob(canvas, kit::rounded_rect(x - 14, float(grip_y), 28, float(base_top - grip_y) + 10, 14),
            kit::tone(palette::iron_light), 6);
  canvas.fill(kit::rounded_rect(x - 7, float(grip_y) + 20, 6, float(base_top - grip_y) - 30, 3), faded(white, 0.4));
  // The grip, padded in black foam with an orange end cap.
  kit::blob(canvas, kit::rounded_rect(x - 30, float(grip_y) - 24, 60, 46, 23), kit::tone(rgb(0x2F3640)), 6);
  canvas.fill(kit::rounded_rect(x - 20, float(grip_y) - 18, 22, 10, 5), faded(white, 0.25));
  kit::blob(canvas, kit::circle(x + side * 30, float(grip_y) - 1, 15), kit::tone(palette::primary), 5);
}

void machine(VectorCanvas& canvas, int) {
  canvas.save();
  canvas.translate(base_half_width + 30, -machine_top);
  kit::soft_shadow(canvas, 0, float(base_bottom) + 4, float(base_half_width) + 16, 24, 0.32);
  // A bar behind the figure joins the two rails.
  kit::blob(canvas, kit::rounded_rect(float(-rail_x), float(grip_y) + 40, float(2 * rail_x), 26, 13),
            kit::tone(palette::iron), 6);
  for (float side : {-1.0f, 1.0f}) rail(canvas, side);
  // Rubber feet, the frame, and the two cylinders the pistons slide in.
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::rounded_rect(side * 170 - 36, float(base_bottom) - 18, 72, 28, 12), kit::tone(rgb(0x2F3640)),
              6, false);
  Path frame = kit::rounded_rect(float(-base_half_width), float(base_top), float(2 * base_half_width),
                                 float(base_bottom - base_top), 27);
  kit::blob(canvas, frame, kit::tone(palette::iron), 6);
  canvas.fill(
      kit::rounded_rect(float(-base_half_width) + 18, float(base_top) + 8, float(2 * base_half_width) - 36, 11, 5.5f),
      faded(palette::iron_light, 0.8));
  for (float side : {-1.0f, 1.0f}) {
    float cx = side * 84;
    kit::blob(canvas, kit::rounded_rect(cx - 27, float(cylinder_top), 54, float(base_top - cylinder_top) + 16, 12),
              kit::tone(palette::iron_light), 6);
    canvas.fill(kit::rounded_rect(cx - 19, float(cylinder_top) + 8, 8, float(base_top - cylinder_top) - 4, 4),
                faded(white, 0.45));
  }
  // A display in the middle of the frame, and the maker's orange stripes.
  kit::blob(canvas, kit::rounded_rect(-46, float(base_top) + 13, 92, 32, 10), kit::tone(palette::outline), 0, false);
  canvas.fill(kit::rounded_rect(-38, float(base_top) + 19, 76, 20, 6), palette::secondary_light);
  for (int bar_index = 0; bar_index < 4; ++bar_index)
    canvas.fill(kit::rounded_rect(-30 + bar_index * 16.0f, float(base_top) + 34 - bar_index * 3.5f, 10,
                                  3 + bar_index * 3.5f, 1.5f),
                palette::secondary_dark);
  for (float side : {-1.0f, 1.0f})
    canvas.fill(kit::rounded_rect(side < 0 ? -206.0f : 66.0f, float(base_bottom) - 21, 140, 8, 4), palette::primary);
  canvas.restore();
}

PictureDecl machine_picture() {
  PictureDecl decl;
  decl.name = stepper_machine_picture;
  decl.width = float(2 * base_half_width + 60);
  decl.height = float(base_bottom + 36 - machine_top);
  decl.origin_x = float(base_half_width + 30);
  decl.origin_y = float(-machine_top);
  decl.raster_scale = stepper_scale;
  decl.draw = machine;
  return decl;
}

// A left or right footprint, toes up, centred at (cx, cy).
void footprint(VectorCanvas& canvas, float cx, float cy, bool right, Rgba color) {
  float flip = right ? 1.0f : -1.0f;
  Path sole;
  sole.move_to(cx - flip * 4, cy + 44);
  sole.cubic_to(cx - flip * 26, cy + 44, cx - flip * 28, cy + 14, cx - flip * 22, cy - 6);
  sole.cubic_to(cx - flip * 16, cy - 28, cx - flip * 12, cy - 34, cx + flip * 6, cy - 34);
  sole.cubic_to(cx + flip * 26, cy - 34, cx + flip * 28, cy - 12, cx + flip * 20, cy + 8);
  sole.cubic_to(cx + flip * 14, cy + 24, cx + flip * 18, cy + 44, cx - flip * 4, cy + 44);
  sole.close();
  canvas.fill(sole, color);
  const float toes[5][3] = {{-14, -46, 9}, {0, -50, 7}, {12, -48, 6}, {22, -43, 5}, {29, -35, 4.5f}};
  for (const auto& toe : toes) canvas.fill(kit::circle(cx + flip * toe[0], cy + toe[1], toe[2]), color);
}

// A pedal button: a chunky orange pad on a dark plinth, its footprint on top.
// Frame 1 is pressed: the pad sinks into its plinth. Frame 2 is the pedal
// whose turn it is: a warm rim light runs round its face.
void pedal(VectorCanvas& canvas, int frame, bool right) {
  const float w = float(pedal_width), h = float(pedal_height);
  const float depth_up = 18, depth_pressed = 6;
  float sink = frame == 1 ? depth_up - depth_pressed : 0;
  kit::soft_shadow(canvas, w / 2, h - 6, w / 2 - 8, 12, 0.3);
  kit::blob(canvas, kit::rounded_rect(6, 22, w - 12, h - 30, 30), kit::tone(palette::outline), 0, false);
  Path pad = kit::rounded_rect(10, 10 + sink, w - 20, h - 30 - depth_up, 28);
  kit::blob(canvas, kit::rounded_rect(10, 10 + sink + 10, w - 20, h - 30 - depth_up, 28),
            kit::tone(palette::primary_dark), kit::button_outline, false);
  Rgba face = frame == 1 ? kit::darker(palette::primary, 0.12) : palette::primary;
  kit::blob(canvas, pad, kit::tone(face, palette::primary_dark, palette::primary_light), kit::button_outline);
  if (frame == 2)
    canvas.stroke(kit::rounded_rect(17, 17 + sink, w - 34, h - 44 - depth_up, 22), 6, faded(palette::coin_shine, 0.9));
  float cy = 10 + sink + (h - 30 - depth_up) / 2;
  for (int groove = -1; groove <= 1; groove += 2)
    canvas.fill(kit::rounded_rect(26, cy + groove * 30 - 3, 34, 6, 3), faded(palette::primary_dark, 0.8));
  for (int groove = -1; groove <= 1; groove += 2)
    canvas.fill(kit::rounded_rect(w - 60, cy + groove * 30 - 3, 34, 6, 3), faded(palette::primary_dark, 0.8));
  canvas.save();
  canvas.translate(w / 2, cy + 4);
  canvas.scale(0.82);
  footprint(canvas, 0, 4, right, faded(palette::primary_dark, 0.55));
  footprint(canvas, 0, 0, right, white);
  canvas.restore();
}

PictureDecl pedal_picture(bool right) {
  return play_art::centred(right ? right_pedal_picture : left_pedal_picture, 3, float(pedal_width), float(pedal_height),
                           [right](VectorCanvas& canvas, int frame) { pedal(canvas, frame, right); });
}

// The lesson's little machine, centred on x = cx with its base at y = base:
// legs in leggings and sneakers, the left pedal down and the right one up.
void lesson_machine(VectorCanvas& canvas, float cx, float base) {
  for (float side : {-1.0f, 1.0f}) {
    float x = cx + side * 128;
    kit::blob(canvas, kit::rounded_rect(x - 7, base - 86, 14, 96, 7), kit::tone(palette::iron_light), 4);
    kit::blob(canvas, kit::rounded_rect(x - 16, base - 98, 32, 24, 12), kit::tone(rgb(0x2F3640)), 4);
  }
  kit::blob(canvas, kit::rounded_rect(cx - 128, base - 78, 256, 12, 6), kit::tone(palette::iron), 4);
  const float plate_y[2] = {base - 22, base - 50};
  for (int side = 0; side < 2; ++side) {
    float x = cx + (side == 0 ? -48.0f : 48.0f), top = plate_y[side];
    canvas.fill(kit::rounded_rect(x - 6, top + 8, 12, base - top - 4, 3), palette::outline);
    canvas.fill(kit::rounded_rect(x - 3, top + 8, 6, base - top - 4, 2), palette::steel);
    Path leg = kit::capsule(x - 4, top - 56 + side * 14, 17, x, top - 16, 13);
    kit::blob(canvas, leg, kit::tone(palette::girl_leggings), 4);
    Path shoe = kit::rounded_rect(x - 24, top - 24, 48, 22, 10);
    kit::blob(canvas, shoe, kit::tone(palette::sneaker, palette::sneaker_sole, white), 4);
    kit::blob(canvas, kit::rounded_rect(x - 36, top, 72, 11, 5), kit::tone(palette::primary), 4);
  }
  kit::blob(canvas, kit::rounded_rect(cx - 120, base, 240, 24, 11), kit::tone(palette::iron), 4);
  canvas.fill(kit::rounded_rect(cx - 22, base + 6, 44, 12, 4), palette::secondary_light);
}

}  // namespace

namespace play_art {

// The hand presses at (260, 585) and (390, 585) in the room: 170 and 300
// across and 300 down in the lesson picture.
void stepper_lesson(VectorCanvas& canvas) {
  const char* const lines[] = {"Press the pedals in turn", "as fast as you can"};
  lesson_words(canvas, lines, 28, 40);
  lesson_card(canvas, 100, 296);
  const float left_x = 170, right_x = 300, pedal_cy = 300;
  lesson_machine(canvas, (left_x + right_x) / 2, pedal_cy - 66);
  // The pedal buttons as the room shows them, the left one lit for its turn.
  const float size = 0.46f;
  for (int side = 0; side < 2; ++side) {
    canvas.save();
    canvas.translate(side == 0 ? left_x : right_x, pedal_cy);
    canvas.scale(size);
    canvas.translate(-float(pedal_width) / 2, -float(pedal_height) / 2);
    pedal(canvas, side == 0 ? 2 : 0, side == 1);
    canvas.restore();
  }
}

}  // namespace play_art

const char* step_animation_name(StepAnimation animation) {
  switch (animation) {
    case StepAnimation::step_up:
      return "step_up";
    case StepAnimation::step_down:
      return "step_down";
    default:
      return "step_idle";
  }
}

namespace play_art {

void declare_stepper_pictures(SpriteBank& bank) {
  const std::string group = "Stepper";
  for (StepAnimation animation : {StepAnimation::idle, StepAnimation::step_up, StepAnimation::step_down})
    declare_figure_pictures(
        bank, group, [animation](int character, int state) { return stepping_picture(animation, character, state); });
  for (PictureDecl decl : {machine_picture(), pedal_picture(false), pedal_picture(true)}) {
    decl.group = group;
    bank.declare(std::move(decl));
  }
  bank.declare(
      selector_card_picture(stepper_card_picture, {stepper_title, rgb(0xB8A5F5), rgb(0xE6DEFF), stepper_scene}));
  bank.declare(lesson_picture(stepper_lesson_picture, group, stepper_lesson));
}

}  // namespace play_art

}  // namespace quillon
