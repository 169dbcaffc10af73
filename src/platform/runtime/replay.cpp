/*
 * Turns a play's input into text and back again. The text is an optional header of "# name: value"
 * lines followed by event lines that start with a frame number. Writing is stateful: the recorder
 * compares each frame with the last one it wrote and puts down just the changes. Reading first
 * parses the whole text into events grouped by frame, then rebuilds one FrameInput per call by
 * applying that frame's events to what was still held. Both directions therefore need their frames
 * in rising order with none left out, and numbers must survive the trip exactly.
 */
#include "platform/runtime/replay.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <set>
#include <sstream>

#include "platform/runtime/text_parse.h"

namespace quillon {

namespace {

constexpr const char* replay_mark = "quillon replay";

// The shortest text that reads back as the same double.
std::string number_text(double value) {
  // The longest shortest form of a double, such as -2.2250738585072014e-308, takes 24 characters,
  // so 32 are enough and the result needs no error check.
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the length comes from the end pointer.
  return std::string(text, written.ptr);
}

// A header field's name: a lowercase word, so that ordinary comments with a colon are left alone.
bool field_name(const std::string& name) {
  // "seed" and "board-file" pass; "Note" fails on its capital and "see also" on its space, so such
  // lines stay comments.
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

// The civil date of a day counted from 1970-01-01, as gmtime gives it.
struct CivilDate {
  int64_t year, month, day;
};

// Counts in years that begin on 1 March, so a leap day falls at the end of its year and shifts no
// month. Day 0 gives z 719468, era 4, day 135080 of the era, year 369 of the era and day 306 of
// that year; shifted month 10 is January, so the result is 1970-01-01.
CivilDate civil_date(int64_t days) {
  // An era is 400 years, or 146097 days. Division truncates toward zero, so a negative z is moved
  // down first to get the floor; of_era then stays within 0 to 146096.
  const int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t of_era = z - era * 146097;
  // Takes the leap days out before dividing by 365: one per 1460 days, except at the centuries,
  // and with the last day of the era kept in its 400th year.
  const int64_t year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const int64_t of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // From March on, month lengths repeat as 31, 30, 31, 30, 31, which is 153 days per five months;
  // this formula and the one for the day below rest on that.
  const int64_t shifted_month = (5 * of_year + 2) / 153;
  const int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // January and February close the shifted year but belong to the next civil one, hence the added
  // 1.
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, of_year - (153 * shifted_month + 2) / 5 + 1};
}

// For the reader only: the parser skips it as a field it does not know.
std::string calendar_text(double days) {
  double seconds = std::floor(days * 86400.0);
  // Written as a negation so that NaN is turned away too. The bound also keeps the casts to whole
  // numbers below in range.
  if (!(std::fabs(seconds) < 1e15)) return {};
  // Worked out here in the years of four digits: strftime first sets up the
  // time zones, which in the page takes milliseconds of the loader's first frame.
  const int64_t whole = static_cast<int64_t>(seconds);
  // Rounds down for times before 1970, so that in_day is never negative: -1 second gives day -1
  // and 86399 seconds, which prints as 1969-12-31 23:59:59.
  const int64_t day = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
  const int64_t in_day = whole - day * 86400;
  const CivilDate date = civil_date(day);
  if (date.year >= 1000 && date.year <= 9999) {
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld UTC", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day),
                  static_cast<long long>(in_day / 3600), static_cast<long long>(in_day / 60 % 60),
                  static_cast<long long>(in_day % 60));
    return text;
  }
  std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Fails when the year does not fit in tm; the empty text makes the header leave out its date
  // line.
  if (!gmtime_r(&when, &parts)) return {};
  char text[64];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0) return {};
  return text;
}

// Keys and interrupts count for one frame each; only the fingers carry over.
bool nothing_new(const FrameInput& input, const FrameInput& before) {
  for (int f = 0; f < finger_count; ++f) {
    const TouchPoint &now = input.fingers[f], &then = before.fingers[f];
    if (now.down != then.down || now.x != then.x || now.y != then.y) return false;
  }
  // A key kept down over several frames thus counts as new in each of them and gets a line each
  // time, which is what InputScript::at needs since it clears the keys on every call.
  return !input.key_up && !input.key_down && !input.interrupted;
}

