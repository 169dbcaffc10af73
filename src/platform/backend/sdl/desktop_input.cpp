/*
 * Turns SDL events into room positions and passes them to a latch, from which take() draws each
 * frame's input. letterbox_view() works out where the picture lies, and from_window() uses that
 * view to map mouse and touch points alike, so set_view() must follow a change of window size
 * before later events are handled.
 */
#include "platform/backend/sdl/desktop_input.h"

#include <algorithm>

namespace quillon {

WindowView letterbox_view(int window_w, int window_h, int drawable_w, int drawable_h, int top_points) {
  WindowView view;
  view.window_width = window_w;
  view.window_height = window_h;
  // A window of width 0 would divide by zero, so the ratio falls back to 1. With 800 points over
  // 1600 pixels it is 2, and a 30-point strip takes 60 pixels.
  view.window_to_drawable = window_w > 0 ? static_cast<double>(drawable_w) / window_w : 1;
  // Capped at half the height, so the strip cannot push the picture out of a low window.
  int top = std::min(drawable_h / 2, static_cast<int>(top_points * view.window_to_drawable + 0.5));
  int free_h = drawable_h - top;
  // The smaller ratio fits both ways; the other direction gets the bars.
  double scale = std::min(static_cast<double>(drawable_w) / room_width, static_cast<double>(free_h) / room_height);
  int w = std::max(1, static_cast<int>(room_width * scale + 0.5));
  int h = std::max(1, static_cast<int>(room_height * scale + 0.5));
  view.destination = {(drawable_w - w) / 2, top + (free_h - h) / 2, w, h};
  return view;
}

// The destination is in drawable pixels, so window points are scaled first; the ratio from the
// widths serves both axes.
RoomPoint DesktopInput::from_window(double window_x, double window_y) const {
  const SDL_Rect& shown = view_.destination;
  return to_room(ViewBox{static_cast<double>(shown.x), static_cast<double>(shown.y), static_cast<double>(shown.w),
                         static_cast<double>(shown.h)},
                 window_x * view_.window_to_drawable, window_y * view_.window_to_drawable);
}

void DesktopInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Scancode key = event.key.keysym.scancode;
      if (key == SDL_SCANCODE_UP || key == SDL_SCANCODE_DOWN)
        latch_.key(key == SDL_SCANCODE_UP ? Key::up : Key::down, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONUP) {
        latch_.up(0);
        break;
      }
      RoomPoint at = from_window(event.button.x, event.button.y);
      latch_.down(0, at.x, at.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      RoomPoint at = from_window(event.motion.x, event.motion.y);
      latch_.move(0, at.x, at.y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      SDL_FingerID id = event.tfinger.fingerId;
      std::optional<int> finger = event.type == SDL_FINGERDOWN ? slots_.claim(id)
                                  : event.type == SDL_FINGERUP ? slots_.release(id)
                                                               : slots_.find(id);
      // A touch that holds no slot gives no finger, so its events are dropped.
      if (!finger) break;
      // Touch positions are fractions of the window.
      RoomPoint at = from_window(event.tfinger.x * view_.window_width, event.tfinger.y * view_.window_height);
      if (event.type == SDL_FINGERDOWN)
        latch_.down(*finger, at.x, at.y);
      else if (event.type == SDL_FINGERMOTION)
        latch_.move(*finger, at.x, at.y);
      else
        latch_.up(*finger);
      break;
    }
    case SDL_WINDOWEVENT:
      // Releases may not reach a window that has lost focus or is hidden, so the latch is told of
      // the break.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          event.window.event == SDL_WINDOWEVENT_HIDDEN)
        latch_.interrupt();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      latch_.interrupt();
      break;
    default:
      break;
  }
}

}  // namespace quillon
