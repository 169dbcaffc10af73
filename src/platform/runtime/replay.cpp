/*
 * Turns script text into events grouped by frame, then plays them back one frame at a time. The
 * first bad line ends parse() with an error, so no partly read script comes out. at() applies a
 * frame's events, in script order, to the touches left by the call before. Frames are therefore to
 * be asked for one by one in rising order: events of a skipped frame are not applied later.
 */
#include "platform/runtime/replay.h"

#include <cmath>
#include <sstream>

namespace quillon {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    long long frame = 0;
    std::string verb;
    // A line with no leading number is passed over when nothing but blanks is left of it; any
    // other word there is an error.
    if (!(words >> frame)) {
      std::string rest;
      if (std::istringstream(line) >> rest) return fail("expected a frame number");
      continue;
    }
    if (frame < 0 || !(words >> verb)) return fail("expected a frame and an event");
    Event event{};
    if (verb == "press" || verb == "move") {
      event.type = verb == "press" ? Event::Type::press : Event::Type::move;
      if (!(words >> event.finger >> event.x >> event.y)) return fail("expected <finger> <x> <y>");
      if (!std::isfinite(event.x) || !std::isfinite(event.y)) return fail("coordinates must be numbers");
    } else if (verb == "release") {
      event.type = Event::Type::release;
      if (!(words >> event.finger)) return fail("expected <finger>");
    } else if (verb == "key") {
      std::string key;
      words >> key;
      if (key == "up") event.type = Event::Type::key_up;
      else if (key == "down") event.type = Event::Type::key_down;
      else return fail("expected key up or key down");
    } else if (verb == "interrupt") {
      event.type = Event::Type::interrupt;
    } else {
      return fail("unknown event '" + verb + "'");
    }
    // Key and interrupt events keep finger 0 and pass; for touches this keeps the index that at()
    // uses within the fingers array.
    if (event.finger < 0 || event.finger >= finger_count) return fail("finger must be 0 or 1");
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "'");
    script.events_[frame].push_back(event);
  }
  return script;
}

FrameInput InputScript::at(int64_t frame) {
  FrameInput input = held_;
  // Only touches carry over; keys and interrupts last for the frame that names them.
  input.key_up = input.key_down = input.interrupted = false;
  auto found = events_.find(frame);
  if (found != events_.end()) {
    for (const Event& event : found->second) {
      TouchPoint& touch = input.fingers[event.finger];
      switch (event.type) {
        case Event::Type::press: touch = {true, event.x, event.y}; break;
        case Event::Type::move: touch.x = event.x; touch.y = event.y; break;
        // The position stays: pressed at 10, 20 in frame 5 and released in frame 7, a finger is
        // down in 5 and 6, then up at 10, 20.
        case Event::Type::release: touch.down = false; break;
        case Event::Type::key_up: input.key_up = true; break;
        case Event::Type::key_down: input.key_down = true; break;
        case Event::Type::interrupt: input.interrupted = true; break;
      }
    }
  }
  held_ = input;
  return input;
}

}  // namespace quillon
