#include "app/minigame_rooms.h"

#include "play/minigame_table.h"
#include "play/play_frame.h"

namespace quillon {

std::string minigame_room_name(int minigame) { return minigame_row(minigame).room_name; }

// The frame around the mini-game's own objects. The clock and the score circle
// reach below the pause line, so a pause freezes them with the play.
void build_minigame_room(Engine& engine, int minigame) {
  engine.create<play_background>(0, 0);
  if (const MinigameRow& row = minigame_row(minigame); row.build) row.build(engine);
  engine.create<clock>(122, 60);
  engine.create<score_circle>(320, 86);
  engine.create<pause>(576, 56);
  engine.create<countdown>(320, 420);
}

}  // namespace quillon
