// The mini-game selector: popup panel with its strip window and close button,
// the cards (each game's art file declares its own), the lock badges and the
// play button.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

// The popup picture's origin sits 290 and 275 units into it; the strip window
// and the close button are placed to match the positions the popup uses.
void popup(VectorCanvas& canvas, int) {
  kit::popup_panel(canvas, 0, 0, 556, 610, "CHOOSE A GAME", palette::primary);
  canvas.fill(kit::rounded_rect(98, 98, 352, 408, 26), palette::panel_border);
  canvas.fill(kit::rounded_rect(104, 104, 340, 400, 22), palette::panel_shadow);
  kit::round_button(canvas, 522, 38, 34, {kit::ButtonStyle::danger, kit::Icon::close, {}});
}

void window(VectorCanvas& canvas, int) { canvas.fill(kit::rounded_rect(0, 0, 336, 392, 22), palette::panel_shadow); }

void draw_card(VectorCanvas& canvas, const SelectorCard& card) {
  float left = 205.5f - 158, top = 10, w = 316, h = 372;
  canvas.fill(kit::rounded_rect(left, top + 4, w, h, 22), faded(palette::outline, 0.18));
  Path face = kit::rounded_rect(left, top, w, h, 22);
  canvas.fill(face, Paint::linear(0, top, 0, top + h, {{0, card.sky_top}, {1, card.sky_bottom}}));
  canvas.fill(kit::rounded_rect(left, top + h * 0.62f, w, h * 0.38f, 22), faded(palette::floor, 0.9));
  canvas.fill(Path().add_rect(left, top + h * 0.62f, w, 18), faded(palette::floor, 0.9));
  canvas.fill(kit::rounded_rect(left + 14, top + 10, w - 28, 10, 5), faded(white, 0.45));
  // A little smaller than in the lessons, so the paging arrows beside the
  // window cover none of it.
  canvas.save();
  canvas.translate(205.5f, 160);
  canvas.scale(0.86f);
  canvas.translate(-205.5f, -160);
  card.scene(canvas, 205.5f, 160);
  canvas.restore();
  kit::LabelStyle style;
  style.fill = white;
  style.outline_width = 5;
  kit::label(canvas, card.title, 205.5f, 338, 30, style);
}

// Drawn towards the lower left of its box, so that from the badge's place it
// sits inside the picture window's corner rather than over its frame. The
// frame is the grade every earlier game needs.
void lock_badge(VectorCanvas& canvas, int needed) {
  const float cx = 50, cy = 80;
  kit::soft_shadow(canvas, cx, cy + 44, 36, 6, 0.25);
  canvas.fill(kit::circle(cx, cy, 42), palette::panel_border);
  kit::blob(canvas, kit::circle(cx, cy, 37), kit::tone(rgb(0x6B5A50)));
  kit::lock(canvas, cx - 3, cy - 2, 52);
  grade_badge(canvas, needed, cx + 28, cy + 26, 16);
}

}  // namespace

PictureDecl selector_card_picture(std::string name, SelectorCard card) {
  PictureDecl decl{std::move(name), 1, 411, 392, 205.5f, 196};
  decl.draw = [card](VectorCanvas& canvas, int) { draw_card(canvas, card); };
  decl.group = picture_groups::hub;
  return decl;
}

void declare_selector_pictures(SpriteBank& bank) {
  PictureDecl panel{"minigame_popup", 1, 566, 610, 290, 275};
  panel.draw = popup;
  bank.declare(panel);
  PictureDecl strip_window{"strip_window", 1, 336, 392};
  strip_window.draw = window;
  bank.declare(strip_window);
  bank.declare(centred(selector_lock_picture, 5, 128, 132, lock_badge));  // F to S
  bank.declare(kit::button_picture(
      "play_minigame_button",
      {{kit::ButtonStyle::primary, kit::Icon::play, "PLAY"}, {kit::ButtonStyle::cream, kit::Icon::none, "LOCKED"}},
      kit::ButtonShape::pill, 230, 92));
}

}  // namespace quillon::play_art
