#include "app/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/version.h"
#include "platform/runtime/board_replay.h"

namespace quillon {

namespace {

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool writer_thread = true;
#else
// Where wasm has no threads (the replay tool under node) a thread cannot start: each piece goes out as it comes.
constexpr bool writer_thread = false;
#endif

std::optional<std::string> claimed_then_loaded(SaveBackend& backend) {
  backend.owned();
  return backend.load();
}

// Reads the save once, before the game does, and gives the game that same text.
class LoadedAtStart : public SaveBackend {
 public:
  // Claimed before the load, as the save store does: the keeper's load tidies up after a kill.
  explicit LoadedAtStart(std::unique_ptr<SaveBackend> backend, bool claim = true)
      : backend_(std::move(backend)), text_(claim ? claimed_then_loaded(*backend_) : backend_->load()) {}
  std::optional<std::string> load() override {
    if (given_) return backend_->load();
    given_ = true;
    return text_;
  }
  bool store(const std::string& text) override { return backend_->store(text); }
  std::string describe() const override { return backend_->describe(); }
  std::string last_error() const override { return backend_->last_error(); }
  bool owned() override { return backend_->owned(); }
  bool take_over() override { return backend_->take_over(); }
  std::string held_elsewhere() const override { return backend_->held_elsewhere(); }
  const std::optional<std::string>& text() const { return text_; }

 private:
  std::unique_ptr<SaveBackend> backend_;
  std::optional<std::string> text_;
  bool given_ = false;
};

}  // namespace

ReplayHeader start_recording(GameOptions& options, std::optional<double> now,
                             std::function<void(const std::string&)> board_lines) {
  ReplayHeader header;
  header.version = game_version();
  header.simulation = simulation_version;
  header.seed = options.seed;
  header.now = now ? *now : SystemClock().now();
  options.clock = std::make_unique<FrameClock>(*header.now);
  std::string settings = options.settings.changed_text();
  if (!settings.empty()) header.settings = settings;
  auto backend = std::make_unique<LoadedAtStart>(options.save_backend ? std::move(options.save_backend)
                                                                      : std::make_unique<MemorySaveBackend>());
  // The document as the game reads it: lines that are not numbers it never reads.
  if (backend->text()) {
    std::string document = IniDocument::parse(*backend->text()).numbers_only().serialize();
    if (!document.empty()) header.save = document;
  }
  options.save_backend = std::move(backend);
  if (options.video_count) {
    auto count = std::make_unique<LoadedAtStart>(std::move(options.video_count));
    if (count->text()) {
      std::string document = IniDocument::parse(*count->text()).serialize();
      if (!document.empty()) header.videos = document;
    }
    options.video_count = std::move(count);
  }
  if (options.board_client && board_lines) {
    header.board_online = options.board_client->online();
    if (options.board_store) {
      // The save's owner claims it; the board file only follows.
      auto store = std::make_unique<LoadedAtStart>(std::move(options.board_store), false);
      if (store->text()) {
        std::string shown = WorldBoard(nullptr, std::make_unique<MemorySaveBackend>(*store->text())).shown_text();
        if (!shown.empty()) header.board_file = shown;
      }
      options.board_store = std::move(store);
    }
    options.board_client = std::make_unique<RecordingBoard>(std::move(options.board_client), std::move(board_lines));
  }
  return header;
}

std::unique_ptr<ReplayFile> ReplayFile::create(const std::string& path, std::string* error,
                                               const std::string& program) {
  // A pipe whose reader went away must not end the game: the write fails and says so once.
  std::signal(SIGPIPE, SIG_IGN);
  // Without waiting: a pipe with no reader would hold the game before its first frame.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::unique_ptr<ReplayFile>(new ReplayFile(fd, path, program));
}

ReplayFile::ReplayFile(int fd, std::string path, std::string program)
    : fd_(fd), path_(std::move(path)), program_(std::move(program)) {
  if (writer_thread) writer_ = std::thread([this] { write_loop(); });
}

ReplayFile::~ReplayFile() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  ::close(fd_);
}

void ReplayFile::write(const std::string& text) {
  if (text.empty()) return;
  if (!writer_thread) {
    write_out(text);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    waiting_ += text;
  }
  wake_.notify_one();
}

void ReplayFile::write_loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty() && stopping_) return;
    std::string text;
    text.swap(waiting_);
    lock.unlock();
    write_out(text);
    lock.lock();
  }
}

void ReplayFile::write_out(const std::string& text) {
  size_t done = 0;
  while (!failed_ && done < text.size()) {
    ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      std::string line = program_ + ": the recording stopped: cannot write " + path_ + ": " +
                         (wrote < 0 ? std::strerror(errno) : "nothing was written") + "\n";
      std::fputs(line.c_str(), stderr);
      failed_ = true;
      return;
    }
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace quillon
