// Small scenes of the mini-games, for their selector cards and some of their
// lessons: props and arrows only, so they read at a glance.
#include "art/play/dumbbell_art.h"
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

// An open path with no width of its own, so callers stroke it; a bar is stroked twice, wide in the
// outline colour and then narrower on top, which leaves an even border.
Path line(float x1, float y1, float x2, float y2) {
  Path p;
  p.move_to(x1, y1).line_to(x2, y2);
  return p;
}

// A fat arrow pointing at `angle` degrees (0 right, 90 up), centred at (cx, cy).
void arrow(VectorCanvas& canvas, float cx, float cy, float size, float angle, Rgba color) {
  // The save and restore pair keeps the move and turn below from leaking into whatever the caller
  // draws next.
  canvas.save();
  canvas.translate(cx, cy);
  canvas.rotate(angle);
  Path shape;
  float s = size / 2;
  // Drawn pointing right around the origin, so the rotation alone sets the direction. At size 38,
  // s is 19: the tip lies 19 from the centre and the head spans 14.25 to either side.
  shape.add_polygon({-s, -s * 0.3f, s * 0.1f, -s * 0.3f, s * 0.1f, -s * 0.75f, s, 0, s * 0.1f, s * 0.75f, s * 0.1f,
                     s * 0.3f, -s, s * 0.3f});
  // Stroked before the fill, which then covers the inner half of the line.
  canvas.stroke(shape, size * 0.12f, palette::outline);
  kit::blob(canvas, shape, kit::tone(color));
  canvas.restore();
}

void tap_ripple(VectorCanvas& canvas, float cx, float cy, float r) {
  canvas.stroke(kit::circle(cx, cy, r), r * 0.16f, faded(palette::primary, 0.8));
  canvas.stroke(kit::circle(cx, cy, r * 0.55f), r * 0.14f, faded(palette::primary, 0.5));
  canvas.fill(kit::circle(cx, cy, r * 0.2f), palette::primary);
}

// Drawn toe to the right and mirrored for the left. The sole's underside is 0.14 * s below cy,
// which callers need to stand the shoe on something.
void sneaker(VectorCanvas& canvas, float cx, float cy, float s, bool facing_left) {
  canvas.save();
  canvas.translate(cx, cy);
  if (facing_left) canvas.scale(-1, 1);
  Path shoe;
  shoe.move_to(-s * 0.5f, -s * 0.25f)
      .line_to(s * 0.05f, -s * 0.25f)
      .quad_to(s * 0.55f, -s * 0.1f, s * 0.55f, s * 0.12f);
  shoe.line_to(-s * 0.5f, s * 0.12f).close();
  canvas.stroke(shoe, s * 0.1f, palette::outline);
  kit::blob(canvas, shoe, kit::tone(palette::sneaker, palette::sneaker_sole, white));
  canvas.fill(kit::rounded_rect(-s * 0.52f, s * 0.04f, s * 1.08f, s * 0.1f, s * 0.05f), palette::sneaker_sole);
  canvas.fill(kit::circle(-s * 0.12f, -s * 0.12f, s * 0.05f), palette::girl_top);
  canvas.restore();
}

// The darker ellipse, 6 lower, shows as the mat's thickness, so it has to be drawn first.
void mat(VectorCanvas& canvas, float cx, float cy, float w, Rgba color) {
  canvas.fill(kit::ellipse(cx, cy + 6, w / 2, w * 0.09f), kit::darker(color, 0.3));
  kit::blob(canvas, kit::ellipse(cx, cy, w / 2, w * 0.09f), kit::tone(color));
}

void jump_rope(VectorCanvas& canvas, float cx, float cy) {
  mat(canvas, cx, cy + 70, 240, palette::mat_blue);
  Path loop;
  // Both control points are at cy + 120, but the curve's lowest point is a quarter of the ends
  // plus three quarters of the controls: cy + 88.5, just inside the mat's front edge at cy + 91.6.
  loop.move_to(cx - 92, cy - 6).cubic_to(cx - 96, cy + 120, cx + 96, cy + 120, cx + 92, cy - 6);
  canvas.stroke(loop, 12, palette::outline);
  canvas.stroke(loop, 7, palette::energy);
  // After the rope, so that the handles cover its two ends at cy - 6.
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::capsule(cx + side * 92, cy - 40, 9, cx + side * 92, cy - 4, 9), kit::tone(palette::primary),
              4);
  for (float side : {-1.0f, 1.0f}) {
    Path leg = kit::capsule(cx + side * 24, cy - 70, 17, cx + side * 27, cy + 8, 14);
    kit::blob(canvas, leg, kit::tone(palette::girl_leggings), 4);
    // The soles end at cy + 29 and the mat begins near cy + 48, so the figure hangs in mid-jump.
    sneaker(canvas, cx + side * 34, cy + 22, 50, side < 0);
  }
  for (float dx : {-40.0f, 0.0f, 40.0f})
    canvas.stroke(line(cx + dx, cy + 46, cx + dx * 0.8f, cy + 58), 4, faded(palette::outline, 0.35));
  tap_ripple(canvas, cx + 120, cy - 60, 26);
}

