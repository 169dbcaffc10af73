// The desktop binary: the game in a window, the headless tool of tests, bots
// and bug reports (app/headless_run.h), and the art and sound sheets.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/headless_run.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/recording.h"
#include "art/picture_boxes.h"
#include "art/pictures.h"
#include "audio/sounds.h"
#include "audio/wav.h"
#include "core/game.h"
#include "core/save_keys.h"
#include "minigames/minigames.h"
#include "platform/backend/sdl/window_board.h"
#include "platform/backend/window.h"
#include "platform/runtime/memory.h"
#include "platform/save/store.h"
#include "play/minigame_table.h"

using namespace quillon;

namespace {

constexpr int picture_threads = 2;

int fail(const std::string& message) {
  std::cerr << "quillon: " << message << "\n";
  return 2;
}

// The window's game is made while the window opens (on another thread); the hub's pictures
// and the sounds are made beside the splash's frames.
Engine& new_window_game(std::unique_ptr<Game>& game, GameOptions options) {
  game = std::make_unique<Game>(std::move(options));
  game->engine().make_behind_frames(true);
  return game->engine();
}

// QUILLON_FIRST_PRESENT set: one line on standard error when the window first shows a
// frame, for bench/window_start.py to time the start from exec.
void report_first_present(int64_t frames) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto cpu_ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  auto now = std::chrono::steady_clock::now().time_since_epoch();  // the clock's start is the machine's
  std::fprintf(stderr, "first present: frames=%lld monotonic_ms=%.3f cpu_ms=%.1f peak_rss_mb=%.1f\n",
               static_cast<long long>(frames), std::chrono::duration<double, std::milli>(now).count(),
               cpu_ms(usage.ru_utime) + cpu_ms(usage.ru_stime), usage.ru_maxrss / 1024.0);
}

WindowOptions window_options(const CommandLine& line) {
  WindowOptions window;
  window.max_frames = line.frames;
  if (line.screenshot) window.screenshot = *line.screenshot;
  window.workshop_threads = picture_threads;
  if (std::getenv("QUILLON_FIRST_PRESENT")) window.on_first_present = report_first_present;
  return window;
}

int make_art_sheet(const std::string& path) {
  SpriteBank bank;
  declare_all_pictures(bank);
  bank.build();
  for (const MinigameRow& row : game_minigame_rows()) bank.build_group(row.picture_group);
  if (!write_art_sheet(bank, path)) return fail("cannot write " + path);
  std::cout << "wrote " << path << " (" << bank.size() << " pictures)\n";
  return 0;
}

// Neither XDG_DATA_HOME nor HOME names a folder: the game is played, and says it is not kept.
class NoSaveFolder : public SaveBackend {
 public:
  std::optional<std::string> load() override { return std::nullopt; }
  bool store(const std::string&) override { return false; }
  std::string describe() const override { return "no save folder"; }
  std::string last_error() const override { return "neither XDG_DATA_HOME nor HOME names a folder for the save file"; }
};

// Every picture's box, for replays checked with nothing drawn (art/picture_boxes.h).
int make_picture_boxes(const std::string& path) {
  SpriteBank bank;
  declare_all_pictures(bank);
  std::string table = picture_box_table(bank);
  std::ofstream file(path, std::ios::binary);
  file << "// Made by quillon --picture-boxes: the box of every picture's opaque pixels.\n// clang-format off\n"
       << table;
  if (!file.flush()) return fail("cannot write " + path);
  std::cout << "wrote " << path << " (" << bank.size() << " pictures)\n";
  return 0;
}

int make_sound_sheet(const std::string& dir) {
  Mixer mixer;
  build_all_sounds(mixer);
  int written = write_sound_sheet(mixer, dir);
  if (written < 0) return fail("cannot write sounds to " + dir);
  return 0;
}

