#include "board/canonical.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace quillon::board {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

std::string joined(const std::vector<std::string_view>& parts) {
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

bool is_number(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  std::string copy(text);
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

bool is_word(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

// "key = value" of a settings or save line, when the value is a number: a text
// value changes no play, and it is the one place a player could type words.
std::string number_entry(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = trim(line.substr(0, equals)), value = trim(line.substr(equals + 1));
  if (!is_word(key) || !is_number(value)) return {};
  return std::string(key) + "=" + std::string(value);
}

// The header fields a replay holds; others say nothing to a replay.
constexpr std::array<std::string_view, 6> plain_fields = {"version", "seed", "now", "start", "simulation", "date"};

std::string header_line(std::string_view body) {
  const size_t colon = body.find(':');
  if (body.rfind("check ", 0) == 0) {
    // "# check <frame> <hash> [name=value ...]": machine words only.
    std::vector<std::string_view> parts = words(body);
    if (parts.size() < 3) return {};
    for (std::string_view part : parts)
      for (char c : part)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '=' && c != '_') return {};
    return "# " + joined(parts);
  }
  if (colon == std::string_view::npos) return {};
  std::string_view key = trim(body.substr(0, colon)), value = trim(body.substr(colon + 1));
  if (key == "settings" || key == "save") {
    if (key == "save" && value.size() > 2 && value.front() == '[' && value.back() == ']' &&
        is_word(value.substr(1, value.size() - 2)))
      return "# save: " + std::string(value);
    std::string entry = number_entry(value);
    if (entry.empty()) return {};
    if (key == "settings") {
      const size_t equals = entry.find('=');
      return "# settings: " + entry.substr(0, equals) + " = " + entry.substr(equals + 1);
    }
    return "# save: " + entry;
  }
  for (std::string_view field : plain_fields)
    if (key == field) {
      // The date in words is for people reading the file: `now` holds it.
      if (key == "date") return {};
      std::vector<std::string_view> parts = words(value);
      if (parts.empty()) return {};
      return "# " + std::string(key) + ": " + joined(parts);
    }
  return {};
}

}  // namespace

std::string canonical_replay(std::string_view text) {
  std::string out;
  bool first = true, header = false, events = false;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = trim(text.substr(0, newline));
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (line.empty()) continue;
    std::string kept;
    if (line.front() == '#') {
      std::string_view body = trim(line.substr(1));
      if (first && body == "quillon replay") {
        kept = "# quillon replay";
        header = true;
      } else if (header && !events) {
        kept = header_line(body);
      } else {
        kept = header_line(body);
        // Past the header only the check lines mean anything.
        if (kept.rfind("# check ", 0) != 0) kept.clear();
      }
    } else {
      // An unreadable line stays, so that the verifier refuses it as the file had it.
      kept = joined(words(line));
      events = true;
    }
    first = false;
    if (!kept.empty()) out += kept + "\n";
  }
  return out;
}

}  // namespace quillon::board
