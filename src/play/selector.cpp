#include "play/selector.h"

namespace quillon {

void create_minigame_selector(Engine&, double, double) {}
bool minigame_selector_exists(const Engine&) { return false; }

}  // namespace quillon
