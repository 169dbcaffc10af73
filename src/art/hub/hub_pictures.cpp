/*
 * Fills the sprite bank with the hub's pictures and holds the drawing pieces they share.
 * declare_hub_pictures is the way in: it opens the hub's grouping, settles the fallback logo, then
 * runs the declarations of the front, stats, settings, shop and board sections. Tiles and capsules
 * are painted in layers from back to front, so the order of the fills matters.
 */
#include "art/hub/hub_art.h"
#include "art/pictures.h"

namespace quillon {

namespace hub_art {

PictureDecl picture(std::string name, float width, float height, float origin_x, float origin_y,
                    std::function<void(VectorCanvas&, int)> draw, int frames) {
  PictureDecl d;
  d.name = std::move(name);
  d.frames = frames;
  d.width = width;
  d.height = height;
  d.origin_x = origin_x;
  d.origin_y = origin_y;
  d.draw = std::move(draw);
  return d;
}

void tile_button(VectorCanvas& canvas, float cx, float cy, float w, float h, const kit::Tone& tone, kit::Icon icon) {
  // The lip is the strip of the darker shape left showing below the raised face. A tile of 168 by
  // 148 gets a lip of about 13 and corners of about 36.
  float lip = h * 0.09f, r = std::min(w, h) * 0.24f;
  float x = cx - w / 2, y = cy - h / 2;
  Path shape = kit::rounded_rect(x, y, w, h, r);
  Path raised = kit::rounded_rect(x, y, w, h - lip, r);
  kit::outline(canvas, shape, kit::button_outline);
  canvas.fill(shape, tone.shade);
  canvas.fill(raised, Paint::linear(0, y, 0, y + h - lip, {{0, tone.light}, {0.45f, tone.base}, {1, tone.base}}));
  canvas.fill(kit::rounded_rect(x + w * 0.16f, y + h * 0.07f, w * 0.68f, h * 0.13f, h * 0.065f), faded(white, 0.3));
  float size = std::min(w, h) * 0.62f;
  // Drawn first and 4% of the height lower, this copy is the white icon's shadow. Both copies move
  // up by half a lip to centre on the raised face.
  kit::draw_icon(canvas, icon, cx, cy - lip / 2 + h * 0.04f, size, tone.shade, tone.shade);
  kit::draw_icon(canvas, icon, cx, cy - lip / 2, size, white, tone.base);
}

void counter_capsule(VectorCanvas& canvas, float left, float right, float cy, float height) {
  float r = height / 2;
  canvas.fill(kit::rounded_rect(left, cy - r + 3, right - left, height, r), faded(palette::outline, 0.18));
  canvas.fill(kit::rounded_rect(left, cy - r, right - left, height, r), palette::energy_bar_back);
  canvas.fill(kit::rounded_rect(left + r * 0.6f, cy - r + 5, right - left - r * 1.2f, height * 0.2f, height * 0.1f),
              faded(white, 0.16));
}

// Stand-ins while the shared art has no picture of that name.
void declare_missing_shared(SpriteBank& bank) {
  // A logo already in the bank wins, so shared art has to be declared before this runs.
  if (bank.find("logo") != no_sprite) return;
  bank.declare(picture("logo", 460, 190, 230, 95, [](VectorCanvas& canvas, int) {
    kit::ribbon(canvas, 230, 128, 330, 54, palette::secondary, "");
    kit::LabelStyle style;
    style.fill = palette::primary_light;
    style.fill_bottom = palette::primary;
    style.outline_width = 9;
    style.gloss = true;
    kit::label(canvas, "QUILLON", 230, 70, 76, style);
    kit::LabelStyle tagline;
    tagline.outline_width = 4;
    kit::label(canvas, "GET FIT, HAVE FUN", 230, 126, 22, tagline);
  }));
}

}  // namespace hub_art

void declare_hub_pictures(SpriteBank& bank) {
  SpriteBank::Grouping hub(bank, picture_groups::hub);
  hub_art::declare_missing_shared(bank);
  hub_art::declare_front_pictures(bank);
  hub_art::declare_stats_pictures(bank);
  hub_art::declare_settings_pictures(bank);
  hub_art::declare_shop_pictures(bank);
  hub_art::declare_board_pictures(bank);
}

}  // namespace quillon
