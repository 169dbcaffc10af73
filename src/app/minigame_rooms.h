#pragma once
#include <string>

#include "platform/runtime/engine.h"

namespace quillon {

// Room i + 3 plays mini-game i.
std::string minigame_room_name(int minigame);
void build_minigame_room(Engine& engine, int minigame);

}  // namespace quillon
