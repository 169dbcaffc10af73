/*
 * Draws single lines of text in the display face, taking the font for the asked cap height from
 * the engine's text service on each call, and builds the text of a time.
 */
#include "play/play_text.h"

namespace quillon {

void draw_outlined(Engine& engine, double cap_height, double x, double y, std::string_view text, TextStyle::Align align,
                   Rgba color, double scale, double alpha) {
  Text& faces = engine.text();
  ShadedStyle style;
  style.halign = align;
  // Base and highlight share one colour, so the shaded style gives a flat face with an outline.
  style.base = color;
  style.highlight = color;
  style.outline = text_outline;
  style.xscale = style.yscale = scale;
  style.alpha = alpha;
  faces.draw_text_shaded(engine.renderer(), faces.add_font(Face::display, cap_height), x, y, text, style);
}

void draw_plain(Engine& engine, double cap_height, double x, double y, std::string_view text, Rgba color,
                TextStyle::Align align, double alpha) {
  Text& faces = engine.text();
  TextStyle style;
  style.halign = align;
  style.valign = TextStyle::VAlign::middle;
  style.color = color;
  style.alpha = alpha;
  faces.draw_text(engine.renderer(), faces.add_font(Face::display, cap_height), x, y, text, style);
}

std::string play_time_text(int seconds, int fraction) {
  return string_prepend(seconds) + "\"" + string_prepend(fraction);
}

}  // namespace quillon
