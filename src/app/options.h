#pragma once
// The command line of the desktop binary, which is also the headless tool of
// tests, bots and bug reports.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

struct CommandLine {
  enum class Mode { window, headless, art_sheet, sound_sheet, save_keys, picture_boxes } mode = Mode::window;
  int64_t frames = 0;  // the window runs until closed when -1
  // A headless run without --frames takes its length from the --input file.
  bool frames_given = false;
  std::optional<std::string> save_dir;
  std::optional<std::string> settings_file;
  uint64_t seed = 1;
  bool seed_given = false;
  std::optional<double> now;
  std::optional<std::string> input_file;
  std::optional<std::string> screenshot;
  std::optional<std::string> record_file;  // the run, written as a replay
  std::optional<std::string> plays_dir;    // each play's own replay, as the game keeps it
  std::optional<std::string> watch_file;   // a recording played back in the window
  std::optional<std::string> sheet_path;
  bool dump = false;
  // Headless play by the monkey (app/monkey.h) from this seed, instead of an input file.
  std::optional<uint64_t> monkey;
  bool monkey_resets = false;  // the monkey may say yes to the reset question
};

// Parses argv; on a bad argument returns nothing and a one-line message in `error`.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string* error);

}  // namespace quillon
