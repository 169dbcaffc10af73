#pragma once
// Floating-point from_chars and to_chars for standard libraries that lack
// them (the libc++ of Debian's emscripten has neither), with the standard's
// results: from_chars matches the longest number at the start (no blanks, no
// '+', no hex in the general format) and leaves the value alone when nothing
// matches or the number is out of range; to_chars writes the shortest text
// that reads back exactly, fixed or scientific, whichever is shorter (fixed on
// a tie). Both lean on the C library's correctly rounded strtod and printf.
//
// The native tests check these against the native library; the web build's
// <charconv> wrapper (compat/charconv) hands them to the std names.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace quillon::compat {

struct FromChars {
  const char* ptr;
  std::errc ec;
};
struct ToChars {
  char* ptr;
  std::errc ec;
};

namespace detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool starts_with_word(const char* at, const char* last, const char* word) {
  size_t n = std::strlen(word);
  if (static_cast<size_t>(last - at) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = at[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at `at`, or null.
inline const char* match_special(const char* at, const char* last) {
  if (starts_with_word(at, last, "infinity")) return at + 8;
  if (starts_with_word(at, last, "inf")) return at + 3;
  if (!starts_with_word(at, last, "nan")) return nullptr;
  const char* end = at + 3;
  if (end < last && *end == '(') {
    const char* close = end + 1;
    while (close < last &&
           (is_digit(*close) || (*close >= 'a' && *close <= 'z') || (*close >= 'A' && *close <= 'Z') || *close == '_'))
      ++close;
    if (close < last && *close == ')') return close + 1;
  }
  return end;
}

// The end of digits [. digits] [e [sign] digits] at `at`, or null without a digit.
inline const char* match_decimal(const char* at, const char* last) {
  const char* p = at;
  bool digits = false;
  while (p < last && is_digit(*p)) ++p, digits = true;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && is_digit(*p)) ++p, digits = true;
  }
  if (!digits) return nullptr;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && is_digit(*q)) {
      while (q < last && is_digit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

inline bool has_nonzero_digit(const char* first, const char* last) {
  for (const char* p = first; p < last && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '1' && *p <= '9') return true;
  return false;
}

}  // namespace detail

inline FromChars from_chars(const char* first, const char* last, double& value) {
  const char* at = first;
  if (at < last && *at == '-') ++at;
  const char* special = detail::match_special(at, last);
  const char* end = special ? special : detail::match_decimal(at, last);
  if (!end) return {first, std::errc::invalid_argument};
  std::string text(first, end);
  errno = 0;
  double parsed = std::strtod(text.c_str(), nullptr);
  if (!special && errno == ERANGE && (std::isinf(parsed) || (parsed == 0 && detail::has_nonzero_digit(at, end))))
    return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc{}};
}

namespace detail {

// The shortest digits that read back as `value` (finite, not zero), and the
// decimal exponent of the first one.
inline int shortest_digits(double value, char (&digits)[32], int& exponent) {
  char text[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    if (std::strtod(text, nullptr) == value || precision == 17) break;
  }
  int count = 0;
  const char* p = text;
  if (*p == '-') ++p;
  for (; *p != 'e'; ++p)
    if (is_digit(*p)) digits[count++] = *p;
  exponent = std::atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0') --count;
  digits[count] = '\0';
  return count;
}

// A whole number below 2^53 has its own digits as the shortest, less the
// trailing zeros: no search, which takes up to 17 printf and strtod calls and
// is most of the time of writing a save, whose values are mostly whole.
inline int whole_digits(double magnitude, char (&digits)[32], int& exponent) {
  int count = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(magnitude));
  exponent = count - 1;
  while (count > 1 && digits[count - 1] == '0') --count;
  digits[count] = '\0';
  return count;
}

// Of the fixed texts of one length the exact one wins, so a whole number is
// written exactly (12345678901234567168, not 12345678901234567000).
inline std::string fixed_text(double magnitude, const char* digits, int count, int exponent) {
  std::string text;
  if (exponent < 0) {
    text = "0.";
    text.append(static_cast<size_t>(-exponent - 1), '0');
    text.append(digits, static_cast<size_t>(count));
  } else if (exponent >= count - 1) {
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    text = whole;
  } else {
    text.assign(digits, static_cast<size_t>(exponent + 1));
    text += '.';
    text.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
  }
  return text;
}

inline std::string scientific_text(const char* digits, int count, int exponent) {
  std::string text(1, digits[0]);
  if (count > 1) {
    text += '.';
    text.append(digits + 1, static_cast<size_t>(count - 1));
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return text + tail;
}

enum class Style { shortest, fixed, scientific, general, hex };

// The %g choice for the shortest digits: scientific below 1e-4 or at P digits and more.
inline std::string general_text(double magnitude, const char* digits, int count, int exponent) {
  if (exponent < -4 || exponent >= count) return scientific_text(digits, count, exponent);
  return fixed_text(magnitude, digits, count, exponent);
}

// Shortest hex digits without the 0x that printf puts in front.
inline std::string hex_text(double magnitude) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", magnitude);
  return text + 2;
}

inline std::string shortest_text(double value, Style style = Style::shortest) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  double magnitude = std::fabs(value);
  if (style == Style::hex) return sign + hex_text(magnitude);
  if (value == 0) return sign + (style == Style::scientific ? "0e+00" : "0");
  char digits[32];
  int exponent = 0;
  constexpr double exact_whole_below = 9007199254740992.0;  // 2^53
  int count = magnitude < exact_whole_below && magnitude == std::floor(magnitude)
                  ? whole_digits(magnitude, digits, exponent)
                  : shortest_digits(value, digits, exponent);
  switch (style) {
    case Style::fixed:
      return sign + fixed_text(magnitude, digits, count, exponent);
    case Style::scientific:
      return sign + scientific_text(digits, count, exponent);
    case Style::general:
      return sign + general_text(magnitude, digits, count, exponent);
    default:
      break;
  }
  std::string fixed = fixed_text(magnitude, digits, count, exponent);
  std::string scientific = scientific_text(digits, count, exponent);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// As printf writes it with that precision (a negative one counts as none given).
inline std::string precise_text(double value, Style style, int precision) {
  const char* format = style == Style::fixed        ? "%.*f"
                       : style == Style::scientific ? "%.*e"
                       : style == Style::hex        ? "%.*a"
                                                    : "%.*g";
  int size = std::snprintf(nullptr, 0, format, precision, value);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
  text.pop_back();
  if (style == Style::hex) {
    size_t prefix = text.find("0x");
    if (prefix != std::string::npos) text.erase(prefix, 2);
  }
  return text;
}

inline ToChars copy_out(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

}  // namespace detail

using Style = detail::Style;

inline ToChars to_chars(char* first, char* last, double value, Style style = Style::shortest) {
  return detail::copy_out(first, last, detail::shortest_text(value, style));
}

inline ToChars to_chars(char* first, char* last, double value, Style style, int precision) {
  if (style == Style::shortest) style = Style::general;
  return detail::copy_out(first, last, detail::precise_text(value, style, precision));
}

}  // namespace quillon::compat
