#pragma once
// Hands the hub the panels, the gift and the achievement rules it calls up to.

namespace quillon {

void install_rewards();

}  // namespace quillon
