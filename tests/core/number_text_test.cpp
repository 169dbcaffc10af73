// The number texts: thousands commas and two-digit clock fields.
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Checks two formatters against literal texts: string_commas, which groups the digits of a number
// in threes, and string_prepend, which pads to two digits. The tables walk the lengths where a
// text changes shape, such as 999 to 1,000.
TEST(StringCommas, PutsACommaBeforeEveryThirdDigitFromTheRight) {
  struct Case {
    double number;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {100, "100"},
               {999, "999"},
               {1000, "1,000"},
               {1234, "1,234"},
               {12345, "12,345"},
               {123456, "123,456"},
               {1234567, "1,234,567"},
               {12345678, "12,345,678"},
               {100000000, "100,000,000"}};
  for (const Case& c : cases) EXPECT_EQ(string_commas(c.number), c.text) << c.number;
}

TEST(StringCommas, ShowsOnlyTheWholePartOfABalance) {
  EXPECT_EQ(string_commas(1234.75), "1,234");
  // The minus sign does not count as a digit when the commas are placed.
  EXPECT_EQ(string_commas(-1234), "-1,234");
}

TEST(StringPrepend, GivesNumbersBelowTenALeadingZero) {
  struct Case {
    double number;
    const char* text;
  } cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {59, "59"}, {300, "300"}};
  // Two digits is a minimum: 300 keeps all three.
  for (const Case& c : cases) EXPECT_EQ(string_prepend(c.number), c.text) << c.number;
}

}  // namespace
}  // namespace quillon
