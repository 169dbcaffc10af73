#pragma once
// Game frames from real time, for every backend. A browser calls the page once
// per refresh of the display, which runs at 60, 90, 120 Hz or whatever the
// phone chooses, and a window's loop runs as often as its presents allow,
// while the game must step at exactly 30 frames per second of real time.
// Real time goes into an accumulator, clamped so that a stall (a hidden tab, a
// slow start, a window being dragged) never comes back as a burst, and whole
// game frames are taken out of it. The small tolerance lets a display that
// refreshes at 30 Hz, whose callbacks jitter around 33.3 ms, run one frame per
// refresh instead of alternating between none and two.
#include <algorithm>

#include "platform/runtime/engine.h"

namespace quillon {

class FramePacer {
 public:
  static constexpr double frame_seconds = 1.0 / frames_per_second;
  static constexpr double tolerance = 0.001;
  static constexpr double longest_step = 0.25;

  // How many game frames to run now, `elapsed` real seconds after the last call.
  int advance(double elapsed) {
    if (!(elapsed > 0)) elapsed = 0;  // a clock that went back, or NaN
    accumulator_ += std::min(elapsed, longest_step);
    int frames = 0;
    while (accumulator_ + tolerance >= frame_seconds) {
      accumulator_ -= frame_seconds;
      ++frames;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    return frames;
  }

 private:
  double accumulator_ = 0;
};

}  // namespace quillon