void barbell(VectorCanvas& canvas, float cx, float cy) {
  float bar_y = cy + 10;
  canvas.stroke(line(cx - 130, bar_y, cx + 50, bar_y), 12, palette::outline);
  canvas.stroke(line(cx - 130, bar_y, cx + 50, bar_y), 6, palette::steel);
  for (float px : {-110.0f, 30.0f}) {
    for (int i = 0; i < 2; ++i) {
      // The second plate steps 14 towards the middle on either side: -110 then -96 on the left, 30
      // then 16 on the right. It is also 20 shorter.
      float x = cx + px + (px < 0 ? i * 14 : -i * 14);
      kit::blob(canvas, kit::rounded_rect(x - 8, bar_y - 44 + i * 10, 16, 88 - i * 20, 6), kit::tone(palette::iron), 4);
    }
  }
  // The track with its handle, and the count to reach.
  float tx = cx + 110;
  canvas.fill(kit::rounded_rect(tx - 10, cy - 80, 20, 170, 10), palette::panel_border);
  canvas.fill(kit::rounded_rect(tx - 5, cy - 75, 10, 160, 5), faded(palette::panel_shadow, 0.8));
  kit::blob(canvas, kit::circle(tx, cy - 40, 20), kit::tone(palette::primary), 4);
  // The arrow's shape reaches 110 + 44 + 14.25, about 168 right of cx. That is past a card's half
  // width of 158, but draw_card's 0.86 scale brings it to about 145.
  arrow(canvas, tx + 44, cy - 40, 38, 90, palette::secondary);
  arrow(canvas, tx + 44, cy + 30, 38, -90, palette::secondary);
  // Centred over the bar, which runs from cx - 130 to cx + 50.
  canvas.fill(kit::circle(cx - 40, cy - 62, 30), palette::grade_s_outline);
  kit::LabelStyle style;
  kit::label(canvas, "22", cx - 40, cy - 62, 28, style);
}

void balance(VectorCanvas& canvas, float cx, float cy) {
  canvas.save();
  canvas.translate(cx, cy + 50);
  // The pivot goes before the rotation, so it stays upright under the board, and before the board,
  // which hides its top.
  canvas.fill(kit::circle(0, 14, 22), palette::iron_light);
  // In the same sense as the arrow angles, -10 lowers the right end, by about 19 at 110 from the
  // pivot.
  canvas.rotate(-10);
  kit::blob(canvas, kit::rounded_rect(-110, -14, 220, 20, 10), kit::tone(rgb(0xC98B55)), 4);
  // At size 46 the sole ends 6.4 below -21, at about -14.6, which meets the board's top at -14.
  // The shoes tilt with the board.
  sneaker(canvas, -40, -21, 46, true);
  sneaker(canvas, 40, -21, 46, false);
  canvas.restore();
  arrow(canvas, cx - 110, cy - 40, 52, 180, palette::primary);
  arrow(canvas, cx + 110, cy - 40, 52, 0, palette::primary);
  tap_ripple(canvas, cx - 110, cy - 40 - 44, 16);
}

void glove(VectorCanvas& canvas, float cx, float cy, float s, bool left) {
  canvas.save();
  canvas.translate(cx, cy);
  // The fist is symmetric, so mirroring only moves the cuff to the other side, towards the middle
  // of the scene.
  if (left) canvas.scale(-1, 1);
  Path fist = kit::rounded_rect(-s * 0.45f, -s * 0.4f, s * 0.9f, s * 0.8f, s * 0.3f);
  kit::blob(canvas, fist, kit::tone(palette::energy), 4);
  kit::blob(canvas, kit::rounded_rect(-s * 0.5f, s * 0.25f, s * 0.6f, s * 0.3f, s * 0.1f), kit::tone(white), 4);
  canvas.restore();
}

void hanging_bag(VectorCanvas& canvas, float cx, float cy) {
  // The strap runs 4 past the bag's top edge, so the bag drawn over it leaves no gap.
  canvas.stroke(line(cx, cy - 92, cx, cy - 58), 6, palette::iron);
  Path bag = kit::rounded_rect(cx - 30, cy - 62, 60, 112, 26);
  kit::blob(canvas, bag, kit::tone(rgb(0xD9453D)), 5);
  canvas.fill(kit::rounded_rect(cx - 30, cy - 40, 60, 10, 3), faded(palette::outline, 0.35));
}

