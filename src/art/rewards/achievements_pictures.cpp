// The achievements panel: the panel with its title and list window, the row
// card, the locked and unlocked badges, the sparkle and the close button.
#include "art/hub/hub_art.h"
#include "art/kit/kit.h"
#include "art/rewards/rewards_art.h"

namespace quillon::rewards_art {

namespace {

using kit::ButtonStyle;
using kit::Icon;

// The panel stands at (320, 420) with its origin 300 below its top; the list
// window it frames lies from 123 above the origin, 462 high.
constexpr float panel_width = 580, panel_height = 685, panel_origin_y = 300;
constexpr float list_top = panel_origin_y - 123, list_height = 462;

void panel(VectorCanvas& canvas, int) {
  kit::popup_panel(canvas, 0, 0, panel_width, panel_height, "ACHIEVEMENTS", palette::secondary);
  Path window = kit::rounded_rect(22, list_top - 10, panel_width - 44, list_height + 20, 18);
  canvas.fill(window, palette::panel_shadow);
  canvas.stroke(window, 3, faded(palette::panel_border, 0.25));
}

// Row cards are drawn from 63 left of and 54 above the row's anchor.
constexpr float row_width = 500, row_height = 100;

void row_card(VectorCanvas& canvas, int) {
  kit::soft_shadow(canvas, row_width / 2, row_height - 2, row_width / 2 - 20, 6, 0.18);
  Path card = kit::rounded_rect(2, 2, row_width - 4, row_height - 8, 20);
  kit::blob(canvas, card, kit::tone(palette::panel_fill, palette::panel_shadow, white), 0);
  canvas.stroke(card, 3, faded(palette::panel_border, 0.35));
}

// Frame 0 locked (a grey padlock badge), frame 1 unlocked (a gold trophy).
void status_badge(VectorCanvas& canvas, int frame) {
  const float c = 36, r = 31;
  if (frame == 0) {
    kit::blob(canvas, kit::circle(c, c, r), kit::tone(palette::grade_f), 4);
    kit::lock(canvas, c, c + 1, 34);
  } else {
    kit::blob(canvas, kit::circle(c, c, r), kit::tone(palette::grade_s), 4);
    kit::trophy(canvas, c, c + 1, 38, white);
  }
}

void sparkle(VectorCanvas& canvas, int) {
  const float c = 20;
  Path star;
  star.move_to(c, 0);
  star.quad_to(c + 3, c - 3, c * 2, c);
  star.quad_to(c + 3, c + 3, c, c * 2);
  star.quad_to(c - 3, c + 3, 0, c);
  star.quad_to(c - 3, c - 3, c, 0);
  canvas.fill(star, palette::coin_shine);
  canvas.fill(kit::circle(c, c, 4), white);
}

}  // namespace

void declare_achievement_pictures(SpriteBank& bank) {
  bank.declare(
      hub_art::picture("achievements_panel", panel_width, panel_height, panel_width / 2, panel_origin_y, panel));
  bank.declare(hub_art::picture("achievement_row", row_width, row_height, 63, 54, row_card));
  bank.declare(hub_art::picture("achievement_status", 72, 72, 36, 41.5f, status_badge, 2));
  bank.declare(hub_art::picture("achievement_sparkle", 40, 40, 20, 20, sparkle));
  bank.declare(kit::button_picture("achievements_close", ButtonStyle::danger, Icon::close, 84));
}

}  // namespace quillon::rewards_art
