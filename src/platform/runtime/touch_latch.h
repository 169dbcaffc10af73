#pragma once
// Touches, mouse and keys as the game's per-frame input, for every backend
// (the SDL window and the web page).
//
// Events arrive between game frames, any number of them. The latch keeps the
// state they leave behind and, in addition, remembers that a finger or key
// went down: a tap that goes down and up between two game frames still shows
// as held in the next frame, so the game sees the press (and the release one
// frame later). Touch identifiers of the platforms are arbitrary numbers;
// FingerSlots gives the first touch finger 0 and a second one finger 1, and
// frees a slot when its touch ends. Positions come in the backend's own
// pixels and are mapped into the 640 x 960 room through the box the room's
// picture fills (the canvas on a page, the letterbox in a window), without
// rounding.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/runtime/engine.h"
#include "platform/runtime/input.h"

namespace quillon {

class TouchLatch {
 public:
  void down(int finger, double x, double y) {
    if (!valid(finger)) return;
    state_.fingers[finger] = {true, x, y};
    pressed_[finger] = true;
  }
  void move(int finger, double x, double y) {
    if (!valid(finger)) return;
    state_.fingers[finger].x = x;
    state_.fingers[finger].y = y;
  }
  void up(int finger) {
    if (valid(finger)) state_.fingers[finger].down = false;
  }
  void key(Key which, bool down) {
    bool& held = which == Key::up ? state_.key_up : state_.key_down;
    held = down;
    if (down) key_pressed_[which == Key::up ? 0 : 1] = true;
  }
  // Everything lets go: the page lost focus or was hidden, so some ends may never come.
  void release_all() {
    for (TouchPoint& finger : state_.fingers) finger.down = false;
    state_.key_up = state_.key_down = false;
  }
  // The player was taken away from the game; told once, to the next frame.
  void interrupt() { interrupted_ = true; }
  bool held(int finger) const { return valid(finger) && state_.fingers[finger].down; }

  // The input of the next game frame.
  FrameInput take() {
    FrameInput input = state_;
    for (int f = 0; f < finger_count; ++f) {
      if (pressed_[f]) input.fingers[f].down = true;
      pressed_[f] = false;
    }
    if (key_pressed_[0]) input.key_up = true;
    if (key_pressed_[1]) input.key_down = true;
    key_pressed_ = {false, false};
    input.interrupted = interrupted_;
    interrupted_ = false;
    return input;
  }

 private:
  static bool valid(int finger) { return finger >= 0 && finger < finger_count; }

  FrameInput state_{};
  std::array<bool, finger_count> pressed_{};
  std::array<bool, 2> key_pressed_{};
  bool interrupted_ = false;
};

class FingerSlots {
 public:
  // The finger of a touch that starts; nothing when both fingers are taken.
  std::optional<int> claim(int64_t identifier) {
    if (auto held = find(identifier)) return held;
    for (int f = 0; f < finger_count; ++f) {
      if (!used_[f]) {
        used_[f] = true;
        ids_[f] = identifier;
        return f;
      }
    }
    return std::nullopt;
  }
  std::optional<int> find(int64_t identifier) const {
    for (int f = 0; f < finger_count; ++f)
      if (used_[f] && ids_[f] == identifier) return f;
    return std::nullopt;
  }
  // The finger of a touch that ends, now free again.
  std::optional<int> release(int64_t identifier) {
    auto finger = find(identifier);
    if (finger) used_[*finger] = false;
    return finger;
  }
  void clear() { used_ = {false, false}; }

 private:
  std::array<int64_t, finger_count> ids_{};
  std::array<bool, finger_count> used_{};
};

// Where the room's picture lies, in the backend's pixels: CSS pixels of a page,
// drawable pixels of a window.
struct ViewBox {
  double left = 0, top = 0, width = room_width, height = room_height;
};

struct RoomPoint {
  double x = 0, y = 0;
};

inline RoomPoint to_room(const ViewBox& box, double x, double y) {
  if (box.width <= 0 || box.height <= 0) return {x, y};
  return {(x - box.left) * room_width / box.width, (y - box.top) * room_height / box.height};
}

}  // namespace quillon
