/*
 * Turns JSON text into a tree of JsonValue nodes and answers typed questions about it.
 * JsonValue::parse hands the text to a recursive-descent reader, whose methods share one position
 * in the text and move it forward as they accept characters. A false from any of them travels
 * straight up and ends the parse, so a malformed part anywhere yields a value of kind none, not a
 * partial tree. The accessors check the kind first and answer a mismatch with nullopt or a shared
 * empty value, so lookups can be chained without tests between them.
 */
#include "core/board_json.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace quillon {

namespace {

// Bounds the recursion of read, and so the stack that deeply nested text can use. The outermost
// value is at depth 0, so a value inside 32 nested arrays is still read and one inside 33 is
// refused.
constexpr int max_depth = 32;
constexpr size_t max_text = size_t(1) << 20;

// One static instance, so that a failed lookup can return a reference that stays valid.
const JsonValue& empty_value() {
  static const JsonValue value;
  return value;
}

// Writes a code point as one to four UTF-8 bytes: the lead byte tells the length and each
// following byte carries six bits. For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool read_document(JsonValue& value) {
    if (!read(value, 0)) return false;
    // Only white space may follow the value; `1 2` is refused because the position stops short of
    // the end.
    skip_space();
    return at_ == text_.size();
  }

 private:
  void skip_space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool take(char c) {
    skip_space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Moves on only when the whole word matches, so read can try one word after another from the
  // same place. White space is not skipped here.
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool read(JsonValue& value, int depth) {
    if (depth > max_depth) return false;
    skip_space();
    if (at_ >= text_.size()) return false;
    char c = text_[at_];
    if (c == '{') return read_object(value, depth);
    if (c == '[') return read_array(value, depth);
    if (c == '"') {
      value.kind_ = JsonValue::Kind::string;
      return read_string(value.text_);
    }
    if (word("true") || word("false")) {
      value.kind_ = JsonValue::Kind::boolean;
      // c still holds the word's first letter, although the position is now past it.
      value.boolean_ = c == 't';
      return true;
    }
    if (word("null")) {
      value.kind_ = JsonValue::Kind::null;
      return true;
    }
    // Whatever is left must be a number; a stray character such as `]` fails there for want of
    // digits, which is also how `[1,]` is refused.
    return read_number(value);
  }

  bool read_object(JsonValue& value, int depth) {
    ++at_;
    value.kind_ = JsonValue::Kind::object;
    if (take('}')) return true;
    do {
      skip_space();
      std::string key;
      // A key is required after each comma too, so `{"a":1,}` is refused.
      if (at_ >= text_.size() || text_[at_] != '"' || !read_string(key) || !take(':')) return false;
      JsonValue member;
      if (!read(member, depth + 1)) return false;
      value.members_.emplace_back(std::move(key), std::move(member));
    } while (take(','));
    return take('}');
  }

  bool read_array(JsonValue& value, int depth) {
    ++at_;
    value.kind_ = JsonValue::Kind::array;
    if (take(']')) return true;
    do {
      JsonValue item;
      if (!read(item, depth + 1)) return false;
      value.items_.push_back(std::move(item));
    } while (take(','));
    return take(']');
  }

  bool hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char h = text_[at_++];
      code <<= 4;
      if (h >= '0' && h <= '9')
        code |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        code |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        code |= static_cast<unsigned>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool read_string(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters must be escaped. Without the cast, UTF-8 bytes from 0x80 up would
      // be negative where char is signed, and be refused as well.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code = 0;
          if (!hex4(code)) return false;
          // A high surrogate counts only with a low one right after it: D83D then DE00 gives
          // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half alone is refused.
          if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            return false;
          }
          append_utf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool read_number(JsonValue& value) {
    size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    size_t digits = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ == digits) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      size_t fraction = at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == fraction) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      size_t exponent = at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (at_ == exponent) return false;
    }
    // strtod needs a terminated string, which a view into the text does not give.
    std::string number(text_.substr(start, at_ - start));
    value.kind_ = JsonValue::Kind::number;
    value.number_ = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as 1e999, becomes infinite and fails the whole
    // document.
    return std::isfinite(value.number_);
  }

  std::string_view text_;
  size_t at_ = 0;
};

JsonValue JsonValue::parse(std::string_view text) {
  JsonValue value;
  if (text.size() > max_text) return value;
  JsonReader reader(text);
  // The reader may have filled part of value before failing, so a fresh one is returned.
  if (!reader.read_document(value)) return JsonValue();
  return value;
}

// A linear search in the order read; when a key is repeated, the first one wins.
const JsonValue& JsonValue::operator[](std::string_view key) const {
  if (kind_ == Kind::object)
    for (const auto& [name, member] : members_)
      if (name == key) return member;
  return empty_value();
}

const std::vector<JsonValue>& JsonValue::items() const {
  static const std::vector<JsonValue> none;
  return kind_ == Kind::array ? items_ : none;
}

std::optional<double> JsonValue::number() const {
  if (kind_ != Kind::number) return std::nullopt;
  return number_;
}

std::optional<long long> JsonValue::whole() const {
  // The bound lies just under 2^53 (about 9.007e15), up to which a double holds every whole number
  // exactly, and it keeps the cast below in range.
  if (kind_ != Kind::number || number_ != std::floor(number_) || std::fabs(number_) > 9.0e15) return std::nullopt;
  return static_cast<long long>(number_);
}

std::optional<std::string> JsonValue::text() const {
  if (kind_ != Kind::string) return std::nullopt;
  return text_;
}

std::optional<bool> JsonValue::flag() const {
  if (kind_ == Kind::boolean) return boolean_;
  if (kind_ == Kind::number) return number_ != 0;
  return std::nullopt;
}

std::optional<std::string> JsonValue::id_text() const {
  if (kind_ == Kind::string) return text_;
  // The number 42 and the string "42" give the same id; 1.5 gives none.
  if (auto n = whole()) return std::to_string(*n);
  return std::nullopt;
}

}  // namespace quillon
