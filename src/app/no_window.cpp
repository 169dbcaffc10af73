#include <iostream>

#include "platform/backend/window.h"

namespace quillon {

int run_window(const std::function<Engine&()>& make_engine, const WindowOptions&) {
  make_engine();  // the caller reads its game afterwards, as after a window
  std::cerr << "quillon: this build has no window; run it with --headless --frames N\n";
  return 1;
}

}  // namespace quillon
