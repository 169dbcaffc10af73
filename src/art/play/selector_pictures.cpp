// The mini-game selector: popup panel with its strip window and close button,
// the six strip cards, the five lock badges, the play button and the arrows.
#include "art/play/play_art.h"

namespace quillon::play_art {

namespace {

const char* const card_titles[6] = {"Jump Rope", "Barbell", "Balance", "Punching Bag", "Stepper", "Dumbbell"};
const Rgba card_skies[6][2] = {{rgb(0x7FD3F7), rgb(0xC9EEFF)}, {rgb(0xFFB071), rgb(0xFFE2C4)},
                               {rgb(0x7DE0C2), rgb(0xD6F7EC)}, {rgb(0xF7B7D2), rgb(0xFFE4EF)},
                               {rgb(0xB8A5F5), rgb(0xE6DEFF)}, {rgb(0xFFD34E), rgb(0xFFF1B8)}};

// The popup picture's origin sits 290 and 275 units into it; the strip window
// and the close button are placed to match the positions the popup uses.
void popup(VectorCanvas& canvas, int) {
  kit::popup_panel(canvas, 0, 0, 556, 610, "CHOOSE A GAME", palette::primary);
  canvas.fill(kit::rounded_rect(98, 98, 352, 408, 26), palette::panel_border);
  canvas.fill(kit::rounded_rect(104, 104, 340, 400, 22), palette::panel_shadow);
  kit::round_button(canvas, 522, 38, 34, {kit::ButtonStyle::danger, kit::Icon::close, {}});
}

void window(VectorCanvas& canvas, int) { canvas.fill(kit::rounded_rect(0, 0, 336, 392, 22), palette::panel_shadow); }

void card(VectorCanvas& canvas, int frame) {
  float left = 205.5f - 158, top = 10, w = 316, h = 372;
  canvas.fill(kit::rounded_rect(left, top + 4, w, h, 22), faded(palette::outline, 0.18));
  Path face = kit::rounded_rect(left, top, w, h, 22);
  canvas.fill(face, Paint::linear(0, top, 0, top + h, {{0, card_skies[frame][0]}, {1, card_skies[frame][1]}}));
  canvas.fill(kit::rounded_rect(left, top + h * 0.62f, w, h * 0.38f, 22), faded(palette::floor, 0.9));
  canvas.fill(Path().add_rect(left, top + h * 0.62f, w, 18), faded(palette::floor, 0.9));
  canvas.fill(kit::rounded_rect(left + 14, top + 10, w - 28, 10, 5), faded(white, 0.45));
  // A little smaller than in the lessons, so the paging arrows beside the
  // window cover none of it.
  canvas.save();
  canvas.translate(205.5f, 160);
  canvas.scale(0.86f);
  canvas.translate(-205.5f, -160);
  minigame_scene(canvas, frame, 205.5f, 160);
  canvas.restore();
  kit::LabelStyle style;
  style.fill = white;
  style.outline_width = 5;
  kit::label(canvas, card_titles[frame], 205.5f, 338, 30, style);
}

// Drawn towards the lower left of its box, so that from the badge's place it
// sits inside the picture window's corner rather than over its frame.
void lock_badge(VectorCanvas& canvas, int frame) {
  const float cx = 50, cy = 80;
  kit::soft_shadow(canvas, cx, cy + 44, 36, 6, 0.25);
  canvas.fill(kit::circle(cx, cy, 42), palette::panel_border);
  kit::blob(canvas, kit::circle(cx, cy, 37), kit::tone(rgb(0x6B5A50)));
  kit::lock(canvas, cx - 3, cy - 2, 52);
  // The grade every earlier mini-game needs: A for the first four, S after.
  int needed = frame < 3 ? 3 : 4;
  grade_badge(canvas, needed, cx + 28, cy + 26, 16);
}

}  // namespace

void declare_selector_pictures(SpriteBank& bank) {
  PictureDecl panel{"minigame_popup", 1, 566, 610, 290, 275};
  panel.draw = popup;
  bank.declare(panel);
  PictureDecl strip_window{"strip_window", 1, 336, 392};
  strip_window.draw = window;
  bank.declare(strip_window);
  PictureDecl cards{"strip_pictures", 6, 411, 392, 205.5f, 196};
  cards.draw = card;
  bank.declare(cards);
  bank.declare(centred("minigame_lock", 5, 128, 132, lock_badge));
  bank.declare(kit::button_picture(
      "play_minigame_button",
      {{kit::ButtonStyle::primary, kit::Icon::play, "PLAY"}, {kit::ButtonStyle::cream, kit::Icon::none, "LOCKED"}},
      kit::ButtonShape::pill, 230, 92));
}

}  // namespace quillon::play_art
