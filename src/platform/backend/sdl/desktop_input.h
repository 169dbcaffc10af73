#pragma once
// The desktop window's events as the game's per-frame input: the left mouse
// button is finger 0, SDL's touch fingers take fingers 0 and 1 by the shared
// FingerSlots, the arrow keys are latched like touches, so that a tap shorter
// than a frame still reaches the game. Mouse events that SDL makes up from a
// touch (`which == SDL_TOUCH_MOUSEID`) are dropped, so a tap never counts twice.
#include <SDL.h>

#include "platform/runtime/touch_latch.h"

namespace quillon {

// Where the room's picture lies in the window.
struct WindowView {
  SDL_Rect destination{0, 0, room_width, room_height};         // in drawable pixels
  double window_to_drawable = 1;                               // drawable pixels per window point (HiDPI)
  int window_width = room_width, window_height = room_height;  // in window points
};

// The room's picture as large as fits below a strip of `top_points` window points
// (the note), centred in what is left.
WindowView letterbox_view(int window_w, int window_h, int drawable_w, int drawable_h, int top_points);

class DesktopInput {
 public:
  void set_view(const WindowView& view) { view_ = view; }
  const WindowView& view() const { return view_; }

  // Takes in one event; events of no concern to the game are ignored.
  void handle(const SDL_Event& event);
  // The input of the next game frame.
  FrameInput take() { return latch_.take(); }

 private:
  RoomPoint from_window(double window_x, double window_y) const;

  WindowView view_;
  TouchLatch latch_;
  FingerSlots slots_;
};

}  // namespace quillon
