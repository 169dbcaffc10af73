#include "platform/backend/sdl/window_board.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#ifndef QUILLON_HTTP_BOARD_MODULE
#error "the build names the board client's module"
#endif

namespace quillon {

namespace {

// The host of an origin "http://host:port", brackets and all for an IPv6 address.
std::string host_of(const std::string& origin) {
  std::string rest = origin.substr(origin.find("://") + 3);
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  std::string host = rest.substr(0, rest.find(':'));
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host;
}

bool loopback(const std::string& host) { return host == "127.0.0.1" || host == "[::1]" || host == "localhost"; }

using ModuleMaker = BoardClient* (*)(const BoardAddress*);

// Only the module beside this very binary is loaded, by its full path: never one
// found through the library search path.
ModuleMaker module_maker(std::string* why) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    *why = "cannot tell where the game's binary is";
    return nullptr;
  }
  std::string path = (self.parent_path() / QUILLON_HTTP_BOARD_MODULE).string();
  // Kept open for the process: the client's thread runs its code until the end.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    *why = "cannot load " + path;
    return nullptr;
  }
  auto make = reinterpret_cast<ModuleMaker>(dlsym(module, "quillon_make_http_board"));
  if (!make) *why = path + " has no board client";
  return make;
}

}  // namespace

std::unique_ptr<BoardClient> load_http_board(BoardAddress address, std::string* refusal) {
  static std::string why;
  static ModuleMaker make = module_maker(&why);
  if (!make) {
    *refusal = why + ": no world board";
    return nullptr;
  }
  return std::unique_ptr<BoardClient>(make(&address));
}

std::unique_ptr<BoardClient> window_board(const std::string& board_url, std::string* refusal, BoardMaker make) {
  if (board_url.empty()) return nullptr;
  std::optional<BoardAddress> address = parse_board_address(board_url);
  if (!address) {
    *refusal = "board_url " + board_url + " is not an http or https address: no world board";
    return nullptr;
  }
  if (address->origin.rfind("http://", 0) == 0 && !loopback(host_of(address->origin))) {
    *refusal = "board_url " + board_url +
               " is plain http to another machine, where the board secret would travel in the clear: no world "
               "board (use https, or http to 127.0.0.1, ::1 or localhost)";
    return nullptr;
  }
  return make(std::move(*address), refusal);
}

}  // namespace quillon
