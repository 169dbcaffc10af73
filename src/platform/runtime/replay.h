#pragma once
// Frame-stamped input, one event a line, `#` for comments:
//   <frame> press <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> release <finger>
//   <frame> key up|down          (held for that one frame)
// Coordinates are room pixels. A play recorded this way replays exactly.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/input.h"

namespace quillon {

class InputScript {
 public:
  // Parses the text; on a bad line returns nothing and says which line in `error`.
  static std::optional<InputScript> parse(const std::string& text, std::string* error = nullptr);

  // The input of a frame: touches carry over from frame to frame until released.
  FrameInput at(int64_t frame);

 private:
  struct Event {
    enum class Type { press, move, release, key_up, key_down, interrupt } type;
    int finger = 0;
    double x = 0, y = 0;
  };
  std::map<int64_t, std::vector<Event>> events_;
  FrameInput held_{};
};

}  // namespace quillon
