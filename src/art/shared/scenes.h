#pragma once
// The big pictures: the splash, the gym backgrounds, the poster and the logo.
#include "art/groups.h"
#include "platform/render/picture.h"
#include "platform/render/vector.h"

namespace quillon {

void declare_scenes(SpriteBank& bank);

// The game's icon in a 512-unit square; `content` is the share of the square
// the drawing uses (launchers that crop their icons want it smaller).
void draw_app_icon(VectorCanvas& canvas, bool full_bleed, float content);
void declare_app_icon(SpriteBank& bank);

// The poster prop in the box (x, y, w, h), for rooms that hang it elsewhere.
void draw_poster(VectorCanvas& canvas, float x, float y, float w, float h);

}  // namespace quillon
