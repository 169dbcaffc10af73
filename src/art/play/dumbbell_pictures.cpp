// Dumbbell: the three lifts of each character at each body state, the mats,
// the conveyor with its live zone and moving belt, the five signs and the
// miss counters.
#include <cmath>
#include <string>

#include "art/play/dumbbell_art.h"
#include "art/play/play_art.h"

namespace quillon {

namespace {

constexpr const char* group = "Dumbbell";

// How far each picture frame is into its lift, 0 at rest and 1 at the top.
// The up lift ends two frames sooner, so it rises and falls quicker.
constexpr double lift_profiles[3][dumbbell_lift_pictures] = {
    {0, 0.5, 0.9, 1, 0.6, 0.25},
    {0, 0.5, 0.9, 1, 0.6, 0.25},
    {0, 0.6, 1, 0.7, 0.3, 0.1},
};

Pose lifted(DumbbellLift lift) {
  switch (lift) {
    case DumbbellLift::left:
      return poses::dumbbell_lift(Side::left);
    case DumbbellLift::right:
      return poses::dumbbell_lift(Side::right);
    case DumbbellLift::up:
      return poses::dumbbell_up();
  }
  return poses::dumbbell_rest();
}

Expression lift_expression(DumbbellLift lift, int frame) {
  double t = lift_profiles[static_cast<int>(lift)][frame];
  return t >= 0.85 ? Expression::effort : t > 0 ? Expression::happy : Expression::neutral;
}

PictureDecl lift_picture(DumbbellLift lift, int character, int body_state) {
  std::vector<KeyPose> keys;
  for (int f = 0; f < dumbbell_lift_pictures; ++f)
    keys.push_back({dumbbell_lift_pose(lift, f), lift_expression(lift, f), 0});
  AnimationOptions options;
  options.easing = false;
  options.extras.held = Held::dumbbells;
  std::string name = figure_picture_name(dumbbell_lift_names[static_cast<int>(lift)], character, body_state);
  return play_art::on_pixel_grid(character_animation(std::move(name), character, body_state, std::move(keys),
                                                     dumbbell_lift_pictures, dumbbell_lifter_scale, options));
}

const Rgba mat_colors[3] = {rgb(0xFF8FB8), palette::mat_blue, rgb(0x5CC48E)};

// A rubber mat seen a little from above, its centre at the lifter's feet.
void mat(VectorCanvas& canvas, int frame) {
  Rgba color = mat_colors[frame % 3];
  kit::soft_shadow(canvas, 190, 60, 184, 16, 0.25);
  canvas.fill(kit::rounded_rect(10, 22, 360, 40, 20), kit::darker(color, 0.3));
  kit::blob(canvas, kit::rounded_rect(10, 12, 360, 40, 20), kit::tone(color));
  for (int i = 1; i < 5; ++i)
    canvas.fill(Path().add_rect(10 + i * 72.0f - 1.5f, 15, 3, 34), faded(kit::darker(color, 0.2), 0.45));
  canvas.fill(kit::rounded_rect(24, 16, 150, 8, 4), faded(white, 0.35));
}

// The conveyor, origin at the height the signs ride. Local coordinates: x as
// in the room, y from 0 at the top of the picture; the signs' centres ride at
// y = ride.
constexpr float conveyor_width = 640, conveyor_height = 220, ride = 84;
constexpr float sign_bottom = ride + dumbbell_sign_size / 2;
constexpr float belt_top = sign_bottom - 2, belt_height = 34;
constexpr float zone_left = 430 - dumbbell_sign_size, zone_right = 640, spot_x = 523;
constexpr float roller_y = 15;

void chevron(VectorCanvas& canvas, float cx, float cy, float size, Rgba color) {
  Path p;
  p.move_to(cx - size * 0.4f, cy - size * 0.5f)
      .line_to(cx + size * 0.2f, cy)
      .line_to(cx - size * 0.4f, cy + size * 0.5f);
  canvas.stroke(p, size * 0.28f, color);
}

void conveyor(VectorCanvas& canvas, int frame) {
  // The back board behind the signs.
  Path board = kit::rounded_rect(-30, 18, conveyor_width + 60, belt_top - 6, 26);
  canvas.fill(kit::rounded_rect(-30, 26, conveyor_width + 60, belt_top - 6, 26), faded(palette::outline, 0.18));
  kit::blob(canvas, board, kit::tone(rgb(0x6C7A8C), rgb(0x505C6B), rgb(0x8E9CAD)));
  canvas.fill(kit::rounded_rect(-30, 18, conveyor_width + 60, 12, 6), faded(white, 0.18));
  // Bolts along the board.
  for (float bx = 28; bx < zone_left - 10; bx += 74) {
    canvas.fill(kit::circle(bx, 34, 6), rgb(0x3F4957));
    canvas.fill(kit::circle(bx - 1.5f, 32.5f, 2.5f), faded(white, 0.5));
  }
  // Chevrons that show the way the belt runs.
  for (float cx = 60; cx < zone_left - 30; cx += 92) chevron(canvas, cx, ride, 30, faded(white, 0.16));

  // The live zone: a lit window with a target spot where a rest sign waits.
  Path zone = kit::rounded_rect(zone_left, 38, zone_right - zone_left + 40, belt_top - 40, 20);
  canvas.fill(zone, Paint::linear(0, 38, 0, belt_top,
                                  {{0, faded(palette::secondary_light, 0.55)}, {1, faded(palette::secondary, 0.35)}}));
  canvas.stroke(zone, 5, palette::secondary_light);
  canvas.fill(kit::rounded_rect(zone_left + 10, 44, zone_right - zone_left, 8, 4), faded(white, 0.35));
  Path spot = kit::rounded_rect(spot_x - 56, ride - 56, 112, 112, 24);
  canvas.fill(spot, faded(white, 0.22));
  canvas.stroke(spot, 5, faded(white, 0.85));
  for (int i = 0; i < 4; ++i) {  // corner ticks of the target
    float sx = i % 2 ? spot_x + 46 : spot_x - 46, sy = i / 2 ? ride + 46 : ride - 46;
    canvas.fill(kit::circle(sx, sy, 5), palette::grade_s);
  }

  // The belt: a dark band whose cleats move right with the frame, a phase at a time.
  float phase = float(frame) * dumbbell_tread_period / dumbbell_tread_phases;
  Path belt = kit::rounded_rect(-20, belt_top, conveyor_width + 40, belt_height, belt_height / 2);
  kit::blob(canvas, belt, kit::tone(rgb(0x2F3640), rgb(0x1F242B), rgb(0x4A5360)));
  for (float cx = -dumbbell_tread_period + phase; cx < conveyor_width + dumbbell_tread_period;
       cx += dumbbell_tread_period)
    canvas.fill(kit::rounded_rect(cx - 5, belt_top + 5, 10, belt_height - 10, 4), rgb(0x56606D));
  canvas.fill(kit::rounded_rect(-20, belt_top, conveyor_width + 40, 6, 3), faded(white, 0.22));

  // The frame below the belt, with rollers and feet.
  float frame_top = belt_top + belt_height - 4;
  Path body = kit::rounded_rect(-30, frame_top, conveyor_width + 60, conveyor_height - frame_top, 14);
  kit::blob(canvas, body, kit::tone(palette::primary, palette::primary_dark, palette::primary_light));
  canvas.fill(kit::rounded_rect(-30, frame_top, conveyor_width + 60, 10, 5), faded(palette::primary_dark, 0.6));
  // The rollers sit whole in the frame's strip above the bottom of the room.
  for (float rx = 40; rx < conveyor_width; rx += 80) {
    float turn = phase / dumbbell_tread_period * 360;
    canvas.fill(kit::circle(rx, frame_top + roller_y, 10), palette::iron);
    canvas.fill(kit::circle(rx, frame_top + roller_y, 6), palette::steel);
    canvas.save();
    canvas.translate(rx, frame_top + roller_y);
    canvas.rotate(-turn);
    canvas.fill(kit::rounded_rect(-1.5f, -6, 3, 12, 1.5f), palette::iron);
    canvas.restore();
  }
  for (float stripe = -40; stripe < conveyor_width + 40; stripe += 56) {
    Path s;
    s.add_polygon(
        {stripe, frame_top + 64, stripe + 26, frame_top + 64, stripe + 6, frame_top + 84, stripe - 20, frame_top + 84});
    canvas.fill(s, faded(palette::outline, 0.8));
  }
}

// The signs, frame = kind: 0 rest (hands off), 1 right, 2 left, 3 up, 4 a
// spare plate that asks for nothing.
void arrow_shape(VectorCanvas& canvas, float cx, float cy, float size, float angle, Rgba color) {
  canvas.save();
  canvas.translate(cx, cy);
  canvas.rotate(angle);
  float s = size / 2;
  Path shape;
  shape.add_polygon({-s, -s * 0.28f, 0, -s * 0.28f, 0, -s * 0.8f, s, 0, 0, s * 0.8f, 0, s * 0.28f, -s, s * 0.28f});
  canvas.stroke(shape, size * 0.14f, palette::outline);
  kit::blob(canvas, shape, kit::tone(color));
  canvas.restore();
}

void open_hand(VectorCanvas& canvas, float cx, float cy, float s) {
  Path palm = kit::rounded_rect(cx - s * 0.3f, cy - s * 0.05f, s * 0.6f, s * 0.5f, s * 0.2f);
  Path fingers[4];
  for (int i = 0; i < 4; ++i) {
    float fx = cx - s * 0.225f + i * s * 0.15f, top = cy - s * (i == 1 || i == 2 ? 0.5f : 0.4f);
    fingers[i] = kit::capsule(fx, top, s * 0.07f, fx, cy + s * 0.05f, s * 0.07f);
  }
  Path thumb = kit::capsule(cx - s * 0.42f, cy - s * 0.02f, s * 0.07f, cx - s * 0.2f, cy + s * 0.28f, s * 0.08f);
  for (const Path& f : fingers) canvas.stroke(f, s * 0.08f, kit::darker(palette::energy, 0.45));
  canvas.stroke(thumb, s * 0.08f, kit::darker(palette::energy, 0.45));
  canvas.stroke(palm, s * 0.08f, kit::darker(palette::energy, 0.45));
  for (const Path& f : fingers) canvas.fill(f, white);
  canvas.fill(thumb, white);
  canvas.fill(palm, white);
}

void small_dumbbell(VectorCanvas& canvas, float cx, float cy, float s, Rgba color) {
  canvas.fill(kit::capsule(cx - s * 0.4f, cy, s * 0.06f, cx + s * 0.4f, cy, s * 0.06f), color);
  for (float side : {-1.0f, 1.0f})
    canvas.fill(kit::rounded_rect(cx + side * s * 0.34f - s * 0.1f, cy - s * 0.22f, s * 0.2f, s * 0.44f, s * 0.08f),
                color);
}

void sign(VectorCanvas& canvas, int kind) {
  draw_dumbbell_sign(canvas, kind, dumbbell_sign_size / 2, dumbbell_sign_size / 2, dumbbell_sign_size);
}

void cross(VectorCanvas& canvas, float cx, float cy, float arm, float width, Rgba color) {
  for (float angle : {45.0f, -45.0f}) {
    canvas.save();
    canvas.translate(cx, cy);
    canvas.rotate(angle);
    canvas.fill(kit::rounded_rect(-arm, -width / 2, arm * 2, width, width / 2), color);
    canvas.restore();
  }
}

// The miss counter: a slot per miss allowed, a pale cross until it is used, then a red one.
void miss_counter(VectorCanvas& canvas, int frame, int slots) {
  float w = 20 + slots * 64.0f;
  canvas.fill(kit::rounded_rect(6, 12, w, 72, 36), faded(palette::outline, 0.25));
  kit::blob(canvas, kit::rounded_rect(6, 6, w, 72, 36), kit::tone(palette::panel_fill), 5);
  for (int i = 0; i < slots; ++i) {
    float cx = 48 + i * 64.0f, cy = 42;
    if (i < frame) {
      kit::blob(canvas, kit::circle(cx, cy, 25), kit::tone(palette::energy), 4);
      cross(canvas, cx, cy, 13, 9, white);
    } else {
      canvas.fill(kit::circle(cx, cy, 25), palette::panel_shadow);
      cross(canvas, cx, cy, 12, 8, kit::darker(palette::panel_shadow, 0.12));
    }
  }
}

PictureDecl counter_picture(std::string name, int slots) {
  PictureDecl decl;
  decl.name = std::move(name);
  decl.frames = slots + 1;
  decl.width = 32 + slots * 64.0f;
  decl.height = 90;
  decl.draw = [slots](VectorCanvas& canvas, int frame) { miss_counter(canvas, frame, slots); };
  decl.group = group;
  return decl;
}

// The belt as the room shows it, the grey plate among the signs, and the
// dumbbell an arrow lifts. The hand swipes about (328, 294) of this picture,
// low on it, so the words go on top.
void lesson(VectorCanvas& canvas) {
  const char* const lines[] = {"Swipe where the arrows point.", "Hands off for the rest sign!",
                               "The grey plate asks for nothing."};
  play_art::lesson_words(canvas, lines, 26, 36);
  play_art::lesson_card(canvas, 124, 268);
  const float cx = 230, cy = 262;
  kit::blob(canvas, kit::rounded_rect(cx - 170, cy + 40, 340, 34, 17), kit::tone(palette::iron), 4);
  for (int i = 0; i < 8; ++i) canvas.fill(kit::circle(cx - 148 + i * 42.3f, cy + 57, 8), palette::iron_light);
  const int kinds[5] = {2, 1, 3, 0, 4};
  for (int i = 0; i < 5; ++i) draw_dumbbell_sign(canvas, kinds[i], cx - 128 + i * 64.0f, cy + 8, 58);
  float dy = cy - 70;
  canvas.fill(kit::capsule(cx - 36, dy, 6, cx + 36, dy, 6), palette::outline);
  canvas.fill(kit::capsule(cx - 36, dy, 3, cx + 36, dy, 3), palette::steel);
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::rounded_rect(cx + side * 40 - 12, dy - 22, 24, 44, 8), kit::tone(palette::iron), 4);
}

}  // namespace

