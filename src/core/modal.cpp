/*
 * Refuses a press when either the state's open flags or a live covering panel lies above the given
 * layer.
 */
#include "core/modal.h"

namespace quillon {

namespace {

bool flagged_above(const State& s, Layer layer) {
  // The comparison is strict, so with a menu open, presses on popup and coins still pass.
  if (layer < Layer::popup && (s.menu_open != 0 || s.daily_gift_open != 0)) return true;
  return layer < Layer::settings && s.settings_open != 0;
}

}  // namespace

bool press_may_act(Engine& engine, Layer layer) {
  auto* game = static_cast<Game*>(engine.context());
  if (game && flagged_above(game->state(), layer)) return false;
  for (const Instance* instance : engine.all()) {
    const auto* panel = dynamic_cast<const Panel*>(instance);
    if (panel && panel->layer() > layer && panel->covering()) return false;
  }
  return true;
}

}  // namespace quillon
