/*
 * Registers the shop, the achievements panel, the daily gift and the achievement rules as the
 * reward hooks through which the hub calls them.
 */
#include "rewards/install_rewards.h"

#include "hub/reward_panels.h"
#include "rewards/achievements.h"
#include "rewards/daily_gift.h"
#include "rewards/shop.h"

namespace quillon {

void install_rewards() {
  set_reward_hooks({.open_upgrade_shop = open_upgrade_shop,
                    .open_achievements_panel = open_achievements_panel,
                    .create_daily_gift = create_daily_gift,
                    .achievement_checker = achievement_checker});
}

}  // namespace quillon
