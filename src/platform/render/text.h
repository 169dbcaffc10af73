#pragma once
// Text in the two embedded faces. font_face.h reads their outlines, metrics
// and kerning; the glyphs go through our own rasterizer into per-glyph images,
// made once per size and drawn through the renderer.
//
// Sizes are given by the height of a capital H in pixels. A line's box is
// placed so that its middle is the middle of the capitals, so centred text
// looks centred whatever the font's ascent and descent.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/font_face.h"
#include "platform/render/renderer.h"

namespace quillon {

using FontId = int;

struct TextStyle {
  enum class Align { left, center, right } halign = Align::left;
  enum class VAlign { top, middle, bottom } valign = VAlign::top;
  double xscale = 1, yscale = 1;
  Rgba color = white;
  std::optional<Rgba> bottom_color = std::nullopt;  // vertical gradient, top to bottom of the capitals
  double alpha = 1;
  std::optional<Rgba> shadow = std::nullopt;
  double shadow_dx = 0, shadow_dy = 2;
  double shadow_alpha = 0.3;
};

// The polished title look: a dark outline, a drop shadow, the base colour
// darkening downward, and a glossy highlight over the top half.
struct ShadedStyle {
  TextStyle::Align halign = TextStyle::Align::center;
  TextStyle::VAlign valign = TextStyle::VAlign::middle;
  double xscale = 1, yscale = 1;
  Rgba base = rgb(0xFF8A3D);
  std::optional<Rgba> highlight = std::nullopt;  // default: the base lightened
  Rgba outline = rgb(0x3B2418);
  double outline_px = 0;  // 0: about an eighth of the cap height
  double shadow_dy = 0;   // 0: about a tenth of the cap height
  double shadow_alpha = 0.35;
  double alpha = 1;
};

class Text {
 public:
  Text();
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  // The same face and size give the same id.
  FontId add_font(Face face, double cap_height_px);

  // A workshop job that makes, a glyph a step, what add_font makes at once,
  // and the outlines that shaded text (at its usual outline) draws around
  // the characters of `outlined`. It may run on another thread.
  std::function<bool()> making(Face face, double cap_height_px, std::string outlined = "");

  // Lines split at '\n'. (x, y) is the anchor the alignment refers to.
  void draw_text(Renderer& renderer, FontId font, double x, double y, std::string_view utf8,
                 const TextStyle& style = {});
  void draw_text_shaded(Renderer& renderer, FontId font, double x, double y, std::string_view utf8,
                        const ShadedStyle& style = {});

  // Widest line, with kerning, in pixels at scale 1.
  double text_width(FontId font, std::string_view utf8);
  double line_height(FontId font) const;
  double cap_height(FontId font) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillon
