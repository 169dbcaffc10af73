#include "art/pictures.h"

namespace quillon {

void declare_hub_pictures(SpriteBank&) {}

}  // namespace quillon
