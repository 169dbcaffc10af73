#pragma once
// The panels of the rewards that the stats screen's buttons open, and its gift. They are
// built with the rewards, above the hub: the hub only knows how to open them.
#include "platform/runtime/engine.h"

namespace quillon {

void open_upgrade_shop(Engine& engine);
void open_achievements_panel(Engine& engine);
// The daily gift on the stats screen, made with the screen's other objects.
void create_daily_gift(Engine& engine);

}  // namespace quillon
