// What the overlay's lessons share: the picture's size and place, the words
// and the card the scene stands on. Each game's art file draws its own.
#include "art/play/play_art.h"

namespace quillon::play_art {

PictureDecl lesson_picture(std::string name, std::string group, std::function<void(VectorCanvas&)> draw) {
  PictureDecl decl =
      centred(std::move(name), 1, 460, 400, [draw = std::move(draw)](VectorCanvas& canvas, int) { draw(canvas); });
  // A room's overlay shows its own lesson only.
  decl.group = std::move(group);
  return decl;
}

void lesson_words(VectorCanvas& canvas, std::span<const char* const> lines, float first_y, float spacing) {
  kit::LabelStyle style;
  style.face = Face::plain;
  style.fill = palette::brown_text;
  style.outline_width = 0;
  style.shadow_dy = 0;
  for (size_t line = 0; line < lines.size(); ++line) {
    float cap = 22, width = kit::text_width(Face::plain, lines[line], cap);
    style.xscale = width > 430 ? 430 / width : 1;
    kit::label(canvas, lines[line], 230, first_y + float(line) * spacing, cap, style);
  }
}

void lesson_card(VectorCanvas& canvas, float top, float height) {
  canvas.fill(kit::rounded_rect(20, top, 420, height, 22), palette::panel_shadow);
  canvas.fill(kit::rounded_rect(20, top + 6, 420, height - 6, 22), rgb(0xFFFDF7));
}

}  // namespace quillon::play_art
