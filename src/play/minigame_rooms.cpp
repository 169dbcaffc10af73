#include "play/minigame_rooms.h"

namespace quillon {

std::string minigame_room_name(int minigame) {
  static const char* const names[] = {"Jump_Rope", "Barbell", "Balance", "Punching_Bag", "Stepper", "Dumbbell"};
  return minigame >= 0 && minigame < 6 ? names[minigame] : "Jump_Rope";
}

void build_minigame_room(Engine&, int) {}

}  // namespace quillon
