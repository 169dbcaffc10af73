#pragma once
// The panels of the rewards that the stats screen's buttons open, its gift,
// and the achievements' rules checked on the hub's beat. They are built with
// the rewards, above the hub, which hand them down through this hook.
#include "core/game.h"

namespace quillon {

struct RewardHooks {
  void (*open_upgrade_shop)(Engine& engine) = nullptr;
  void (*open_achievements_panel)(Engine& engine) = nullptr;
  // The daily gift on the stats screen, made with the screen's other objects.
  void (*create_daily_gift)(Engine& engine) = nullptr;
  // The rules of achievements 0 to 10.
  void (*achievement_checker)(Game& game) = nullptr;
};
void set_reward_hooks(const RewardHooks& hooks);
const RewardHooks& reward_hooks();

}  // namespace quillon
