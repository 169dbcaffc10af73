#pragma once

// The game's save store: open, read, write, close, as the game code expects.
//
// The document is loaded once, at the first open, and then lives in memory; writes
// change only that copy and the outermost close stores it, and only when a value
// really changed since the last store. The game writes through at every change (up
// to three small rewrites a second), so a close that changed nothing costs nothing.
//
// Storage never stops the game: when a store fails, the store says so once (through the
// log callback and the problem listener), keeps the progress in memory and tries again
// at later closes; problem() says why for as long as stores fail. Opening twice before
// closing, or closing more often than opening, is a caller's mistake that is tolerated:
// opens nest, and a close without an open does nothing.
//
// With a writer thread, a close hands the document to that thread and returns: a store
// (write, flush to the disk, rename) costs milliseconds, with spikes far longer than a
// frame. Stores are done in order, and a newer document replaces one still waiting, so
// an older document is never written after a newer one. Destroying the store waits for
// the last one.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/save/ini.h"

namespace quillon {

class SaveBackend {
 public:
  virtual ~SaveBackend();

  // The stored text, or nothing when there is none or it cannot be read.
  virtual std::optional<std::string> load() = 0;

  // Replaces the stored text in one step; false leaves the old text in place.
  virtual bool store(const std::string& text) = 0;

  // Where the text lives, for messages.
  virtual std::string describe() const = 0;

  // Why the last store failed, for messages; empty when unknown.
  virtual std::string last_error() const;

  // Whether this copy of the game keeps the save. Only one copy may write it: another
  // copy reads it and plays on without writing.
  virtual bool owned();
  // For a copy that does not keep the save: takes it when the copy that kept it is
  // gone. True when this copy keeps it now.
  virtual bool take_over();
  // What the player is told while another copy keeps the save.
  virtual std::string held_elsewhere() const;
};

// A file replaced atomically: the new text goes to `<path>.tmp`, is flushed to the
// disk and renamed over the old file, so a crash at any moment leaves either the old
// file or the new one, never a torn one.
//
// Nothing here can block the game: the file is opened without waiting (a pipe or a
// device named like the save file is not read), and only a regular file is read. What
// stands at the path and cannot be read (a folder, a pipe, a file without read
// permission) is never replaced, since it may hold progress: stores fail until it is
// moved away. A read-only file is left alone as well, until it is made writable. The
// folder is made, with its parents, at the first store that finds it missing. The first
// load removes a temporary file that a killed game left behind.
//
// One copy of the game keeps the save: the first backend to ask (on the game's thread:
// the save store asks at its start and before each store) holds a lock (flock) on
// `<path>.lock` until it goes, and removes that file then. Another copy on the same
// folder reads the file but never writes it, nor its temporary file, which the keeper
// may be writing. A folder not made yet is asked again once a store has made it. Where
// no lock can be made (a folder that cannot be written, a file system without locks)
// there is nothing to guard and the backend keeps the save.
class FileSaveBackend : public SaveBackend {
 public:
  // `mode`: the new file's permissions (0600 for a file that holds a secret).
  explicit FileSaveBackend(std::string path, unsigned mode = 0644);
  ~FileSaveBackend() override;
  FileSaveBackend(const FileSaveBackend&) = delete;
  FileSaveBackend& operator=(const FileSaveBackend&) = delete;

  std::optional<std::string> load() override;
  bool store(const std::string& text) override;
  std::string describe() const override;
  std::string last_error() const override;
  bool owned() override;
  bool take_over() override;
  std::string held_elsewhere() const override;

  const std::string& path() const { return path_; }

 private:
  enum Keeper { not_asked, this_copy, another_copy };
  Keeper lock();
  bool fail(std::string why);
  bool fail_errno(const std::string& what);
  bool may_replace();
  bool make_folder();
  void sync_directory() const;

