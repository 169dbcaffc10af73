/*
 * Gives tests that touch real files a private folder, whole-file reads and writes, and a way to
 * run a check under ordinary permission rules. A TempFolder builds the paths that the read and
 * write helpers take, and removes the folder when it goes out of scope. The permission check runs
 * in a forked child, which sends its verdict back through a pipe.
 */
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace quillon::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-save-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A test may have taken permissions away from folders, which would stop a plain user from
  // emptying them, so they are restored before the removal.
  ~TempFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs `check` in a child process that may not ignore file permissions, as root
// may: a player's game meets them. Returns the child's complaint, empty when none.
inline std::string as_plain_user(const std::function<std::string()>& check) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    std::string complaint;
    if (::syscall(SYS_capget, &header, caps) != 0) complaint = "capget failed";
    // Capabilities are spread over 32-bit words: number 9, for instance, is bit 9 of word 0. Only
    // the child loses them, so the test process keeps its rights.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_LINUX_IMMUTABLE})
      caps[cap / 32].effective &= ~(1u << (cap % 32));
    if (complaint.empty() && ::syscall(SYS_capset, &header, caps) != 0) complaint = "capset failed";
    if (complaint.empty()) complaint = check();
    ssize_t ignored = ::write(pipe_fds[1], complaint.data(), complaint.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string complaint;
  char buffer[512];
  // Reading ends when no write end is open, hence the parent closed its own first. Draining before
  // waiting keeps a long complaint from blocking the child on a full pipe.
  ssize_t got;
  while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) complaint.append(buffer, static_cast<size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A crash inside `check` sends no complaint, which would otherwise look like success.
  if (!WIFEXITED(status)) return "the child died: " + complaint;
  return complaint;
}

}  // namespace quillon::testing
