// The world board's panel and its opt-in card: the panel, the bands behind
// the rows and the player's own, the small grade badges and pro-gear mark of the
// rows, the switch, the redraw button and the card's two buttons.
#include "art/hub/hub_art.h"
#include "art/play/play_art.h"

namespace quillon::hub_art {

namespace {

using kit::ButtonFace;
using kit::ButtonShape;
using kit::ButtonStyle;
using kit::Icon;

constexpr float panel_width = 580, panel_height = 860;

// A rule above the player's name.
void board_inside(VectorCanvas& canvas, float w, float h) {
  canvas.fill(kit::rounded_rect(40, h / 2 + 228, w - 80, 4, 2), palette::panel_shadow);
}

void grade(VectorCanvas& canvas, int frame) { play_art::grade_badge(canvas, frame, 20, 20, 17); }

void pro_mark(VectorCanvas& canvas, int) {
  canvas.fill(kit::rounded_rect(1, 3, 42, 22, 10), palette::outline);
  kit::blob(canvas, kit::rounded_rect(3, 5, 38, 18, 8), kit::tone(palette::primary));
  kit::LabelStyle style;
  style.outline_width = 0;
  style.shadow_dy = 0;
  kit::label(canvas, "PRO", 22, 14, 10, style);
}

}  // namespace

void declare_board_pictures(SpriteBank& bank) {
  bank.declare(picture("board_panel", panel_width, panel_height, panel_width / 2, panel_height / 2,
                       [](VectorCanvas& canvas, int) {
                         kit::popup_panel(canvas, 0, 0, panel_width, panel_height, "WORLD BOARD");
                         board_inside(canvas, panel_width, panel_height);
                       }));
  // Behind every other row of the top ten.
  bank.declare(picture("board_row_band", 520, 38, 260, 19, [](VectorCanvas& canvas, int) {
    canvas.fill(kit::rounded_rect(0, 0, 520, 38, 14), faded(palette::panel_shadow, 0.8));
  }));
  // Behind the player's own row.
  bank.declare(picture("board_own_band", 528, 56, 264, 28, [](VectorCanvas& canvas, int) {
    canvas.fill(kit::rounded_rect(0, 0, 528, 56, 18), palette::secondary_dark);
    canvas.fill(kit::rounded_rect(4, 4, 520, 48, 15), palette::secondary_light);
  }));
  bank.declare(picture("board_grade", 40, 40, 20, 20, grade, 5));
  bank.declare(picture("board_pro_mark", 44, 28, 22, 14, pro_mark));
  bank.declare(kit::button_picture("board_switch",
                                   {ButtonFace{ButtonStyle::secondary, Icon::check, "BOARD ON"},
                                    ButtonFace{ButtonStyle::cream, Icon::close, "BOARD OFF"}},
                                   ButtonShape::pill, 330, 74));
  bank.declare(kit::button_picture("board_redraw_button", ButtonStyle::secondary, Icon::reset, 80));
  bank.declare(picture("board_opt_in_card", 520, 520, 260, 260,
                       [](VectorCanvas& canvas, int) { kit::popup_panel(canvas, 0, 0, 520, 520, "WORLD BOARD"); }));
  bank.declare(kit::button_picture("board_yes_button", {ButtonFace{ButtonStyle::primary, Icon::check, "YES"}},
                                   ButtonShape::pill, 176, 80));
  bank.declare(kit::button_picture("board_not_now_button", {ButtonFace{ButtonStyle::secondary, Icon::none, "NOT NOW"}},
                                   ButtonShape::pill, 210, 80));
}

}  // namespace quillon::hub_art