void punch_pad_sign(VectorCanvas& canvas, float cx, float cy, bool left) {
  Rgba color = left ? palette::primary : palette::secondary;
  kit::blob(canvas, kit::rounded_rect(cx - 50, cy - 24, 100, 48, 16), kit::tone(color), 4);
  arrow(canvas, cx + (left ? -16.0f : 16.0f), cy, 30, left ? 180.0f : 0.0f, white);
}

// Two bags, a glove hitting each, and the pads that throw the punches: the
// pads sit 58 either side of the middle and 56 below it, where the lesson's
// hand taps them.
void punching_bag(VectorCanvas& canvas, float cx, float cy) {
  hanging_bag(canvas, cx - 112, cy - 24);
  hanging_bag(canvas, cx + 112, cy - 24);
  // The fist's outer edge is 62 + 22.5 = 84.5 from the middle and the bag's inner edge 82, so they
  // overlap by 2.5. Moving either one breaks the contact.
  glove(canvas, cx - 62, cy - 30, 50, true);
  glove(canvas, cx + 62, cy - 30, 50, false);
  for (float side : {-1.0f, 1.0f})
    for (float dy : {-14.0f, 0.0f, 14.0f})
      canvas.stroke(line(cx + side * 26, cy - 30 + dy, cx + side * 8, cy - 30 + dy), 4, faded(palette::outline, 0.3));
  punch_pad_sign(canvas, cx - 58, cy + 56, true);
  punch_pad_sign(canvas, cx + 58, cy + 56, false);
}

void stepper(VectorCanvas& canvas, float cx, float cy) {
  kit::blob(canvas, kit::rounded_rect(cx - 120, cy + 50, 240, 30, 12), kit::tone(palette::iron), 4);
  for (int side = -1; side <= 1; side += 2) {
    // The left pedal sits 20 lower than the right, as if pressed; post, pedal and arrow all follow
    // py.
    float px = cx + side * 60, py = side < 0 ? cy + 10 : cy - 10;
    canvas.stroke(line(px, py + 14, px, cy + 55), 10, palette::iron_light);
    kit::blob(canvas, kit::rounded_rect(px - 48, py - 12, 96, 26, 10), kit::tone(palette::secondary), 4);
    arrow(canvas, px, py - 56, 42, -90, palette::primary);
  }
  // Centred on the left pedal's top edge: cy + 10 - 12.
  tap_ripple(canvas, cx - 60, cy - 2, 18);
}

void dumbbell(VectorCanvas& canvas, float cx, float cy) {
  kit::blob(canvas, kit::rounded_rect(cx - 150, cy + 40, 300, 34, 17), kit::tone(palette::iron), 4);
  for (int i = 0; i < 7; ++i) canvas.fill(kit::circle(cx - 128 + i * 43, cy + 57, 8), palette::iron_light);
  // The game's own signs: left, right, up, rest.
  const int kinds[4] = {2, 1, 3, 0};
  for (int i = 0; i < 4; ++i) draw_dumbbell_sign(canvas, kinds[i], cx - 105 + i * 70, cy + 10, 60);
  // A dumbbell lifted over the belt.
  float dy = cy - 62;
  canvas.stroke(line(cx - 36, dy, cx + 36, dy), 12, palette::outline);
  canvas.stroke(line(cx - 36, dy, cx + 36, dy), 6, palette::steel);
  // The weights cover 28 to 52 from the middle, hiding the bar's ends at 36.
  for (float side : {-1.0f, 1.0f})
    kit::blob(canvas, kit::rounded_rect(cx + side * 40 - 12, dy - 22, 24, 44, 8), kit::tone(palette::iron), 4);
  arrow(canvas, cx + 100, dy, 44, 0, palette::primary);
}

}  // namespace

// These wrappers give the file-local scenes names that other files can use, with the canvas and
// centre arguments draw_card passes to card.scene.
void jump_rope_scene(VectorCanvas& canvas, float cx, float cy) { jump_rope(canvas, cx, cy); }
void barbell_scene(VectorCanvas& canvas, float cx, float cy) { barbell(canvas, cx, cy); }
void balance_scene(VectorCanvas& canvas, float cx, float cy) { balance(canvas, cx, cy); }
void punching_bag_scene(VectorCanvas& canvas, float cx, float cy) { punching_bag(canvas, cx, cy); }
void stepper_scene(VectorCanvas& canvas, float cx, float cy) { stepper(canvas, cx, cy); }
void dumbbell_scene(VectorCanvas& canvas, float cx, float cy) { dumbbell(canvas, cx, cy); }

}  // namespace quillon::play_art
