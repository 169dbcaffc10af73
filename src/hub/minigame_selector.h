#pragma once
// The stats screen's first bottom button opens the mini-game selector, which
// is play's (it starts plays) and sits in the layer above the hub: play hands
// the hub its opener through this hook.
#include "platform/runtime/engine.h"

namespace quillon {

// Opens the selector's popup centred on (x, y), unless it is open already.
using MinigameSelectorOpener = void (*)(Engine& engine, double x, double y);
void set_minigame_selector_opener(MinigameSelectorOpener opener);

}  // namespace quillon
