/*
 * Takes the place of the window's loop: prints a hint and returns 1.
 */
#include <iostream>

#include "platform/backend/window.h"

namespace quillon {

int run_window(Engine&, const WindowOptions&) {
  std::cerr << "quillon: this build has no window; run it with --headless --frames N\n";
  return 1;
}

}  // namespace quillon
