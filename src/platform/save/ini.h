#pragma once

// The save file's text form: `[section]` lines, then `key=value` lines, numbers only.
//
// The parser accepts anything and never fails; what it cannot understand it drops:
// - lines are split at LF; a leading byte order mark, a CR before the LF, and spaces
//   or tabs around names and values are ignored;
// - a line that is neither a good header nor `key=value` is ignored;
// - a header that does not close with `]` (or has text after it) is ignored, and the
//   keys after it are dropped until the next good header, so that they cannot land in
//   whatever section came before; keys before the first header are dropped too;
// - a section that appears twice is one section; a key that appears twice keeps its
//   place of first appearance and its last value;
// - a value that is not a finite decimal number (`nan`, `inf`, `0x10`, `1e999`, text)
//   makes the key absent, so the reader gets its default; the line itself is kept as it
//   stands and written again in its place, since it may be someone else's (a hand-edited
//   `name=Bob`) and the keys beside it must not go with it. Setting the key replaces it.
//
// Names must survive a write and a read unchanged, so set() ignores a name that is
// empty, starts or ends with a space, holds `[`, `]`, `=` or a control character, or
// starts with `;` or `#` (comment marks in other INI readers). The parser drops keys
// and sections with such names for the same reason. Sections and keys keep the order
// of their first appearance, so the file is rewritten in a stable order.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class IniDocument {
 public:
  static IniDocument parse(std::string_view text);

  std::optional<double> get(std::string_view section, std::string_view key) const;

  // Returns whether the document changed. A value that is not finite removes the key
  // (it could not be read back anyway); -0 is stored as 0.
  bool set(std::string_view section, std::string_view key, double value);

  std::string serialize() const;

  // The document without the lines whose value is not a number: what the game reads.
  IniDocument numbers_only() const;

  // No key holds a number.
  bool empty() const;

 private:
  // An absent value is kept as NaN so that a key keeps its place after a bad line;
  // a value that is not a number keeps its text, to be written back as it stood.
  struct Entry {
    std::string key;
    double value;
    std::optional<std::string> text;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  class Parser;

  static constexpr std::size_t missing = static_cast<std::size_t>(-1);
  std::size_t section_index(std::string_view name) const;
  static std::size_t entry_index(const Section& section, std::string_view key);

  std::vector<Section> sections_;
};

bool is_valid_ini_name(std::string_view name);

}  // namespace quillon
