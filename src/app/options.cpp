/*
 * Turns the program's arguments into a CommandLine, or into one message saying why they are
 * refused. A single pass fills in the fields, and an option that needs a value takes the argument
 * after it. Rules about combinations are checked only after that pass, on the finished result, so
 * options may come in any order. The first failure ends the parse, and no partly filled
 * CommandLine is returned.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace quillon {

namespace {

// The whole text must be the number: for "12x" the conversion stops at the x, so `end` falls short
// and the text is refused. Empty text, leading spaces and numbers too large for T are refused too.
// With "12x" `value` has already been overwritten, so callers must drop it on false.
template <typename T>
bool parse_number(const std::string& text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string* error) {
  CommandLine line;
  bool& frames_given = line.frames_given;
  // Returns the empty result itself, so a check can refuse in one return statement; `error` may be
  // null.
  auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` onto the value, so the loop does not read it again as an option. Whatever follows
    // is taken, even with dashes: `--input --dump` gives a path named "--dump". At the end of the
    // arguments it returns false and leaves `out` alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      line.mode = CommandLine::Mode::headless;
    } else if (arg == "--dump") {
      line.dump = true;
    } else if (arg == "--frames") {
      if (!value(text) || !parse_number(text, line.frames) || line.frames < 0)
        return fail("--frames needs a whole number of frames, 0 or more");
      frames_given = true;
    } else if (arg == "--seed") {
      if (!value(text) || !parse_number(text, line.seed)) return fail("--seed needs a whole number");
      line.seed_given = true;
    } else if (arg == "--monkey") {
      uint64_t seed = 0;
      if (!value(text) || !parse_number(text, seed)) return fail("--monkey needs a whole number, its seed");
      line.monkey = seed;
    } else if (arg == "--monkey-resets") {
      line.monkey_resets = true;
    } else if (arg == "--now") {
      // The number parser accepts "inf" and "nan" for a double, hence the separate finite check.
      double days = 0;
      if (!value(text) || !parse_number(text, days) || !std::isfinite(days))
        return fail("--now needs a date-time in days since 1970-01-01");
      line.now = days;
    } else if (arg == "--save-dir" || arg == "--settings" || arg == "--input" || arg == "--screenshot" ||
               arg == "--record" || arg == "--plays" || arg == "--watch") {
      if (!value(text) || text.empty()) return fail(arg + " needs a path");
      if (arg == "--save-dir")
        line.save_dir = text;
      else if (arg == "--settings")
        line.settings_file = text;
      else if (arg == "--input")
        line.input_file = text;
      else if (arg == "--record")
        line.record_file = text;
      else if (arg == "--plays")
        line.plays_dir = text;
      else if (arg == "--watch")
        line.watch_file = text;
      else
        line.screenshot = text;
    } else if (arg == "--save-keys") {
      line.mode = CommandLine::Mode::save_keys;
    } else if (arg == "--art-sheet" || arg == "--sound-sheet" || arg == "--picture-boxes") {
      if (!value(text) || text.empty()) return fail(arg + " needs a path");
      // The mode is a single field, so of several mode options the last one wins, and the checks
      // after the loop see only that one.
      line.mode = arg == "--art-sheet"     ? CommandLine::Mode::art_sheet
                  : arg == "--sound-sheet" ? CommandLine::Mode::sound_sheet
                                           : CommandLine::Mode::picture_boxes;
      line.sheet_path = text;
    } else {
      return fail("unknown argument '" + arg + "'");
    }
  }
  if (line.mode == CommandLine::Mode::headless && !frames_given && !line.input_file)
    return fail("--headless needs --frames N or an --input file");
  if (line.mode != CommandLine::Mode::headless && (line.input_file || line.dump || line.monkey))
    return fail("--input, --dump and --monkey need --headless");
  if (line.monkey_resets && !line.monkey) return fail("--monkey-resets needs --monkey SEED");
  // The check above has already refused a monkey outside headless mode, so only clashes within a
  // headless run are left here.
  if (line.monkey && (line.input_file || line.dump || line.screenshot))
    return fail("--monkey plays by itself: no --input, --dump or --screenshot");
  bool sheet = line.mode == CommandLine::Mode::art_sheet || line.mode == CommandLine::Mode::sound_sheet ||
               line.mode == CommandLine::Mode::picture_boxes;
  if (sheet && line.record_file) return fail("--record is for the window or a headless run");
  if (line.monkey && (line.record_file || line.plays_dir))
    return fail("--monkey plays by itself: no --record or --plays");
  if (line.mode != CommandLine::Mode::headless && line.plays_dir) return fail("--plays needs --headless");
  if (line.watch_file && (line.mode != CommandLine::Mode::window || line.record_file))
    return fail("--watch plays a recording in the window: no --headless or --record");
  // A recording's window is closed by the player; its screenshot is taken then.
  if (line.mode == CommandLine::Mode::window && line.screenshot && !frames_given && !line.record_file &&
      !line.watch_file)
    return fail("--screenshot of the window needs --frames N, --record FILE or --watch FILE");
  // --frames refuses negative numbers, so -1 can only mean that a window run was given no count.
  if (line.mode == CommandLine::Mode::window && !frames_given) line.frames = -1;
  return line;
}

}  // namespace quillon
