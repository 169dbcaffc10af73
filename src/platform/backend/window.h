#pragma once
// The desktop window: presents the framebuffer, turns mouse, touch and keys
// into frame input and runs 30 Hz game frames from real time. Returns the
// process's exit status; without a display it says so in one line and fails.
#include <string>

#include "platform/runtime/engine.h"

namespace quillon {

struct WindowOptions {
  std::string title = "Quillon";
  int64_t max_frames = -1;                         // stop after this many game frames (tests)
  std::string screenshot;                          // after the last frame: what the window shows, as a PNG
};

int run_window(Engine& engine, const WindowOptions& options);

}  // namespace quillon
