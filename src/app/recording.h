#pragma once
// Recording a play, the desktop window's and the page's: the game about to
// start runs on game time from now, with the save as it is now, and the
// replay (platform/runtime/replay.h) holds both in its header, so that
// `quillon --headless --input FILE` plays it again frame for frame.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/game.h"
#include "platform/runtime/replay.h"

namespace quillon {

// Makes the game of `options` one that replays: a frame clock from `now` (by default the
// wall clock's date-time) and the save read at once, so that the header holds it as the
// game will find it. Call it once the seed, the settings and the save backend are set.
// Given `board_lines`, a world board's answers go there as lines of the replay, and the
// header says what of the board file the game starts from.
ReplayHeader start_recording(GameOptions& options, std::optional<double> now = std::nullopt,
                             std::function<void(const std::string&)> board_lines = {});

// A replay file written as the play goes. A thread of its own writes each piece as it
// comes, so no frame waits for the disk and a game that is killed loses at most its last
// moment; where there are no threads, the caller writes it. A write that fails is said
// once on standard error; the game goes on.
class ReplayFile {
 public:
  // Nothing, and why in `error`, when the file cannot be made.
  static std::unique_ptr<ReplayFile> create(const std::string& path, std::string* error,
                                            const std::string& program = "quillon");
  ~ReplayFile();  // writes what is waiting, then closes the file
  ReplayFile(const ReplayFile&) = delete;
  ReplayFile& operator=(const ReplayFile&) = delete;

  void write(const std::string& text);

 private:
  ReplayFile(int fd, std::string path, std::string program);
  void write_loop();
  void write_out(const std::string& text);

  int fd_;
  std::string path_, program_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string waiting_;
  bool stopping_ = false;
  bool failed_ = false;  // said once; the writer alone reads and sets it
  std::thread writer_;
};

}  // namespace quillon
