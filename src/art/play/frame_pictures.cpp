// The play frame: count-in, go, clock, score circle, pause button and marks.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

using kit::LabelStyle;

// Frames 0, 1 and 2 show 3, 2 and 1, and the remainder keeps a higher frame number inside the
// array. The centre of 140 is half of the 280 declared for this picture below, so the two numbers
// must change together.
void count_badge(VectorCanvas& canvas, int frame) {
  const float c = 140;
  kit::soft_shadow(canvas, c, 262, 96, 14, 0.3);
  canvas.fill(kit::circle(c, c, 122), white);
  kit::blob(canvas, kit::circle(c, c, 110), kit::tone(palette::primary, palette::primary_dark, palette::primary_light));
  canvas.stroke(kit::circle(c, c, 92), 5, faded(white, 0.35));
  LabelStyle style;
  style.fill = white;
  style.outline_width = 12;
  style.gloss = true;
  const char* digits[3] = {"3", "2", "1"};
  kit::label(canvas, digits[frame % 3], c, c + 4, 120, style);
}

void go_label(VectorCanvas& canvas, int) {
  Path burst;
  burst.add_star(220, 120, 150, 104, 14, 6);
  canvas.fill(burst, faded(palette::grade_s, 0.9));
  canvas.fill(kit::circle(220, 120, 100), faded(white, 0.5));
  LabelStyle style;
  style.fill = palette::grade_c;
  style.fill_bottom = kit::darker(palette::grade_c, 0.25);
  style.outline_width = 14;
  style.gloss = true;
  kit::label(canvas, "GO!", 220, 124, 112, style);
}

// Every measure is a share of r, so the watch scales as a whole. The button goes first because its
// foot ends 0.98 r above the centre, just inside the white disc that then covers the join.
void stopwatch(VectorCanvas& canvas, float cx, float cy, float r) {
  canvas.fill(kit::rounded_rect(cx - r * 0.22f, cy - r * 1.32f, r * 0.44f, r * 0.34f, r * 0.08f), white);
  canvas.fill(kit::circle(cx, cy, r), white);
  canvas.fill(kit::circle(cx, cy, r * 0.74f), palette::panel_fill);
  Path hand;
  hand.move_to(cx, cy).line_to(cx + r * 0.34f, cy - r * 0.42f);
  canvas.stroke(hand, r * 0.16f, palette::primary_dark);
  canvas.fill(kit::circle(cx, cy, r * 0.14f), palette::primary_dark);
}

void clock_panel(VectorCanvas& canvas, int) {
  Path body = kit::rounded_rect(4, 8, 216, 72, 36);
  canvas.fill(kit::rounded_rect(4, 14, 216, 72, 36), faded(palette::outline, 0.25));
  kit::blob(canvas, body, kit::tone(palette::primary, palette::primary_dark, palette::primary_light));
  // The darker strip, x 58 to 208, is left bare here. The stopwatch has to follow it: its disc
  // reaches x 62 and overlaps the strip's left end.
  canvas.fill(kit::rounded_rect(58, 18, 150, 52, 26), faded(palette::primary_dark, 0.45));
  stopwatch(canvas, 38, 46, 24);
}

// The disc's centre is at y 72, but the picture is 150 high and its origin at y 75, so the disc
// sits 3 above the origin to leave room for the shadow.
void score_disc(VectorCanvas& canvas, int) {
  const float c = 72;
  kit::soft_shadow(canvas, c, 138, 52, 8, 0.25);
  canvas.fill(kit::circle(c, c, 64), white);
  kit::blob(canvas, kit::circle(c, c, 56),
            kit::tone(palette::secondary, palette::secondary_dark, palette::secondary_light));
  canvas.stroke(kit::circle(c, c, 47), 4, faded(white, 0.3));
}

PictureDecl mark(std::string name, std::string text, Rgba color, float width, float cap = 44) {
  // The drawing runs after this function has returned, so the lambda holds its own copies of the
  // text and the numbers.
  return centred(std::move(name), 1, width, 96, [text, color, width, cap](VectorCanvas& canvas, int) {
    LabelStyle style;
    style.fill = color;
    style.fill_bottom = kit::darker(color, 0.2);
    style.outline_width = 7;
    style.gloss = true;
    kit::star(canvas, 26, 30, 16, palette::grade_s);
    // Placed from the right edge, so it follows the width: 128 in a picture of 150, 210 in one of
    // 232.
    kit::star(canvas, width - 22, 66, 11, palette::grade_s);
    kit::label(canvas, text, width / 2, 50, cap, style);
  });
}

}  // namespace

void declare_frame_pictures(SpriteBank& bank) {
  bank.declare(centred("countdown_numbers", 3, 280, 280, count_badge, 0.75f));
  bank.declare(centred("countdown_go", 1, 440, 240, go_label, 0.6f));
  bank.declare(centred("clock_panel", 1, 224, 96, clock_panel));
  bank.declare(centred("score_circle", 1, 144, 150, score_disc));
  bank.declare(mark("hit_mark", "+1", palette::grade_c, 150));
  bank.declare(mark("miss_mark", "MISS", palette::energy, 200));
  // Shown at x 523: narrow enough to stay on the screen.
  bank.declare(mark("perfect_mark", "PERFECT!", palette::grade_s, 232, 34));
}

}  // namespace quillon::play_art
