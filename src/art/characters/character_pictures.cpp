#include "art/pictures.h"

namespace quillon {

void declare_character_pictures(SpriteBank&) {}

}  // namespace quillon
