#pragma once
// The six mini-game rooms: each is the shared play frame (background, clock,
// score circle, pause button and the count-in, which opens the instructions
// overlay) around the objects its row of the mini-game table builds. A room is
// named and numbered by its row (room = mini-game + 3).
#include <string>

#include "platform/runtime/engine.h"

namespace quillon {

// Room i + 3 plays mini-game i.
std::string minigame_room_name(int minigame);
void build_minigame_room(Engine& engine, int minigame);

}  // namespace quillon
