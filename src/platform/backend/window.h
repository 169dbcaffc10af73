#pragma once
// The desktop window: presents the framebuffer, turns mouse, touch and keys
// into frame input and runs 30 Hz game frames from real time. Returns the
// process's exit status; without a display it says so in one line and fails.
#include <functional>
#include <string>

#include "platform/runtime/engine.h"

namespace quillon {

struct WindowOptions {
  std::string title = "Quillon";
  int64_t max_frames = -1;  // stop after this many game frames (tests)
  std::string screenshot;   // after the last frame, or at the close: what the window shows, as a PNG
  // A note for the player, asked for at every presented frame: shown in a strip
  // above the game while not empty, so it never covers the game's buttons.
  std::function<std::string()> note;
  // Each frame's input, just before the frame runs (recording a play).
  std::function<void(int64_t frame, const FrameInput& input)> on_input;
  // After the last frame, before the window closes.
  std::function<void()> on_end;
  // A recording played back: each frame's input comes from here instead of the
  // window, and the game stands still from frame `watch_frames` on, till closed.
  std::function<FrameInput(int64_t frame)> watched_input;
  int64_t watch_frames = -1;
  // Workers that make pictures and sounds behind the frames, started once the window shows
  // its first frame, so that they never slow its opening.
  int workshop_threads = 0;
  // Told once, just after the window first shows a frame, with the number of game frames run.
  std::function<void(int64_t frames)> on_first_present;
};

// Opens the window on this thread while `make_engine` builds the game on another, then runs
// the window till it closes. The window is shown with the game's first frame, never blank.
int run_window(const std::function<Engine&()>& make_engine, const WindowOptions& options);

}  // namespace quillon