// Spreads a text of several lines over repeated fields, one per line, which the parser joins again
// with a newline after each. Blank lines are kept as a bare "# save:", while a text without a
// final newline comes back with one.
void add_lines(std::string& out, const char* field, const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    out += "# ";
    out += field;
    out += ":";
    if (!line.empty()) out += " " + line;
    out += "\n";
  }
}

}  // namespace

// Makes the body a single word, because the parser reads it with >> and would stop at a blank. "a
// b#" becomes "a%20b%23".
std::string escape_board_body(const std::string& body) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give digit indexes from 0 to 15 and not negative ones.
  for (unsigned char c : body) {
    // '#' would start a comment, '%' is the escape itself.
    if (c > ' ' && c < 0x7f && c != '%' && c != '#') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// Undoes escape_board_body and also takes lowercase digits. Gives nothing when an escape is cut
// short or holds something other than hex digits.
std::optional<std::string> unescape_board_body(const std::string& text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, "%4" has size 2
    // and fails.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = digit(text[i + 1]), low = digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Writes the line that InputScript::parse reads back, such as "120 board answer 3 200 a%20b" or
// "120 board online 1". An empty body is left off, and the parser takes a missing word as an empty
// body.
std::string board_event_line(int64_t frame, const BoardEvent& event) {
  std::string line = std::to_string(frame) + " board ";
  if (event.online_change) return line + "online " + (event.online ? "1" : "0") + "\n";
  line += "answer " + std::to_string(event.answer.request) + " " + std::to_string(event.answer.status);
  if (!event.answer.body.empty()) line += " " + escape_board_body(event.answer.body);
  return line + "\n";
}

std::string format_replay_header(const ReplayHeader& header) {
  std::string out = std::string("# ") + replay_mark + "\n";
  if (!header.version.empty()) out += "# version: " + header.version + "\n";
  if (header.simulation) out += "# simulation: " + std::to_string(*header.simulation) + "\n";
  if (header.from_loader) out += "# start: loader\n";
  if (header.seed) out += "# seed: " + std::to_string(*header.seed) + "\n";
  if (header.now) {
    out += "# now: " + number_text(*header.now) + "\n";
    std::string date = calendar_text(*header.now);
    if (!date.empty()) out += "# date: " + date + "\n";
  }
  if (header.settings) add_lines(out, "settings", *header.settings);
  if (header.save) add_lines(out, "save", *header.save);
  if (header.videos) add_lines(out, "videos", *header.videos);
  if (header.board_online) out += std::string("# board: ") + (*header.board_online ? "online" : "offline") + "\n";
  if (header.board_file) add_lines(out, "board-file", *header.board_file);
  return out;
}

// Reads line by line and stops at the first bad one, returning nothing and, if error is not null,
// a message with the line's number. A text without the replay mark is accepted as bare events.
std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  bool in_header = false;
  // Fields that may appear once. The document fields, such as save and settings, are not among
  // them because each of their lines adds to the text.
  std::set<std::string> given;
  int end_number = 0;
  // Returns false for a malformed check, which makes the whole parse fail.
  auto check_line = [&](const std::string& body) {
    // "check <frame> <hash> [name=value ...]"
    std::istringstream words(body);
    std::string word;
    long long frame = -1;
    ReplayCheck check;
    if (!(words >> word) || word != "check") return false;
    if (!(words >> frame) || frame < 0 || !(words >> check.hash)) return false;
    while (words >> word) {
      // Splits at the first equals sign, so a value may contain more of them.
      size_t equals = word.find('=');
      if (equals == std::string::npos) return false;
      check.parts.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    // A second check for the same frame replaces the first.
    script.checks_[frame] = std::move(check);
    return true;
  };
  while (std::getline(lines, line)) {
    ++number;
    {
      // Checks are comments in form, so they are picked out before the header and comment handling
      // would drop them. They may stand anywhere and do not end the header.
      std::string body = trim(line);
      if (!body.empty() && body[0] == '#' && trim(body.substr(1)).rfind("check ", 0) == 0) {
        if (!check_line(trim(body.substr(1)))) return fail("expected # check <frame> <hash> [name=value ...]");
        continue;
      }
    }
    if (number == 1) {
      // A UTF-8 byte order mark would otherwise hide the replay mark or the first frame number.
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      std::string first = trim(line);
      if (!first.empty() && first[0] == '#' && trim(first.substr(1)) == replay_mark) {
        in_header = true;
        continue;
      }
    }
    if (in_header) {
      std::string body = trim(line);
      if (body.empty()) continue;
      if (body[0] == '#') {
        body = body.substr(1);
        // The first colon separates name and value, so the value itself may hold colons.
        size_t colon = body.find(':');
        if (colon == std::string::npos) continue;
        std::string name = trim(body.substr(0, colon));
        std::string value = trim(body.substr(colon + 1));
        if (!field_name(name)) continue;
        bool once = name == "version" || name == "seed" || name == "now" || name == "simulation" || name == "start" ||
                    name == "board";
        if (once && !given.insert(name).second) return fail(name + " is given twice");
        ReplayHeader& header = script.header_;
        if (name == "version") {
          header.version = value;
        } else if (name == "simulation") {
          int simulation = 0;
          if (!parse_whole(value, simulation) || simulation < 0) return fail("simulation must be a whole number");
          header.simulation = simulation;
        } else if (name == "start") {
          if (value != "loader" && value != "game") return fail("start must be loader or game");
          header.from_loader = value == "loader";
        } else if (name == "seed") {
          uint64_t seed = 0;
          if (!parse_whole(value, seed)) return fail("seed must be a whole number, 0 or more");
          header.seed = seed;
        } else if (name == "now") {
          double days = 0;
          if (!parse_whole(value, days) || !std::isfinite(days))
            return fail("now must be a date-time in days since 1970-01-01");
          header.now = days;
        } else if (name == "board") {
          if (value != "online" && value != "offline") return fail("board must be online or offline");
          header.board_online = value == "online";
        } else if (name == "board-file") {
          header.board_file = header.board_file.value_or("") + value + "\n";
        } else if (name == "settings" || name == "save" || name == "videos") {
          std::optional<std::string>& document = name == "save"     ? header.save
                                                 : name == "videos" ? header.videos
                                                                    : header.settings;
          // "# save: a" and then "# save: b" build up "a\nb\n".
          document = document.value_or("") + value + "\n";
        }
        continue;
      }
      // From here on a line such as "# seed: 5" is an ordinary comment.
      in_header = false;  // the first event ends the header
    }
    // Cuts a comment from anywhere in the line, which is why a board body must have its '#'
    // escaped.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    long long frame = 0;
    std::string verb;
    // A line left blank is skipped; anything else that does not start with a number, or whose
    // number is too large, is an error.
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
      if (key == "up")
        event.type = Event::Type::key_up;
      else if (key == "down")
        event.type = Event::Type::key_down;
      else
        return fail("expected key up or key down");
    } else if (verb == "interrupt") {
      event.type = Event::Type::interrupt;
    } else if (verb == "board") {
      std::string what;
      words >> what;
      BoardEvent board;
      if (what == "online") {
        int online = -1;
        if (!(words >> online) || (online != 0 && online != 1)) return fail("expected board online 0 or 1");
        board.online_change = true;
        board.online = online == 1;
      } else if (what == "answer") {
        if (!(words >> board.answer.request >> board.answer.status))
          return fail("expected board answer <request> <status>");
        std::string body;
        if (words >> body) {
          auto text = unescape_board_body(body);
          if (!text) return fail("a board answer's body has a bad escape");
          board.answer.body = std::move(*text);
        }
      } else {
        return fail("expected board answer or board online");
      }
      std::string extra;
      if (words >> extra) return fail("unexpected '" + extra + "'");
      // Board events are kept apart from touches and keys, in file order within a frame, and skip
      // the finger check below.
      script.board_events_[frame].push_back(std::move(board));
      continue;
    } else if (verb == "end") {
      if (script.end_) return fail("a second end line");
      std::string extra;
      if (words >> extra) return fail("unexpected '" + extra + "'");
      script.end_ = frame;
      end_number = number;
      continue;
    } else {
      return fail("unknown event '" + verb + "'");
    }
    // InputScript::at indexes the fingers with this number without checking it again.
    if (event.finger < 0 || event.finger >= finger_count) return fail("finger must be 0 or 1");
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "'");
    script.events_[frame].push_back(event);
  }
  // The end is the number of frames, so "100 end" allows events up to frame 99. This waits until
  // all lines are read because the end line may come before later events; the message is then made
  // to name the end line.
  if (script.end_ && !script.events_.empty() && script.events_.rbegin()->first >= *script.end_) {
    number = end_number;
    return fail("the play ends at frame " + std::to_string(*script.end_) + ", before its event at frame " +
                std::to_string(script.events_.rbegin()->first));
  }
  return script;
}

