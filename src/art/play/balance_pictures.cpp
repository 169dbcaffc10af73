// Balance: each character's stance and falls, cut at the ankles, its shoes,
// and the wobble board it stands on.
#include "art/characters/rig.h"
#include "art/play/balance_art.h"
#include "art/play/play_art.h"

namespace quillon {

namespace {

constexpr const char* group = "Balance";

// The legs stay as they stand, so the shoes below them never move.
Pose planted(Pose pose) {
  Pose standing = poses::stand();
  for (int s = 0; s < 2; ++s) {
    pose.hip[s] = standing.hip[s];
    pose.knee[s] = standing.knee[s];
  }
  pose.lean = 0;
  return pose;
}

Pose arms_out(double shoulder, double elbow, double tilt) {
  Pose p;
  p.shoulder[0] = p.shoulder[1] = shoulder;
  p.elbow[0] = p.elbow[1] = elbow;
  p.head_tilt = tilt;
  return planted(p);
}

// Falling towards `side`: the arms wheel, one up and one out, and swap.
Pose wheeling(Side side, int frame) {
  Pose p = poses::fall(side);
  if (frame == 1) {
    std::swap(p.shoulder[0], p.shoulder[1]);
    std::swap(p.elbow[0], p.elbow[1]);
  }
  return planted(p);
}

// Everything below the turning point is cleared from the body, everything
// above it (but a little overlap of sock) from the shoes.
enum class Part { body, shoes };

PictureDecl balance_picture(std::string what, int character, int state, std::vector<KeyPose> keys, Part part) {
  AnimationOptions options;
  options.easing = false;
  options.origin_above_ground = balance_ankle_height;
  int frames = int(keys.size());
  PictureDecl decl = character_animation(figure_picture_name(what, character, state), character, state, std::move(keys),
                                         frames, balance_scale, options);
  auto draw = decl.draw;
  float cut = decl.origin_y + (part == Part::body ? 0.0f : -8.0f);
  float width = decl.width, height = decl.height;
  decl.draw = [draw, cut, width, height, part](VectorCanvas& canvas, int frame) {
    draw(canvas, frame);
    canvas.save();
    canvas.set_erase(true);
    if (part == Part::body)
      canvas.fill(Path().add_rect(-2, cut, width + 4, height - cut + 2), white);
    else
      canvas.fill(Path().add_rect(-2, -2, width + 4, cut + 2), white);
    canvas.restore();
  };
  return decl;
}

void declare_figures(SpriteBank& bank) {
  auto keys = [](std::initializer_list<std::pair<Pose, Expression>> list) {
    std::vector<KeyPose> out;
    for (const auto& [pose, face] : list) out.push_back({pose, face});
    return out;
  };
  play_art::declare_figure_pictures(bank, group, [&](int c, int s) {
    return balance_picture(
        "balance_stance", c, s,
        keys({{arms_out(74, 12, 0), Expression::effort}, {arms_out(92, -14, -4), Expression::neutral}}), Part::body);
  });
  for (Side side : {Side::left, Side::right}) {
    std::string what = side == Side::left ? "balance_fall_left" : "balance_fall_right";
    play_art::declare_figure_pictures(bank, group, [&](int c, int s) {
      return balance_picture(
          what, c, s, keys({{wheeling(side, 0), Expression::ouch}, {wheeling(side, 1), Expression::ouch}}), Part::body);
    });
  }
  play_art::declare_figure_pictures(bank, group, [&](int c, int s) {
    return balance_picture("balance_shoes", c, s, keys({{poses::stand(), Expression::neutral}}), Part::shoes);
  });
}

// A round wooden wobble board on its half ball, seen from the front.
void wobble_board(VectorCanvas& canvas, int) {
  const float cx = 170, top = 26;
  kit::soft_shadow(canvas, cx, 92, 150, 16, 0.25);
  kit::blob(canvas, kit::ellipse(cx, 66, 46, 26), kit::tone(palette::iron_light), 5);
  kit::blob(canvas, kit::rounded_rect(cx - 150, top + 10, 300, 24, 12), kit::tone(kit::darker(rgb(0xC98B55), 0.2)), 5);
  kit::blob(canvas, kit::ellipse(cx, top + 10, 150, 16), kit::tone(rgb(0xE0A56E)), 5);
  for (float r : {110.0f, 70.0f})
    canvas.stroke(kit::ellipse(cx, top + 10, r, r * 0.1f), 3, faded(kit::darker(rgb(0xC98B55), 0.25), 0.45));
  canvas.fill(kit::rounded_rect(cx - 60, top + 3, 120, 6, 3), faded(white, 0.35));
}

// The lesson as a play looks: the board stays level on its ball and the
// body leans over it from the ankles; a tap on the side away from the lean
// brings it back. The hand taps at (205, 500) and (437, 500) in the room,
// 115 and 347 across and 215 down here, and reaches well below: so the words
// stand on top and the figure in the gap between its two places.
void lesson(VectorCanvas& canvas) {
  const char* const lines[] = {"Tap the side opposite the lean", "to keep your balance"};
  play_art::lesson_words(canvas, lines, 28, 40);
  play_art::lesson_card(canvas, 100, 296);
  const float cx = 230, board_top = 322;
  kit::soft_shadow(canvas, cx, 372, 96, 9, 0.22);
  canvas.fill(kit::circle(cx, board_top + 30, 24), palette::iron_light);
  kit::blob(canvas, kit::rounded_rect(cx - 92, board_top, 184, 20, 10), kit::tone(rgb(0xC98B55)), 4);
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::rounded_rect(cx + side * 22 - 16, board_top - 13, 32, 14, 6),
              kit::tone(palette::sneaker, palette::sneaker_sole, white), 3);
  // Leaning left, turned about the ankles.
  canvas.save();
  canvas.translate(cx, board_top - 12);
  canvas.rotate(16);
  canvas.scale(0.9f);
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::capsule(side * 18, -2, 11, side * 15, -70, 14), kit::tone(palette::girl_leggings), 4);
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::capsule(side * 30, -112, 9, side * 74, -100 + side * 14, 8), kit::tone(palette::skin), 4);
  kit::blob(canvas, kit::rounded_rect(-36, -130, 72, 70, 26), kit::tone(palette::girl_top), 4);
  kit::blob(canvas, kit::circle(0, -156, 26), kit::tone(palette::skin), 4);
  kit::blob(canvas, kit::ellipse(0, -172, 26, 12), kit::tone(palette::girl_hair), 0, false);
  canvas.restore();
  // Where to tap: the side away from the lean.
  canvas.stroke(kit::circle(350, 212, 22), 4, faded(palette::primary, 0.8));
  canvas.stroke(kit::circle(350, 212, 12), 3.5f, faded(palette::primary, 0.5));
  canvas.fill(kit::circle(350, 212, 5), palette::primary);
}

}  // namespace

namespace play_art {

void declare_balance_pictures(SpriteBank& bank) {
  declare_figures(bank);
  PictureDecl board = centred("balance_board", 1, 340, 100, wobble_board);
  board.origin_y = 36;  // the board's top, where the shoes stand
  board.group = group;
  bank.declare(std::move(board));
  bank.declare(
      selector_card_picture(balance_card_picture, {balance_title, rgb(0x7DE0C2), rgb(0xD6F7EC), balance_scene}));
  bank.declare(lesson_picture(balance_lesson_picture, group, lesson));
}

}  // namespace play_art

}  // namespace quillon
