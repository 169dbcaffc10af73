#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace quillon {

std::string number_text(double number) {
  if (!std::isfinite(number)) return "0";
  if (number == 0) return "0";  // no "-0"
  char text[32];
  // Whole numbers in plain digits: the shortest form would write 1e+08.
  bool whole = number == std::trunc(number) && std::abs(number) < 1e15;
  auto [end, error] = whole ? std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 0)
                            : std::to_chars(text, text + sizeof text, number);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string string_commas(double number) {
  // Balances are whole; a fraction would put the commas in the wrong places.
  double whole = std::isfinite(number) ? std::trunc(number) : 0;
  if (whole < 0) return std::string("-").append(string_commas(-whole));
  std::string text = number_text(whole);
  // Positions count from 1: a comma goes before every third digit from the right.
  for (long position = static_cast<long>(text.size()) - 2; position > 1; position -= 3)
    text.insert(static_cast<size_t>(position - 1), 1, ',');
  return text;
}

std::string string_prepend(double number) {
  std::string text = number_text(number);
  return number >= 0 && number < 10 ? std::string("0").append(text) : text;
}

}  // namespace quillon
