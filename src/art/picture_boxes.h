#pragma once
// The box of every picture's opaque pixels, the one presses hit, made once per
// simulation version from the pictures themselves (`quillon --picture-boxes`
// writes picture_boxes.inc), so that a replay checked with nothing drawn needs
// no picture made to know what a press hits.
#include <string>
#include <string_view>

#include "platform/render/picture.h"

namespace quillon {

// The box of the picture of that name (left, top, right, bottom, relative to its origin).
bool known_picture_box(std::string_view name, float box[4]);

// Makes every declared picture of the bank and gives the table's lines, sorted by name.
std::string picture_box_table(SpriteBank& bank);

}  // namespace quillon
