#pragma once
// Input is data: every game frame receives one FrameInput (the touches and keys
// held during that frame), and Input derives presses and releases by comparing
// it with the previous frame. Recording and replaying a play is therefore just
// storing and feeding these values.
#include <array>

namespace quillon {

constexpr int finger_count = 2;

struct TouchPoint {
  bool down = false;
  double x = 0, y = 0;
};

struct FrameInput {
  std::array<TouchPoint, finger_count> fingers{};
  bool key_up = false;
  bool key_down = false;
  // The device took the player away (the page hidden, the window's focus
  // lost, the phone turned on its side): a play in progress pauses.
  bool interrupted = false;
};

enum class Key { up, down };

class Input {
 public:
  void advance(const FrameInput& next);
  // As if nothing had been held: the next frame's touches are new presses.
  void forget() { current_ = {}; }

  bool pressed(int finger = 0) const;  // went down this frame
  bool held(int finger = 0) const;
  bool released(int finger = 0) const;  // went up this frame
  double x(int finger = 0) const;
  double y(int finger = 0) const;

  bool key_held(Key key) const;
  bool key_pressed(Key key) const;
  bool interrupted() const { return current_.interrupted; }

  const FrameInput& current() const { return current_; }

 private:
  static bool valid(int finger) { return finger >= 0 && finger < finger_count; }
  static bool key_of(const FrameInput& input, Key key) { return key == Key::up ? input.key_up : input.key_down; }

  FrameInput previous_{};
  FrameInput current_{};
};

}  // namespace quillon
