#include "art/pictures.h"

#include "art/rewards/rewards_art.h"

namespace quillon {

void declare_all_pictures(SpriteBank& bank) {
  declare_shared_pictures(bank);
  declare_character_pictures(bank);
  declare_hub_pictures(bank);
  declare_play_pictures(bank);
  // The achievements panel and the daily gift open over the stats screen.
  SpriteBank::Grouping hub(bank, picture_groups::hub);
  rewards_art::declare_achievement_pictures(bank);
  rewards_art::declare_daily_gift_pictures(bank);
}

}  // namespace quillon