void draw_dumbbell_sign(VectorCanvas& canvas, int kind, float cx, float cy, float size) {
  struct Look {
    Rgba card, mark;
  };
  const Look looks[5] = {{palette::energy, white},
                         {palette::panel_fill, palette::primary},
                         {palette::panel_fill, palette::secondary},
                         {palette::panel_fill, palette::grade_a},
                         {rgb(0xC9CED6), rgb(0x9AA0A6)}};
  kind = ((kind % 5) + 5) % 5;
  const Look& look = looks[kind];
  canvas.save();
  canvas.translate(cx - size / 2, cy - size / 2);
  canvas.scale(size / dumbbell_sign_size);
  const float s = dumbbell_sign_size, c = s / 2;
  canvas.fill(kit::rounded_rect(6, 10, s - 12, s - 12, 18), faded(palette::outline, 0.35));
  kit::blob(canvas, kit::rounded_rect(6, 6, s - 12, s - 12, 18), kit::tone(look.card), 5);
  canvas.stroke(kit::rounded_rect(14, 14, s - 28, s - 28, 12), 3,
                faded(kind == 0 ? white : palette::panel_shadow, 0.6));
  switch (kind) {
    case 0:
      open_hand(canvas, c, c + 2, 62);
      break;
    case 1:
      arrow_shape(canvas, c, c, 58, 0, look.mark);
      break;
    case 2:
      arrow_shape(canvas, c, c, 58, 180, look.mark);
      break;
    case 3:
      arrow_shape(canvas, c, c, 58, 90, look.mark);
      break;
    default:
      small_dumbbell(canvas, c, c, 60, look.mark);
      break;
  }
  canvas.restore();
}

