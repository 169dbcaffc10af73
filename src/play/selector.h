#pragma once
// The mini-game selector, opened by the stats screen's first bottom button.
#include "platform/runtime/engine.h"

namespace quillon {

void create_minigame_selector(Engine& engine, double x, double y);
bool minigame_selector_exists(const Engine& engine);

}  // namespace quillon
