#pragma once
// The mini-games' own table rows, and what the layers below call up to.
#include <span>

namespace quillon {

struct MinigameRow;

// The game's rows, in mini-game order.
std::span<const MinigameRow> game_minigame_rows();
// Hands play (and through it the loader, the records card and the selector)
// the rows, and the play frame its instructions overlay.
void install_minigames();

}  // namespace quillon
