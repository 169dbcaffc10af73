// The stats panel's pictures: the back button, the energy counter, the three
// bottom tiles with their captions, the mat, the weight plates and the podium
// where the daily gift stands.
#include "art/hub/hub_art.h"

namespace quillon::hub_art {

namespace {

using kit::ButtonStyle;
using kit::Icon;

const char* const captions[3] = {"PLAY", "SHOP", "AWARDS"};

// The capsule runs from 104 px left of the bar's position to just under the plus button.
void energy_counter(VectorCanvas& canvas, int) {
  counter_capsule(canvas, 24, 190, 30, 50);
  kit::bolt(canvas, 24, 30, 50);
}

void bottom_tile(VectorCanvas& canvas, int frame) {
  static const kit::Tone tones[3] = {kit::button_tone(ButtonStyle::primary), kit::button_tone(ButtonStyle::secondary),
                                     kit::tone(palette::grade_a)};
  static const Icon icons[3] = {Icon::play, Icon::shop, Icon::medal};
  tile_button(canvas, 96, 86, 168, 148, tones[frame], icons[frame]);
}

void caption(VectorCanvas& canvas, int frame) {
  kit::LabelStyle style;
  style.outline_width = 5;
  kit::label(canvas, captions[frame], 110, 22, 26, style);
}

// A foam mat in perspective with the body standing in its middle.
void mat(VectorCanvas& canvas, int frame) {
  Rgba color = frame == 1 ? palette::mat_blue : palette::secondary;
  kit::Tone t = kit::tone(color);
  kit::soft_shadow(canvas, 170, 70, 160, 16, 0.3);
  Path edge = kit::rounded_rect(20, 26, 300, 46, 20);
  canvas.fill(edge, t.shade);
  Path top = kit::rounded_rect(26, 12, 288, 46, 20);
  canvas.fill(top, Paint::linear(0, 12, 0, 58, {{0, t.light}, {0.4f, t.base}, {1, t.base}}));
  for (float y : {24.0f, 46.0f}) canvas.stroke(kit::capsule(50, y, 1, 290, y, 1), 2.5f, faded(white, 0.35));
}

void weight_plate(VectorCanvas& canvas, float cx, float cy, float r, Rgba color) {
  kit::Tone t = kit::tone(color);
  canvas.fill(kit::circle(cx + r * 0.08f, cy + r * 0.06f, r), t.shade);
  kit::blob(canvas, kit::circle(cx, cy, r), t);
  canvas.stroke(kit::circle(cx, cy, r * 0.7f), r * 0.08f, faded(t.shade, 0.7));
  canvas.fill(kit::circle(cx, cy, r * 0.2f), palette::steel);
  canvas.fill(kit::circle(cx, cy, r * 0.1f), palette::iron);
}

void plates(VectorCanvas& canvas, int) {
  kit::soft_shadow(canvas, 60, 104, 50, 9, 0.28);
  weight_plate(canvas, 74, 62, 44, palette::iron);
  weight_plate(canvas, 48, 76, 30, palette::energy);
}

void podium(VectorCanvas& canvas, int) {
  kit::Tone wood = kit::tone(palette::primary_light);
  kit::soft_shadow(canvas, 50, 52, 48, 8, 0.3);
  Path side;
  side.move_to(8, 20);
  side.line_to(8, 42);
  side.arc(50, 42, 42, 11, 180, 180);
  side.line_to(92, 20);
  side.close();
  canvas.fill(side, Paint::linear(8, 0, 92, 0, {{0, wood.base}, {0.6f, wood.base}, {1, wood.shade}}));
  canvas.fill(kit::ellipse(50, 20, 42, 11), wood.light);
  canvas.stroke(kit::ellipse(50, 20, 35, 8), 2, faded(white, 0.5));
}

}  // namespace

void declare_stats_pictures(SpriteBank& bank) {
  bank.declare(kit::button_picture("hub_back_button", ButtonStyle::secondary, Icon::back, 80));
  bank.declare(picture("hub_energy_bar", 210, 62, 128, 30, energy_counter));
  bank.declare(picture("hub_unlimited", 90, 60, 45, 30,
                       [](VectorCanvas& canvas, int) { kit::infinity_bolt(canvas, 45, 30, 56); }));
  bank.declare(picture("hub_bottom_buttons", 192, 176, 96, 86, bottom_tile, 3));
  bank.declare(picture("hub_bottom_captions", 220, 48, 110, 0, caption, 3));
  bank.declare(picture("hub_stat_mats", 340, 96, 170, 36, mat, 2));
  // The plates lean against the right edge of the screen, clear of the gift.
  bank.declare(picture("hub_plates", 120, 120, 40, 60, plates));
  bank.declare(picture("hub_gift_stand", 100, 66, 50, -28, podium));
}

}  // namespace quillon::hub_art
