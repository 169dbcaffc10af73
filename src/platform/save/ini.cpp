/*
 * Turns save text into ordered sections and entries, answers lookups on them and writes them back
 * as text. parse cuts the text into lines for a Parser, which fills the document's vectors
 * directly; get and set then search those vectors, and serialize walks them in order. All of them
 * share one marker, NaN, for a key that holds no number at present, so such a key keeps its place.
 * An entry carries a finite number, or NaN with the original text, or NaN alone when the key was
 * removed.
 */
#include "platform/save/ini.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace quillon {

namespace {

constexpr double absent = std::numeric_limits<double>::quiet_NaN();

// NaN is unequal even to itself, so comparing with absent by == would be false for every value.
bool is_absent(double value) { return std::isnan(value); }

std::string_view trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole text must be one finite number: `12ab` stops after 12 and is absent, and so is `inf`,
// which from_chars itself accepts. from_chars takes no leading plus, so `+5` loses it and gives 5,
// while `+-5` keeps it and fails.
double parse_number(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || !std::isfinite(value)) return absent;
  return value + 0.0;  // -0 reads as 0
}

}  // namespace

// Lookups while parsing go through hash indexes over views of the text, so a hostile
// file with millions of keys parses in linear time. The document itself stays two
// plain vectors: the game's file has about twenty sections of a few keys each.
class IniDocument::Parser {
 public:
  explicit Parser(std::vector<Section>& sections) : sections_(sections) {}

  void read_line(std::string_view line) {
    line = trim(line);
    if (line.empty()) return;
    if (line.front() == '[') {
      read_header(line);
    } else {
      // A comment line such as `;volume=3` comes here too and is dropped, because its key starts
      // with `;`.
      read_entry(line);
    }
  }

 private:
  static constexpr std::size_t no_section = std::numeric_limits<std::size_t>::max();

  void read_header(std::string_view line) {
    current_ = no_section;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos || !trim(line.substr(close + 1)).empty()) return;
    std::string_view name = trim(line.substr(1, close - 1));
    if (!is_valid_ini_name(name)) return;
    // The size before the push is the index the new section will get; a name seen before keeps its
    // old index. The map's keys are views, so the parsed text must outlive the parser.
    auto [place, added] = section_index_.try_emplace(name, sections_.size());
    if (added) {
      sections_.push_back({std::string(name), {}});
      // Grows together with sections_, so that one index serves both.
      key_indexes_.emplace_back();
    }
    current_ = place->second;
  }

  void read_entry(std::string_view line) {
    // The first `=` splits the line: `a=b=c` is the key `a` with the text `b=c`.
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || current_ == no_section) return;
    std::string_view key = trim(line.substr(0, equals));
    if (!is_valid_ini_name(key)) return;
    std::string_view written = trim(line.substr(equals + 1));
    double value = parse_number(written);
    std::optional<std::string> text;
    if (is_absent(value)) text.emplace(written);
    std::vector<Entry>& entries = sections_[current_].entries;
    auto [place, added] = key_indexes_[current_].try_emplace(key, entries.size());
    if (added) {
      entries.push_back({std::string(key), value, std::move(text)});
    } else {
      // Number and text are replaced together: `a=1` followed by `a=x` must end with no number and
      // the text `x`.
      entries[place->second].value = value;
      entries[place->second].text = std::move(text);
    }
  }

  std::vector<Section>& sections_;
  std::unordered_map<std::string_view, std::size_t> section_index_;
  std::vector<std::unordered_map<std::string_view, std::size_t>> key_indexes_;
  std::size_t current_ = no_section;
};

bool is_valid_ini_name(std::string_view name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  if (name.front() == ';' || name.front() == '#') return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up pass; as negative chars they would count as control
  // characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '[' || c == ']' || c == '=') return false;
  }
  return true;
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  Parser parser(document.sections_);
  // Some text editors put a byte order mark before the first header.
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Without a final LF, end is npos and substr takes the rest as the last line.
    parser.read_line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return document;
}

std::size_t IniDocument::section_index(std::string_view name) const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].name == name) return i;
  }
  return missing;
}

std::size_t IniDocument::entry_index(const Section& section, std::string_view key) {
  for (std::size_t i = 0; i < section.entries.size(); ++i) {
    if (section.entries[i].key == key) return i;
  }
  return missing;
}

std::optional<double> IniDocument::get(std::string_view section, std::string_view key) const {
  std::size_t s = section_index(section);
  if (s == missing) return std::nullopt;
  std::size_t e = entry_index(sections_[s], key);
  // A key held only as text looks the same to the caller as a key that is not there.
  if (e == missing || is_absent(sections_[s].entries[e].value)) return std::nullopt;
  return sections_[s].entries[e].value;
}

bool IniDocument::set(std::string_view section, std::string_view key, double value) {
  if (!is_valid_ini_name(section) || !is_valid_ini_name(key)) return false;
  value = std::isfinite(value) ? value + 0.0 : absent;
  std::size_t s = section_index(section);
  if (s == missing) {
    // Removing what was never there must not leave an empty section or entry behind.
    if (is_absent(value)) return false;
    s = sections_.size();
    sections_.push_back({std::string(section), {}});
  }
  std::vector<Entry>& entries = sections_[s].entries;
  std::size_t e = entry_index(sections_[s], key);
  if (e == missing) {
    if (is_absent(value)) return false;
    entries.push_back({std::string(key), value, std::nullopt});
    return true;
  }
  Entry& held = entries[e];
  // Dropping kept text is a change even when no number replaces it, since serialize would have
  // written that line. Setting 3 over 3 returns false; setting NaN over the text `Bob` returns
  // true.
  bool had_text = held.text.has_value();
  held.text.reset();
  if (held.value == value || (is_absent(held.value) && is_absent(value))) return had_text;
  // A removed key stays as an entry with NaN, so a number set later returns to the same place in
  // the file.
  held.value = value;
  return true;
}

std::string IniDocument::serialize() const {
  std::string text;
  char number[32];
  for (const Section& section : sections_) {
    // The header waits for the first entry worth writing, so a section whose keys were all removed
    // leaves no trace.
    bool header_written = false;
    for (const Entry& entry : section.entries) {
      if (is_absent(entry.value) && !entry.text) continue;
      if (!header_written) {
        if (!text.empty()) text += '\n';
        text += '[';
        text += section.name;
        text += "]\n";
        header_written = true;
      }
      text += entry.key;
      text += '=';
      if (entry.text) {
        text += *entry.text;
      } else {
        // The shortest digits that read back as the same double, so 0.1 is written as 0.1. They
        // take at most 24 characters, which fit the buffer.
        auto written = std::to_chars(number, number + sizeof number, entry.value);
        text.append(number, written.ptr);
      }
      text += '\n';
    }
  }
  return text;
}

IniDocument IniDocument::numbers_only() const {
  IniDocument numbers = *this;
  for (Section& section : numbers.sections_) {
    // The emptied entries stay in the copy with NaN and no text, which serialize skips.
    for (Entry& entry : section.entries) entry.text.reset();
  }
  return numbers;
}

bool IniDocument::empty() const {
  for (const Section& section : sections_) {
    for (const Entry& entry : section.entries) {
      if (!is_absent(entry.value)) return false;
    }
  }
  return true;
}

}  // namespace quillon
