#include "art/pictures.h"

namespace quillon {

void declare_all_pictures(SpriteBank& bank) {
  declare_shared_pictures(bank);
  declare_character_pictures(bank);
  declare_hub_pictures(bank);
  declare_play_pictures(bank);
}

}  // namespace quillon
