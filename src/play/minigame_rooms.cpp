#include "play/minigame_rooms.h"

#include "minigames/jump_rope/jump_rope.h"
#include "play/play_frame.h"

namespace quillon {

std::string minigame_room_name(int minigame) {
  static const char* const names[] = {"Jump_Rope", "Barbell", "Balance", "Punching_Bag", "Stepper", "Dumbbell"};
  return minigame >= 0 && minigame < 6 ? names[minigame] : "Jump_Rope";
}

// The frame around the mini-game's own objects. The clock and the score circle
// reach below the pause line, so a pause freezes them with the play.
void build_minigame_room(Engine& engine, int minigame) {
  engine.create<play_background>(0, 0);
  if (minigame == 0) build_jump_rope(engine);
  engine.create<clock>(122, 60);
  engine.create<score_circle>(320, 86);
  engine.create<pause>(576, 56);
  engine.create<countdown>(320, 420);
}

}  // namespace quillon