// A recording played back in the window, as a headless run replays it: its save is kept in
// memory (a player's is never touched), and the window stays on its last frame till closed.
int watch(const CommandLine& line, GameOptions options) {
  const std::string& path = *line.watch_file;
  std::optional<std::string> text = read_file(path);
  if (!text) return fail("cannot read " + path);
  std::string error;
  std::optional<InputScript> script = InputScript::parse(*text, &error);
  if (!script) return fail(path + ": " + error);
  std::optional<int64_t> length = script->length();
  if (length && *length > max_replay_frames) return fail(path + " lasts longer than a day of play");
  set_headless_start(options, line, script->header(), &*script);
  std::unique_ptr<Game> game;
  WindowOptions window = window_options(line);
  window.title = "Quillon: " + path;
  window.watched_input = [&script](int64_t frame) { return script->at(frame); };
  window.watch_frames = length ? *length : -1;
  return run_window([&]() -> Engine& { return new_window_game(game, std::move(options)); }, window);
}

}  // namespace

int main(int argc, char** argv) {
  return_big_blocks_when_freed();
  std::string error;
  auto line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!line) return fail(error);

  if (line->mode == CommandLine::Mode::art_sheet) return make_art_sheet(*line->sheet_path);
  if (line->mode == CommandLine::Mode::sound_sheet) return make_sound_sheet(*line->sheet_path);
  if (line->mode == CommandLine::Mode::save_keys) {
    std::cout << save_keys_text();
    return 0;
  }
  if (line->mode == CommandLine::Mode::picture_boxes) return make_picture_boxes(*line->sheet_path);

  if (line->mode == CommandLine::Mode::headless && line->monkey) return run_monkey_command(*line);
  if (line->mode == CommandLine::Mode::headless) return run_headless_command(*line, {"quillon"});

  std::optional<GameOptions> options = game_options(*line, &error);
  if (!options) return fail(error);
  if (line->watch_file) return watch(*line, std::move(*options));
  // A player's game differs from run to run; tests and bug reports give a seed.
  if (!line->seed_given) options->seed = static_cast<uint64_t>(SystemClock().milliseconds());
  std::string dir = line->save_dir ? *line->save_dir : default_save_dir();
  if (dir.empty())
    options->save_backend = std::make_unique<NoSaveFolder>();
  else {
    options->save_backend = std::make_unique<FileSaveBackend>(dir + "/quillon.ini");
    options->video_count = std::make_unique<FileSaveBackend>(dir + "/" + LocalRewardedVideo::count_file);
  }
  if (!dir.empty())
    options->board_store = std::make_unique<FileSaveBackend>(dir + "/" + board_file_name, board_file_mode);
  std::string refusal;
  options->board_client = window_board(options->settings.board_url, &refusal);
  if (!refusal.empty()) std::cerr << "quillon: " << refusal << "\n";
  // A recorded play runs on game time, so that its replay gives the same frames.
  std::unique_ptr<ReplayFile> recording;
  if (line->record_file) {
    recording = ReplayFile::create(*line->record_file, &error);
    if (!recording) return fail(error);
    auto board_lines = [&recording](const std::string& text) {
      if (recording) recording->write(text);
    };
    recording->write(format_replay_header(start_recording(*options, line->now, board_lines)));
  } else {
    options->clock = std::make_unique<SystemClock>();
  }
  std::unique_ptr<Game> game;
  WindowOptions window = window_options(*line);
  window.note = [&game] { return game->save().problem(); };
  InputRecorder recorder;
  if (recording) {
    window.on_input = [&](int64_t frame, const FrameInput& input) {
      if (frame > 0 && frame % check_every_frames == 0) recording->write(check_state(*game).line(frame));
      recording->write(recorder.lines(frame, input));
    };
    window.on_end = [&] { recording->write(InputRecorder::end_line(game->engine().frame_count())); };
  }
  int status = run_window([&]() -> Engine& { return new_window_game(game, std::move(*options)); }, window);
  if (recording) {
    recording.reset();
    std::cout << "recorded " << game->engine().frame_count() << " frames in " << *line->record_file << "\n";
  }
  return status;
}
