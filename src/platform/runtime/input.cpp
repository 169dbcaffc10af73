/*
 * Derives presses and releases from two consecutive inputs, so advance() must run once per frame:
 * repeating it with the same input would lose the press.
 */
#include "platform/runtime/input.h"

namespace quillon {

void Input::advance(const FrameInput& next) {
  previous_ = current_;
  current_ = next;
}

bool Input::pressed(int finger) const {
  // valid() comes first, so an out-of-range finger gives false instead of indexing outside the
  // array.
  return valid(finger) && current_.fingers[finger].down && !previous_.fingers[finger].down;
}

bool Input::held(int finger) const { return valid(finger) && current_.fingers[finger].down; }

bool Input::released(int finger) const {
  return valid(finger) && !current_.fingers[finger].down && previous_.fingers[finger].down;
}

double Input::x(int finger) const { return valid(finger) ? current_.fingers[finger].x : 0; }
double Input::y(int finger) const { return valid(finger) ? current_.fingers[finger].y : 0; }

bool Input::key_held(Key key) const { return key_of(current_, key); }
bool Input::key_pressed(Key key) const { return key_of(current_, key) && !key_of(previous_, key); }

}  // namespace quillon
