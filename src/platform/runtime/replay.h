#pragma once
// Frame-stamped input, one event a line, `#` for comments:
//   <frame> press <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> release <finger>
//   <frame> key up|down          (held for that one frame)
//   <frame> interrupt            (the player was taken away: a play pauses)
//   <frame> end                  (the play stopped before this frame: its length)
//   <frame> board answer <request> <status> [<body>]   (a world board's answer, taken before the frame)
//   <frame> board online 0|1     (the device went off or on line, seen before the frame)
// Coordinates are room pixels. A play recorded this way replays exactly.
//
// A recorded play starts with a header of comment lines, so that it needs
// nothing else to replay. It is read only when the first line is
// `# quillon replay`; then each `# key: value` line before the first event
// is a field:
//   # version: 0.1.0          the game that recorded it
//   # simulation: 1           the version of its rules (core/play_replay.h)
//   # start: loader           it starts at a play's loader (else at the game's start)
//   # seed: 1234              the game's seed
//   # now: 20445.5            the date-time at the start, in days since 1970
//   # settings: key = value   one line of the deployment settings, repeated
//   # save: key=value         one line of the save file at the start, repeated
//   # board: online|offline   a world board was there, and whether the device was online
//   # board-file: choice yes  one line of the board file as it shows, repeated (never the secret)
// Unknown keys, other comments, spaces around values and CR line ends are
// ignored, so that a newer game's header and a hand-edited one still read; a
// field with a bad value, or given twice, is an error.
//
// After the header, `# check <frame> <hash> [name=value ...]` lines hold what the
// game's state was after that many frames; any other comment is skipped.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/board_client.h"
#include "platform/runtime/input.h"

namespace quillon {

struct ReplayHeader {
  std::string version;  // empty when not given
  std::optional<int> simulation;
  bool from_loader = false;  // `# start: loader`
  std::optional<uint64_t> seed;
  std::optional<double> now;
  std::optional<std::string> settings;  // the settings text
  std::optional<std::string> save;      // the save file's text at the start
  // The rewarded videos watched that day, as the count's file beside the save
  // held it at the start: it decides what the coin button does.
  std::optional<std::string> videos;
  // Whether a world board was there and the device online at the start; nothing: no board.
  std::optional<bool> board_online;
  std::optional<std::string> board_file;  // WorldBoard::shown_text() at the start

  bool operator==(const ReplayHeader&) const = default;
};

// A check line's hash and its named parts.
struct ReplayCheck {
  std::string hash;
  std::vector<std::pair<std::string, std::string>> parts;
};

// What the world board gave the game before a frame: an answer, or the online flag's change.
struct BoardEvent {
  bool online_change = false;
  bool online = true;
  BoardAnswer answer;

  bool operator==(const BoardEvent&) const = default;
};

// A body's bytes on one line of words: all but plain printable ones as %XX, and an empty body as nothing.
std::string escape_board_body(const std::string& body);
std::optional<std::string> unescape_board_body(const std::string& text);
std::string board_event_line(int64_t frame, const BoardEvent& event);

// The header's lines, starting with `# quillon replay`; numbers are written so that they read back the same.
std::string format_replay_header(const ReplayHeader& header);

class InputScript {
 public:
  // Parses the text; on a bad line returns nothing and says which line in `error`.
  static std::optional<InputScript> parse(const std::string& text, std::string* error = nullptr);

  // The input of a frame: touches carry over from frame to frame until released.
  FrameInput at(int64_t frame);

  const ReplayHeader& header() const { return header_; }
  // How many frames the play lasts: up to its end line, else to its last event's frame
  // (and one more, short of the largest frame number); nothing for a script without either.
  std::optional<int64_t> length() const;
  // Its check lines, by frame.
  const std::map<int64_t, ReplayCheck>& checks() const { return checks_; }
  // Its world board's answers and online changes, by frame, in the order they were taken.
  const std::map<int64_t, std::vector<BoardEvent>>& board_events() const { return board_events_; }

 private:
  struct Event {
    enum class Type { press, move, release, key_up, key_down, interrupt } type;
    int finger = 0;
    double x = 0, y = 0;
  };
  std::map<int64_t, std::vector<Event>> events_;
  std::optional<int64_t> end_;
  std::map<int64_t, ReplayCheck> checks_;
  std::map<int64_t, std::vector<BoardEvent>> board_events_;
  ReplayHeader header_;
  FrameInput held_{};
};

// Turns the input of each frame into the lines that replay it: only what changed
// since the frame before, so a recording stays short.
class InputRecorder {
 public:
  // The lines of this frame, each ending in a newline; empty when nothing changed.
  std::string lines(int64_t frame, const FrameInput& input);
  // The line that ends a play of `frames` frames.
  static std::string end_line(int64_t frames);

 private:
  FrameInput last_{};
};

}  // namespace quillon
