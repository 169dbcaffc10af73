#pragma once
// Text as vector paths, from the same two embedded faces the Text API uses,
// so that titles, digits and labels inside pictures are shaded and outlined
// like any other shape and rasterized at the size they are drawn.
//
// Sizes are the height of a capital H; y is the middle of the capitals, so
// centred labels look centred.
#include <optional>
#include <string_view>

#include "art/kit/palette.h"
#include "platform/render/text.h"
#include "platform/render/vector.h"

namespace quillon::kit {

using Align = TextStyle::Align;

// The outline of one line of text.
Path text_path(Face face, std::string_view utf8, float cap_height, float x, float y, Align align = Align::center);
float text_width(Face face, std::string_view utf8, float cap_height);

struct LabelStyle {
  Face face = Face::display;
  Align align = Align::center;
  Rgba fill = white;
  std::optional<Rgba> fill_bottom;  // a vertical gradient over the capitals
  Rgba outline = palette::outline;
  float outline_width = -1;  // -1: a sixth of the cap height; 0: none
  float shadow_dy = -1;      // -1: a tenth of the cap height; 0: none
  double shadow_alpha = 0.35;
  bool gloss = false;  // a light band over the top half of the letters
  float xscale = 1;    // narrows or widens the letters around the anchor
};

// Outlined display text: shadow, outline, fill, gloss.
void label(VectorCanvas& canvas, std::string_view utf8, float x, float y, float cap_height,
           const LabelStyle& style = {});

}  // namespace quillon::kit
