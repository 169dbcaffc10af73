#pragma once
// The hub's one modal rule. Everything that takes presses in the `main` room
// sits on a layer, and a press acts only while nothing is open on a layer
// above its own. What is open is read from the panels themselves, known by
// type (they derive from Panel), and from the three flags of the game state
// that the panels keep: `menu_open` and `daily_gift_open` for the panels the
// stats screen opens, `settings_open` for the settings panel. So the hub
// respects the panels of the areas above it (the selector, the shop, the
// achievements, the gift dialog) without knowing their code.
#include "core/game.h"

namespace quillon {

// From the bottom up.
enum class Layer {
  front_screen,  // the character select and its small buttons
  stats_panel,   // the stats screen
  popup,         // a panel the stats screen opens: selector, shop, achievements, gift dialog
  coins,         // the two coin buttons, which stay usable over those panels
  settings,      // the settings panel
  card,          // the reset question, the credits, the records
  sponsor,       // the sponsor card of a rewarded video
};

// A panel, card or dialog that lies over the hub.
class Panel : public Object {
 public:
  virtual Layer layer() const = 0;
  // Whether it lies over the layers below now; most do for as long as they exist.
  virtual bool covering() const { return true; }
};

// May a press on this layer act, given the panels, cards and dialogs that are open?
bool press_may_act(Engine& engine, Layer layer);

}  // namespace quillon