// The number of frames in the play: the end line's if there is one, otherwise one more than the
// last event's frame, so a last event at 41 gives 42. Without either there is no length.
std::optional<int64_t> InputScript::length() const {
  if (end_) return end_;
  if (events_.empty()) return std::nullopt;
  int64_t last = events_.rbegin()->first;
  // No frame comes after the largest number: such a play is longer than any run anyway.
  return last == std::numeric_limits<int64_t>::max() ? last : last + 1;
}

// Moves the held state on by one frame, so call it for each frame in rising order: the events of a
// skipped frame are never applied, and a finger could stay down.
FrameInput InputScript::at(int64_t frame) {
  FrameInput input = held_;
  input.key_up = input.key_down = input.interrupted = false;
  auto found = events_.find(frame);
  if (found != events_.end()) {
    // Events apply in file order and merge into one state. A press and a release in the same frame
    // leave the finger up, at the place of the press.
    for (const Event& event : found->second) {
      TouchPoint& touch = input.fingers[event.finger];
      switch (event.type) {
        case Event::Type::press:
          touch = {true, event.x, event.y};
          break;
        case Event::Type::move:
          touch.x = event.x;
          touch.y = event.y;
          break;
        case Event::Type::release:
          // The place stays where it was, as the recorder expects when it writes a release without
          // coordinates.
          touch.down = false;
          break;
        case Event::Type::key_up:
          input.key_up = true;
          break;
        case Event::Type::key_down:
          input.key_down = true;
          break;
        case Event::Type::interrupt:
          input.interrupted = true;
          break;
      }
    }
  }
  held_ = input;
  return input;
}

