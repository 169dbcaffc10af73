// The game's icon: a dumbbell over the gym's sky and floor. The window uses
// the `app_icon` picture; the web page's icons are drawn from the same code at
// their own sizes.
#include "art/kit/kit.h"
#include "art/shared/scenes.h"

namespace quillon {

namespace {

constexpr float icon_design = 512;

// Sky down to the gym floor, with one plank line: hard stops in one gradient.
Paint room_paint() {
  return Paint::linear(0, 0, 0, icon_design,
                       {{0.0f, palette::sky_top},
                        {0.70f, palette::sky_bottom},
                        {0.70f, palette::floor},
                        {0.83f, palette::floor},
                        {0.83f, palette::floor_plank},
                        {0.845f, palette::floor_plank},
                        {0.845f, palette::floor},
                        {1.0f, palette::floor}});
}

void dumbbell(VectorCanvas& canvas) {
  const float outline = 12;
  kit::Tone bar = kit::tone(rgb(0xB9C3CD));
  kit::Tone plate = kit::tone(palette::primary, palette::primary_dark, palette::primary_light);
  kit::Tone grip = kit::tone(palette::panel_border);
  kit::blob(canvas, kit::capsule(-150, 0, 17, 150, 0, 17), bar, outline);
  kit::blob(canvas, kit::rounded_rect(-52, -21, 104, 42, 21), grip, outline);
  for (float side : {-1.0f, 1.0f}) {
    kit::blob(canvas, kit::rounded_rect(side * 97 - 29, -100, 58, 200, 24), plate, outline);
    kit::blob(canvas, kit::rounded_rect(side * 146 - 20, -72, 40, 144, 18), plate, outline);
  }
}

}  // namespace

void draw_app_icon(VectorCanvas& canvas, bool full_bleed, float content) {
  Path background = full_bleed ? kit::rounded_rect(0, 0, icon_design, icon_design, 0)
                               : kit::rounded_rect(8, 8, icon_design - 16, icon_design - 16, 110);
  canvas.fill(background, room_paint());
  canvas.save();
  canvas.translate(icon_design / 2, icon_design / 2);
  canvas.scale(content);
  canvas.translate(-icon_design / 2, -icon_design / 2);
  canvas.fill(kit::circle(256, 250, 178), rgb(0xFFFFFF, 70));
  kit::soft_shadow(canvas, 256, 392, 180, 26);
  canvas.save();
  canvas.translate(256, 286);
  canvas.rotate(12);
  dumbbell(canvas);
  canvas.restore();
  kit::star(canvas, 420, 110, 34, palette::coin);
  kit::star(canvas, 92, 150, 20, palette::coin_shine);
  canvas.restore();
}

void declare_app_icon(SpriteBank& bank) {
  PictureDecl icon{"app_icon", 1, icon_design, icon_design};
  icon.raster_scale = 0.25f;  // 128 px: what a window manager shows
  icon.draw = [](VectorCanvas& canvas, int) { draw_app_icon(canvas, false, 1.0f); };
  icon.group = picture_groups::splash;  // the window takes it as it opens
  bank.declare(icon);
}

}  // namespace quillon
