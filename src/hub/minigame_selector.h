#pragma once
// The stats screen's first bottom button opens the mini-game selector, which
// is play's (it starts plays) and sits in the layer above the hub. This is
// the one entry the hub has into it; play/selector.cpp defines it.
#include "platform/runtime/engine.h"

namespace quillon {

// Opens the selector's popup centred on (x, y), unless it is open already.
void open_minigame_selector(Engine& engine, double x, double y);

}  // namespace quillon
