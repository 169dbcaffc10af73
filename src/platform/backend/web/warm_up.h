#pragma once
// The browser compiles a wasm function the first time it is called, on the
// page's one thread: a room's first frame pays for every drawing routine it is
// the first to use (a shaded title alone costs a slow phone 3 ms). This job
// makes each kind of drawing call, a snapshot and a save's numbers once, one a
// step, into a small picture of its own, so that they are compiled in the
// slices of the splash instead.
#include "platform/runtime/workshop.h"

namespace quillon {

Workshop::Job warm_up_drawing();

}  // namespace quillon
