#include <fcntl.h>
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

FileSaveBackend::FileSaveBackend(std::string path) : path_(std::move(path)), directory_(parent_of(path_)) {}

std::optional<std::string> FileSaveBackend::load() {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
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

bool FileSaveBackend::store(const std::string& text) {
    const std::string temporary = path_ + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create " + temporary);
    bool stored = write_all(fd, text) && ::fsync(fd) == 0;
    if (!stored) fail("write " + temporary);
    if (::close(fd) != 0 && stored) stored = fail("write " + temporary);
    if (stored && ::rename(temporary.c_str(), path_.c_str()) != 0) stored = fail("rename");
    if (!stored) {
        ::unlink(temporary.c_str());
        return false;
    }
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

bool FileSaveBackend::fail(const std::string& step) {
    last_error_ = step + ": " + std::system_category().message(errno);
    return false;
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
    std::filesystem::path folder = base / "quillon";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

}  // namespace quillon