  std::string path_;
  std::string temporary_;
  std::string directory_;
  unsigned mode_;
  std::string last_error_;
  // Why the file at the path may not be replaced, from the load; empty when it may.
  std::string kept_;
  std::string lock_path_;
  int lock_fd_ = -1;
  // Asked on the game's thread, and by a store on the writer's.
  std::atomic<Keeper> keeper_{not_asked};
};

// Keeps the text in memory: for tests, and for a browser without storage.
class MemorySaveBackend : public SaveBackend {
 public:
  explicit MemorySaveBackend(std::optional<std::string> text = std::nullopt);

  std::optional<std::string> load() override;
  bool store(const std::string& text) override;
  std::string describe() const override;
  std::string last_error() const override;

  // While set, every store fails and leaves the text as it was.
  void fail_stores(bool fail) { failing_ = fail; }

  const std::optional<std::string>& text() const { return text_; }
  int loads() const { return loads_; }
  int store_attempts() const { return store_attempts_; }

 private:
  std::optional<std::string> text_;
  bool failing_ = false;
  int loads_ = 0;
  int store_attempts_ = 0;
};

class SaveStore {
 public:
  enum class Writer { caller, thread };

  // `log` gets one line at the first failed store, on the game's thread (at the
  // next open, close or flush when a writer thread found it).
  explicit SaveStore(std::unique_ptr<SaveBackend> backend, std::function<void(const std::string&)> log = {},
                     Writer writer = Writer::caller);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  void open();
  // Reads and writes outside an open work on the memory copy as well; such a write
  // is stored at the next outermost close.
  double read(std::string_view section, std::string_view key, double fallback);
  void write(std::string_view section, std::string_view key, double value);
  void close();

  bool is_open() const { return depth_ > 0; }

  // Whether this copy of the game keeps the save: only then does it write it. A copy
  // started while another keeps it plays from what it read, says so once (the notice
  // listener and the log) and problem() says it for as long as it lasts.
  bool owns_save();

  // For a copy that does not keep the save, at a moment when the game reads its whole
  // record again: when the copy that kept it has quit, this one takes it, reads it again
  // and forgets what it played meanwhile, which was never written. Outside an open only.
  // True when it took the save just now.
  bool take_over();
  const IniDocument& document() const { return document_; }

  // How many times a close really stored the document.
  int stores() const;

  // A new game: the document is emptied and stored at the next outermost close.
  void replace_with_defaults();

  // Waits until the writer thread has stored (or failed to store) every closed change.
  void flush();

  // Why progress is not being saved, while stores fail; empty once a store succeeds.
  // Any thread may ask.
  std::string problem() const;

  // Called once, at the first failed store, with why; on the thread that stored, so
  // it must be safe to call from another thread than the game's.
  void set_problem_listener(std::function<void(const std::string&)> listener);

  // Told, on the game's thread, that another copy keeps the save, and that this one took
  // it over later: a sentence for the player.
  void set_notice_listener(std::function<void(const std::string&)> listener) { notice_ = std::move(listener); }

 private:
  struct Job {
    uint64_t version;
    IniDocument document;  // turned into text on the writer thread
  };

  void load_once();
  void store_changes();
  void record(uint64_t version, bool stored);
  void report_pending();
  void write_loop();
  void tell(const std::string& sentence);

  std::unique_ptr<SaveBackend> backend_;
  std::function<void(const std::string&)> log_;
  std::function<void(const std::string&)> notice_;
  bool told_held_elsewhere_ = false;
  IniDocument document_;
  bool loaded_ = false;
  int depth_ = 0;
  uint64_t version_ = 0;    // counts the changes of the document
  uint64_t submitted_ = 0;  // the version last handed to the writer thread

  // Shared with the writer thread.
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;
  bool busy_ = false, stopping_ = false;
  bool last_failed_ = false;
  uint64_t stored_ = 0;  // the newest version known to be on the disk
  int stores_ = 0;
  std::string problem_;
  std::string held_elsewhere_;  // while another copy keeps the save
  bool reported_ = false;
  std::string pending_log_;
  std::function<void(const std::string&)> listener_;
  std::thread writer_;
};

// The folder of the desktop save file: $XDG_DATA_HOME/quillon, else
// $HOME/.local/share/quillon; the store makes it at its first store. Empty when
// neither variable gives an absolute path.
std::string default_save_dir();

}  // namespace quillon
