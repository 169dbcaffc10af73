#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/save/store.h"

namespace quillon {

namespace {

// A save file is a few kilobytes; this only keeps a hostile file from eating memory.
constexpr std::size_t largest_save_file = 64u << 20;

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string parent_of(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

}  // namespace

FileSaveBackend::FileSaveBackend(std::string path, unsigned mode)
    : path_(std::move(path)),
      temporary_(path_ + ".tmp"),
      directory_(parent_of(path_)),
      mode_(mode),
      lock_path_(path_ + ".lock") {}

FileSaveBackend::~FileSaveBackend() {
  if (lock_fd_ < 0) return;
  // Removed while still held: a copy that opened it meanwhile finds it gone and makes another.
  ::unlink(lock_path_.c_str());
  ::close(lock_fd_);
}

FileSaveBackend::Keeper FileSaveBackend::lock() {
  // A copy that quits removes the file it locked: a lock on a file no longer at the path guards nothing.
  for (int attempt = 0; attempt < 16; ++attempt) {
    int fd = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // A folder not made yet is asked again at later stores, once the first has made it.
    if (fd < 0) return errno == ENOENT ? not_asked : this_copy;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      bool elsewhere = errno == EWOULDBLOCK;
      ::close(fd);
      return elsewhere ? another_copy : this_copy;
    }
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::stat(lock_path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      lock_fd_ = fd;
      return this_copy;
    }
    ::close(fd);
  }
  return another_copy;
}

bool FileSaveBackend::owned() {
  if (keeper_ == not_asked) keeper_ = lock();
  return keeper_ != another_copy;
}

bool FileSaveBackend::take_over() {
  if (keeper_ == another_copy) keeper_ = lock();
  return owned();
}

std::string FileSaveBackend::held_elsewhere() const {
  return "another copy of the game is using " + directory_ + "; this one plays without saving";
}

std::optional<std::string> FileSaveBackend::load() {
  kept_.clear();
  // A killed game may leave its temporary file; only ours goes, and only a plain file, and
  // only by the copy that keeps the save: another copy's may be being written. A file
  // that follows the save's keeper without a lock of its own leaves it to its next store.
  struct stat left {};
  if (keeper_ == this_copy && ::lstat(temporary_.c_str(), &left) == 0 && S_ISREG(left.st_mode))
    ::unlink(temporary_.c_str());

  // Without O_NONBLOCK a pipe named like the save file would hold the game forever.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) kept_ = "cannot read " + path_ + ": " + std::system_category().message(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    kept_ = path_ + (S_ISDIR(info.st_mode) ? " is a folder" : " is not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  // A read error halfway keeps what was read: the parser takes any prefix, and a
  // partial save is worth more than a new game.
  std::string text;
  char buffer[16384];
  while (text.size() < largest_save_file) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// What stands at the path may be replaced: nothing, or a regular file that was read
// (or made since) and that its owner has not made read-only.
bool FileSaveBackend::may_replace() {
  struct stat info {};
  if (::lstat(path_.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      kept_.clear();
      return true;
    }
    if (errno == ENOTDIR) return true;  // the folder is in the way: said when it is made
    return fail_errno("cannot look at " + path_);
  }
  if (!kept_.empty()) return fail(kept_ + "; it is left as it is");
  if (S_ISLNK(info.st_mode) && ::stat(path_.c_str(), &info) != 0) return true;  // a dangling link
  if (S_ISDIR(info.st_mode)) return fail(path_ + " is a folder");
  if (!S_ISREG(info.st_mode)) return fail(path_ + " is not a regular file; it is left as it is");
  if ((info.st_mode & 0222) == 0) return fail(path_ + " is read-only");
  return true;
}

bool FileSaveBackend::make_folder() {
  struct stat info {};
  if (::stat(directory_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    return fail(directory_ + " is not a folder");
  }
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (!error) return true;
  return fail("cannot make the folder " + directory_ + ": " + error.message());
}

bool FileSaveBackend::store(const std::string& text) {
  if (keeper_ == another_copy) return fail(held_elsewhere());
  if (!make_folder() || !may_replace()) return false;
  // O_NOFOLLOW and O_NONBLOCK: a link or a pipe put where the temporary file goes is
  // neither followed nor waited on.
  int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode_);
  if (fd < 0) return fail_errno("cannot create " + temporary_);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(temporary_ + " is not a regular file");
  }
  // A temporary file left with wider permissions would keep them through O_CREAT.
  if ((info.st_mode & 07777 & ~mode_) != 0 && ::fchmod(fd, info.st_mode & mode_) != 0) {
    ::close(fd);
    ::unlink(temporary_.c_str());
    return fail_errno("cannot set the permissions of " + temporary_);
  }
  bool stored = write_all(fd, text) && ::fsync(fd) == 0;
  if (!stored) fail_errno("cannot write " + temporary_);
  if (::close(fd) != 0 && stored) stored = fail_errno("cannot write " + temporary_);
  if (stored && ::rename(temporary_.c_str(), path_.c_str()) != 0) stored = fail_errno("cannot replace " + path_);
  if (!stored) {
    ::unlink(temporary_.c_str());
    return false;
  }
  last_error_.clear();
  sync_directory();
  return true;
}

// Makes the rename itself durable. The new file is in place whatever happens here, so
// a failure is not a failed store (some file systems cannot sync a folder at all).
void FileSaveBackend::sync_directory() const {
  int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool FileSaveBackend::fail(std::string why) {
  last_error_ = std::move(why);
  return false;
}

bool FileSaveBackend::fail_errno(const std::string& what) {
  return fail(what + ": " + std::system_category().message(errno));
}

std::string FileSaveBackend::describe() const { return path_; }

std::string FileSaveBackend::last_error() const { return last_error_; }

std::string default_save_dir() {
  std::filesystem::path base;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else if (home != nullptr && home[0] == '/') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "quillon").string();
}

}  // namespace quillon
