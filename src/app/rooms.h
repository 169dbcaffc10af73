#pragma once
// Every room of the game, wired to the objects that build it. The rooms'
// contents come from every layer of the game (the splash and the loader from
// core, the hub, the mini-games over the play frame), so only app, the layer
// above them all, can name them together.
#include "platform/runtime/engine.h"

namespace quillon {

// Adds the splash, the hub ("main"), the loader and the six mini-game rooms;
// the GameOptions::rooms of every program that runs the game. The hooks the
// layers below call up through are set at the first call only.
void add_game_rooms(Engine& engine);

}  // namespace quillon
