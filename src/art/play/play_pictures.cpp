#include "art/pictures.h"

namespace quillon {

void declare_play_pictures(SpriteBank&) {}

}  // namespace quillon