// Gives the lines for one frame, or an empty text when nothing changed. Applied by InputScript::at
// to the previous state, they result in this same input.
std::string InputRecorder::lines(int64_t frame, const FrameInput& input) {
  std::string out;
  if (nothing_new(input, last_)) return out;
  std::string stamp = std::to_string(frame) + " ";
  for (int f = 0; f < finger_count; ++f) {
    const TouchPoint& now = input.fingers[f];
    const TouchPoint& before = last_.fingers[f];
    bool pressed = now.down && !before.down, released = !now.down && before.down;
    bool moved = now.x != before.x || now.y != before.y;
    if (!pressed && !released && !moved) continue;
    std::string finger = std::to_string(f);
    std::string at = " " + number_text(now.x) + " " + number_text(now.y) + "\n";
    // A finger that is up still has a place (the mouse moves without a button), and the game may read it.
    if (pressed)
      out += stamp + "press " + finger + at;
    else if (moved)
      out += stamp + "move " + finger + at;
    // Comes after the move because a release carries no place. A finger lifted at 10, 20 after
    // being at 8, 20 in frame 7 gives "7 move 0 10 20" and then "7 release 0".
    if (released) out += stamp + "release " + finger + "\n";
  }
  if (input.key_up) out += stamp + "key up\n";
  if (input.key_down) out += stamp + "key down\n";
  if (input.interrupted) out += stamp + "interrupt\n";
  last_ = input;
  return out;
}

// Takes the count of frames, not the last frame's number: after frames 0 to 99 it is 100, which
// the parser requires to be above every touch or key event's frame.
std::string InputRecorder::end_line(int64_t frames) { return std::to_string(frames) + " end\n"; }

}  // namespace quillon
