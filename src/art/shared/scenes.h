#pragma once
// The big pictures: the splash, the gym backgrounds, the poster and the logo.
#include "platform/render/picture.h"
#include "platform/render/vector.h"

namespace quillon {

void declare_scenes(SpriteBank& bank);

// The poster prop in the box (x, y, w, h), for rooms that hang it elsewhere.
void draw_poster(VectorCanvas& canvas, float x, float y, float w, float h);

}  // namespace quillon
