#pragma once
// The headless run of the command line, shared by the desktop binary and the
// replay program under node, so that a recorded play runs the same on both
// and their frames can be compared: the game the command line asks for (its
// settings file, seed, save folder and a frame clock from --now, each taken from
// a recorded play's header when not given), the input file's events for --frames
// frames (by default the play's length), then on standard output
// `room=<name> frame=<n>` (with ` memory_mb=<n>` and ` hash=<16 hex digits>`
// of the last frame when asked), with --dump one line per active instance, `<kind> <x> <y> <depth>`,
// and with --screenshot the last frame as a PNG.
#include <functional>
#include <optional>
#include <string>

#include "app/options.h"
#include "core/game.h"
#include "platform/runtime/replay.h"

namespace quillon {

// A whole file, or nothing (a folder is no file).
std::optional<std::string> read_file(const std::string& path);

// What every run of the command line shares: the settings file, the seed, the rooms
// and the line on standard error, `<program>: progress is not being saved: <why>`, at
// the first store that fails, and `<program>: another copy of the game is using DIR; this
// one plays without saving` when another copy keeps the save folder. Nothing, and a one-line message in `error`, when
// the settings file cannot be read.
std::optional<GameOptions> game_options(const CommandLine& line, std::string* error,
                                        const std::string& program = "quillon");

// How a headless game starts: the seed, settings, save and date-time a recorded play's
// header gives, where the command line is silent; the save folder when one is given
// (else the recorded save, or none, kept in memory); a frame clock.
void set_headless_start(GameOptions& options, const CommandLine& line, const ReplayHeader& header = {},
                        const InputScript* script = nullptr);

// A replay that would run longer is refused: no recorded play lasts a day.
constexpr int64_t max_replay_frames = int64_t(24) * 60 * 60 * frames_per_second;

struct HeadlessReport {
  std::string program;      // names the program in error lines: "quillon: cannot read ..."
  bool frame_hash = false;  // adds the last frame's hash to the result line
  // Adds ` memory_mb=<n>` (before the hash): what the program holds at the end.
  std::function<double()> memory_mb = nullptr;
};

// Runs it; returns the exit status, 2 after a one-line error on standard error.
int run_headless_command(const CommandLine& line, const HeadlessReport& report);

}  // namespace quillon
