#pragma once
// Reads the board's JSON answers: a small reader that never throws, caps its
// depth and size, and gives an empty value for whatever it cannot read, so a
// board that answers wrongly shows as unreachable and nothing worse.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class JsonValue {
 public:
  enum class Kind { none, null, boolean, number, string, array, object };

  // Nothing (Kind::none) when the text is not one JSON value.
  static JsonValue parse(std::string_view text);

  Kind kind() const { return kind_; }
  bool is_object() const { return kind_ == Kind::object; }
  bool is_array() const { return kind_ == Kind::array; }

  // A member of an object; an empty value when missing or not an object.
  const JsonValue& operator[](std::string_view key) const;
  const std::vector<JsonValue>& items() const;  // of an array; empty otherwise

  std::optional<double> number() const;
  std::optional<long long> whole() const;  // a number without a fraction, in range
  std::optional<std::string> text() const;
  std::optional<bool> flag() const;  // true or false, or a number (nonzero)
  // A string, or a whole number written as one (ids come either way).
  std::optional<std::string> id_text() const;

 private:
  friend class JsonReader;
  Kind kind_ = Kind::none;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace quillon
