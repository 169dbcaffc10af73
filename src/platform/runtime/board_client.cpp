/*
 * Checks a board address and splits it into an origin and a path prefix. The scheme is cut off
 * first, then the host runs to the first slash, and one character outside the allowed sets refuses
 * the whole address.
 */
#include "platform/runtime/board_client.h"

#include <cctype>

namespace quillon {

namespace {

bool host_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
}

// Printable, and none of what would end the path or start a query.
bool path_character(char c) { return c > ' ' && c < 127 && c != '?' && c != '#' && c != '\\'; }

}  // namespace

std::optional<BoardAddress> parse_board_address(const std::string& address) {
  std::string scheme;
  for (const char* known : {"https://", "http://"})
    if (address.rfind(known, 0) == 0) scheme = known;
  if (scheme.empty()) return std::nullopt;
  std::string rest = address.substr(scheme.size());
  size_t slash = rest.find('/');
  std::string host = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : rest.substr(slash);
  if (host.empty() || host.front() == ':' || host.size() > 255) return std::nullopt;
  for (char c : host)
    if (!host_character(c)) return std::nullopt;
  for (char c : path)
    if (!path_character(c)) return std::nullopt;
  while (!path.empty() && path.back() == '/') path.pop_back();
  return BoardAddress{scheme + host, path};
}

}  // namespace quillon
