#pragma once
// Reading the small `key = value` texts the game takes in (settings, a recorded
// play's header): what counts as a value, said once.
#include <charconv>
#include <string>
#include <string_view>

namespace quillon {

// Without the spaces, tabs and CR line ends around it.
inline std::string trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// True when the whole of `text` is one number, read into `value`.
template <typename T>
bool parse_whole(std::string_view text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace quillon
