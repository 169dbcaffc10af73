// The results screen: panel, grade bar and pointer, row icons, grade letters and buttons.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

using kit::LabelStyle;

void results_panel(VectorCanvas& canvas, int) {
  kit::popup_panel(canvas, 0, 0, 540, 620, "RESULTS", palette::secondary);
  // The well behind the counted rows and the stamp.
  canvas.fill(kit::rounded_rect(34, 282, 472, 208, 20), palette::panel_shadow);
  canvas.fill(kit::rounded_rect(34, 288, 472, 202, 20), faded(palette::panel_fill, 0.6));
}

// Bands from the right end: F, C, B, A, S, as the fill runs leftwards. The
// two end bands reach under their neighbours so only the outer ends are round.
void grade_bar(VectorCanvas& canvas, int) {
  const float w = 360, h = 28, r = 14;
  const float edges[6] = {0, 0.21f, 0.41f, 0.61f, 0.81f, 1};
  canvas.fill(kit::rounded_rect(-4, 0, w + 8, h + 8, r + 4), faded(palette::outline, 0.2));
  canvas.fill(kit::rounded_rect(-4, -4, w + 8, h + 8, r + 4), palette::panel_border);
  auto band_paint = [h](int g) {
    Rgba color = kit::grade_color(g);
    return Paint::linear(0, 0, 0, h, {{0, kit::lighter(color, 0.25)}, {1, kit::darker(color, 0.1)}});
  };
  auto left_of = [&](int g) { return w * (1 - edges[g + 1]); };
  auto right_of = [&](int g) { return w * (1 - edges[g]); };
  canvas.fill(kit::rounded_rect(left_of(4), 0, right_of(4) - left_of(4) + r, h, r), band_paint(4));
  canvas.fill(kit::rounded_rect(left_of(0) - r, 0, right_of(0) - left_of(0) + r, h, r), band_paint(0));
  for (int g = 1; g <= 3; ++g) canvas.fill(Path().add_rect(left_of(g), 0, right_of(g) - left_of(g), h), band_paint(g));
  for (int g = 0; g < 5; ++g) {
    LabelStyle style;
    style.outline_width = 3;
    style.shadow_dy = 0;
    char letter[2] = {kit::grade_char(g), 0};
    kit::label(canvas, letter, (left_of(g) + right_of(g)) / 2, h / 2, 15, style);
  }
  canvas.fill(kit::rounded_rect(10, 3, w - 20, 5, 2.5f), faded(white, 0.35));
}

void pointer(VectorCanvas& canvas, int) {
  Path tip;
  tip.add_polygon({16, 2, 30, 24, 2, 24});
  canvas.stroke(tip, 6, palette::outline);
  canvas.fill(tip, palette::primary);
  canvas.fill(Path().add_polygon({16, 8, 22, 18, 12, 18}), palette::primary_light);
}

void scale_icon(VectorCanvas& canvas, float cx, float cy, float s) {
  Path body = kit::rounded_rect(cx - s * 0.42f, cy - s * 0.36f, s * 0.84f, s * 0.72f, s * 0.16f);
  kit::blob(canvas, body, kit::tone(palette::steel));
  canvas.fill(kit::rounded_rect(cx - s * 0.26f, cy - s * 0.26f, s * 0.52f, s * 0.24f, s * 0.07f), white);
  Path needle;
  needle.move_to(cx, cy - s * 0.06f).line_to(cx + s * 0.1f, cy - s * 0.22f);
  canvas.stroke(needle, s * 0.05f, palette::energy);
  canvas.fill(kit::rounded_rect(cx - s * 0.32f, cy + s * 0.08f, s * 0.22f, s * 0.16f, s * 0.05f), palette::iron_light);
  canvas.fill(kit::rounded_rect(cx + s * 0.1f, cy + s * 0.08f, s * 0.22f, s * 0.16f, s * 0.05f), palette::iron_light);
}

// The shared grade letters' look.
void grade_letter(VectorCanvas& canvas, int grade) {
  LabelStyle style;
  style.fill = kit::lighter(kit::grade_color(grade), 0.25);
  style.fill_bottom = kit::grade_color(grade);
  style.outline = kit::grade_outline(grade);
  style.outline_width = 10;
  style.shadow_dy = 8;
  style.gloss = true;
  kit::label(canvas, std::string(1, kit::grade_char(grade)), 90, 86, 120, style);
}

}  // namespace

void declare_results_pictures(SpriteBank& bank) {
  bank.declare(centred("results_panel", 1, 540, 620, results_panel));
  PictureDecl bar{"grade_bar", 1, 368, 40, 4, 18};
  bar.draw = [](VectorCanvas& canvas, int frame) {
    canvas.translate(4, 4);
    grade_bar(canvas, frame);
  };
  bank.declare(bar);
  // The fill over the bar: drawn in part, from the bar's right end, at 0.3.
  PictureDecl glow{"grade_fill", 1, 360, 28};
  glow.draw = [](VectorCanvas& canvas, int) { canvas.fill(kit::rounded_rect(0, 0, 360, 28, 14), palette::outline); };
  bank.declare(glow);
  PictureDecl tip{"grade_pointer", 1, 32, 30, 16, 0};
  tip.draw = pointer;
  bank.declare(tip);
  bank.declare(centred("scale_icon", 1, 56, 56, [](VectorCanvas& c, int) { scale_icon(c, 28, 28, 50); }));
  // The selector (over the stats screen) shows the best grade at 0.85 of the
  // shared letters' size, so it is made at that size.
  PictureDecl selector_grade = centred("selector_grade", 5, 180, 180, grade_letter, 0.85f);
  selector_grade.group = picture_groups::hub;
  bank.declare(std::move(selector_grade));
}

}  // namespace quillon::play_art