Pose dumbbell_lift_pose(DumbbellLift lift, int picture_frame) {
  int f = picture_frame < 0 ? 0 : picture_frame >= dumbbell_lift_pictures ? dumbbell_lift_pictures - 1 : picture_frame;
  double t = lift_profiles[static_cast<int>(lift)][f];
  return blend(poses::dumbbell_rest(), lifted(lift), ease_in_out(t));
}

namespace play_art {

void declare_dumbbell_pictures(SpriteBank& bank) {
  for (DumbbellLift lift : {DumbbellLift::left, DumbbellLift::right, DumbbellLift::up})
    declare_figure_pictures(bank, group,
                            [lift](int character, int state) { return lift_picture(lift, character, state); });
  PictureDecl mats = centred("dumbbell_mat", 3, 380, 72, mat);
  mats.origin_y = 32;
  mats.group = group;
  bank.declare(std::move(mats));
  PictureDecl belt;
  belt.name = "dumbbell_conveyor";
  belt.frames = dumbbell_tread_phases;
  belt.width = conveyor_width;
  belt.height = conveyor_height;
  belt.origin_x = conveyor_width / 2;
  belt.origin_y = ride;
  belt.draw = conveyor;
  belt.group = group;
  bank.declare(std::move(belt));
  PictureDecl signs = centred("dumbbell_signs", 5, dumbbell_sign_size, dumbbell_sign_size, sign);
  signs.group = group;
  bank.declare(std::move(signs));
  bank.declare(counter_picture("dumbbell_misses_one", 1));
  bank.declare(counter_picture("dumbbell_misses_two", 2));
  bank.declare(
      selector_card_picture(dumbbell_card_picture, {dumbbell_title, rgb(0xFFD34E), rgb(0xFFF1B8), dumbbell_scene}));
  bank.declare(lesson_picture(dumbbell_lesson_picture, group, lesson));
}

}  // namespace play_art

}  // namespace quillon
