#pragma once
// Builds a whole game on a temporary save folder with a clock and seed of the
// test's choosing, and plays it like a person: touches, frames, time passing.
// Everything a test reads (the record, the save file, the log, the sounds and
// the service calls) is what the game itself produced.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/game.h"
#include "platform/runtime/input.h"

namespace quillon::testing {

struct HarnessOptions {
  double now = 20445.5;  // 2025-12-23 12:00 UTC
  uint64_t seed = 1;
  std::optional<std::string> save_text;  // quillon.ini before the game starts
  // Another harness's save folder, for a second copy of the game on the same save; left
  // in place when this harness goes.
  std::optional<std::filesystem::path> save_dir;
  OsKind os = OsKind::desktop;
  Settings settings;
  std::string first_room = "splash";
  bool drawing = true;
  size_t picture_budget = GameOptions::default_picture_budget;
  // Worker threads make the pictures and sounds beside the frames, as in the
  // window; with none they are made at the end of each frame.
  int picture_threads = 0;
  // The world board the game talks to, answered by the test (none: no board).
  // The board file lies beside quillon.ini in the save folder.
  BoardClient* board = nullptr;
  std::optional<std::string> board_text;  // the board file before the game starts
  // Last words on the game's options before the game is made (a recording's start, say).
  std::function<void(GameOptions&)> before_start;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  // Time.
  void frames(int count = 1);
  void seconds(double count) { frames(static_cast<int>(count * 30)); }
  bool frames_until_room(const std::string& room, int limit = 2000);
  void skip_splash();  // to the first frame of the hub
  void set_now(double days);
  void shift_clock(double seconds);  // forward or back, without frames
  double now();

  // Touch like a finger: a press held for one frame, then released (two frames).
  void tap(double x, double y, int finger = 0);
  void press(double x, double y, int finger = 0);  // goes down and stays down
  void move(double x, double y, int finger = 0);
  void release(int finger = 0);
  void key(Key key);  // held for the next frame only
  void interrupt();   // the page hidden or the focus lost, before the next frame
  // One frame with exactly this input, as a recorded or a generated play gives it;
  // the touches held by press() are let go first.
  void frame(const FrameInput& input);

  // The app closed and started again on the same save folder (a new process).
  void relaunch(std::optional<double> now = std::nullopt);
  // The app closed; its save folder stays until the harness goes, or relaunch().
  void quit();

  Game& game() { return *game_; }
  Engine& engine() { return game_->engine(); }
  // The room's first object of a kind, for a test that expects one: when there
  // is none the test fails there, naming the kind and the room, and goes no
  // further (an exception that the test runner reports), instead of crashing.
  template <typename Kind>
  Kind& object() {
    Kind* found = engine().first<Kind>();
    if (!found) throw MissingObject(typeid(Kind), room());
    return *found;
  }
  struct MissingObject : std::runtime_error {
    MissingObject(const std::type_info& kind, const std::string& room);
  };
  State& state() { return game_->state(); }
  std::string room() { return engine().room().name; }

  // The file on disk (not the game's memory).
  std::string save_file_text() const;
  double saved(const std::string& section, const std::string& key, double fallback = -12345) const;
  bool save_file_exists() const;
  const std::filesystem::path& save_dir() const { return dir_; }
  std::filesystem::path save_path() const { return dir_ / "quillon.ini"; }
  std::filesystem::path board_path() const { return dir_ / board_file_name; }
  std::string board_file_text() const;

  const std::vector<std::string>& log() { return engine().log().lines(); }
  const std::vector<std::string>& sounds() { return engine().sound().calls(); }
  const std::vector<std::string>& calls() { return engine().calls().calls(); }

 private:
  void build();

  HarnessOptions options_;
  std::filesystem::path dir_;
  bool own_dir_ = true;
  std::unique_ptr<Game> game_;
  FrameInput held_{};
  bool key_up_ = false, key_down_ = false, interrupted_ = false;
  FrameClock* clock_ = nullptr;
};

// Writes a save file from `section key value` lines, e.g. "sec1 coins 300"; each must
// be a key of the save file (saved() checks its keys too). A test of unknown keys
// writes its text itself.
std::string save_text(std::initializer_list<std::tuple<std::string, std::string, double>> values);

// The headless program run with these arguments after "--headless": its exit status and
// what it printed (-1 and the parser's words when they do not parse).
struct HeadlessRun {
  int status;
  std::string out, err;
};
HeadlessRun run_headless(std::vector<std::string> args);

}  // namespace quillon::testing
