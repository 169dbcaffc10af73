#pragma once
// Pieces shared by the hub's picture files.
#include <functional>
#include <string>

#include "art/groups.h"
#include "art/kit/glyphs.h"
#include "art/kit/kit.h"

namespace quillon::hub_art {

void declare_front_pictures(SpriteBank& bank);
void declare_stats_pictures(SpriteBank& bank);
void declare_settings_pictures(SpriteBank& bank);
void declare_shop_pictures(SpriteBank& bank);
void declare_board_pictures(SpriteBank& bank);

PictureDecl picture(std::string name, float width, float height, float origin_x, float origin_y,
                    std::function<void(VectorCanvas&, int)> draw, int frames = 1);

// A rounded-square button in the kit's button look: outline, a darker lip
// along the bottom, a light band across the top and a white icon.
void tile_button(VectorCanvas& canvas, float cx, float cy, float w, float h, const kit::Tone& tone, kit::Icon icon);

// A dark see-through capsule that a number sits on, from x = left to right.
void counter_capsule(VectorCanvas& canvas, float left, float right, float cy, float height);

}  // namespace quillon::hub_art
