// The web build's stand-ins for the floating-point from_chars and to_chars,
// checked against the native library's: the save file must read and write the
// same text in the browser as on the desktop.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "platform/backend/web/compat/charconv_double.h"

namespace quillon {
namespace {

// The shortest text of a double has at most 24 characters, so 64 are enough. to_chars() writes no
// closing zero, so the string ends at result.ptr.
std::string native_text(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string compat_text(double value) {
  char text[64];
  auto result = compat::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(text, result.ptr);
}

// Texts are compared, not numbers, so the sign of -0.0 and the spelling of NaN count too, which a
// comparison of values would miss.
TEST(CompatToChars, WritesWhatTheNativeLibraryWrites) {
  // Plain to_chars() takes the shorter of the fixed and scientific forms, and fixed on a tie. So
  // 100000 becomes "1e+05" (5 characters against 6), 120000 stays "120000" (6 against 7), 0.001
  // stays fixed at 5 against 5, and 1e-4 becomes "1e-04". Several values here sit on either side
  // of that choice; others lie around 2^53 = 9007199254740992, above which not every whole number
  // is a double.
  const double values[] = {0.0,
                           -0.0,
                           1,
                           -1,
                           0.1,
                           0.3,
                           1.5,
                           100,
                           300,
                           1234567,
                           12345678901234567890.0,
                           1e15,
                           1e16,
                           1e20,
                           1e21,
                           1e22,
                           1e23,
                           123456,
                           100000,
                           120000,
                           1000000,
                           -250000,
                           999999999999999,
                           4503599627370497,
                           9007199254740991,
                           9007199254740992,
                           9007199254740994,
                           1234567e10,
                           0.001,
                           1e-4,
                           1e-5,
                           1e-7,
                           -2.5e-5,
                           20445.5,
                           20445.123456789,
                           1.0 / 3,
                           2.0 / 3,
                           DBL_MAX,
                           DBL_MIN,
                           5e-324,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::nan(""),
                           -std::nan("")};
  for (double value : values) EXPECT_EQ(compat_text(value), native_text(value)) << native_text(value);
}

TEST(CompatToChars, MatchesOnRandomBitsAndGameLikeNumbers) {
  // The fixed seed gives the same numbers on every run, so a failure can be repeated.
  std::mt19937_64 random(20445);
  std::uniform_int_distribution<int> whole(-100000, 100000);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double any;
    // Random bits reach every kind of double, with tiny subnormals, infinities and NaNs among
    // them. memcpy() turns the bits into a double without breaking the aliasing rules.
    std::memcpy(&any, &bits, sizeof any);
    ASSERT_EQ(compat_text(any), native_text(any));
    // whole / 100 lies between -1000 and 1000 in steps of a hundredth, and i moves that range
    // upwards as the loop goes.
    double game = whole(random) / 100.0 + i;  // weights, coins, times with fractions
    ASSERT_EQ(compat_text(game), native_text(game));
    // The remainder over 1e8 is a fraction below 1, so days run from 20000 to just under 21000: a
    // remainder of 45000000 gives 0.45 * 1000 + 20000 = 20450.
    double days = 20000 + (random() % 100000000) / 1e8 * 1000;  // date-times
    ASSERT_EQ(compat_text(days), native_text(days));
  }
}

// No precision means the shortest text that reads back exactly, which differs from any number
// given. In fixed style 1234.5678 is "1234.5678" with none, "1235" with 0 and "1234.567800" with
// -1, as a negative precision counts as 6 there. The longest text, DBL_MAX in fixed style with 30
// decimals, takes 309 + 1 + 30 = 340 characters, which the buffer must hold.
std::string native_text(double value, std::chars_format format, std::optional<int> precision) {
  char text[400];
  auto result = precision ? std::to_chars(text, text + sizeof text, value, format, *precision)
                          : std::to_chars(text, text + sizeof text, value, format);
  return std::string(text, result.ptr);
}

// The compat call takes its own Style, so the two enums are paired by hand in the test's table.
std::string compat_text(double value, compat::Style style, std::optional<int> precision) {
  char text[400];
  auto result = precision ? compat::to_chars(text, text + sizeof text, value, style, *precision)
                          : compat::to_chars(text, text + sizeof text, value, style);
  EXPECT_EQ(result.ec, std::errc{});
  return std::string(text, result.ptr);
}

TEST(CompatToChars, WritesEachFormatAndPrecisionAsTheNativeLibrary) {
  const std::pair<std::chars_format, compat::Style> formats[] = {
      {std::chars_format::fixed, compat::Style::fixed},
      {std::chars_format::scientific, compat::Style::scientific},
      {std::chars_format::general, compat::Style::general},
      {std::chars_format::hex, compat::Style::hex}};
  const std::optional<int> precisions[] = {std::nullopt, 0, 1, 2, 6, 17, 30, -1};
  // The halves check rounding at precision 0, where an exact tie goes to the even digit: 0.5 gives
  // "0", 2.5 gives "2" and 3.5 gives "4".
  const double values[] = {0.0,         -0.0,        1,
                           0.5,         2.5,         3.5,
                           1234.5678,   -98765.4321, 1e-5,
                           1e-4,        123456.0,    1e15,
                           1e16,        1e22,        12345678901234567890.0,
                           0.1,         1.0 / 3,     299.999,
                           DBL_MAX,     DBL_MIN,     std::numeric_limits<double>::infinity(),
                           std::nan("")};
  for (auto [format, style] : formats)
    for (std::optional<int> precision : precisions)
      for (double value : values) {
        // Many cases share one assertion, so the trace names the value and precision that failed.
        SCOPED_TRACE(native_text(value) + " precision " + (precision ? std::to_string(*precision) : "none"));
        EXPECT_EQ(compat_text(value, style, precision), native_text(value, format, precision));
      }
}

TEST(CompatToChars, ReportsATooSmallBuffer) {
  char text[4];
  // "123456" needs six characters and only four are there. The standard then asks for
  // value_too_large and a pointer to the buffer's end, and leaves the contents open, so the text
  // itself is not checked.
  auto result = compat::to_chars(text, text + sizeof text, 123456.0);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST(CompatFromChars, ReadsWhatTheNativeLibraryReads) {
  // Unlike strtod(), from_chars() skips no blanks and takes no leading plus, so " 1" and "+1" read
  // nothing. It stops at the last character that still makes a number: "1e+" reads 1 and stops
  // before the e, and "0x1A" reads 0 and stops before the x.
  const char* texts[] = {"12",
                         "-3.5",
                         "+1",
                         " 1",
                         "1e5",
                         "1E-2",
                         "1e",
                         "1e+",
                         "2e+x",
                         ".5",
                         "5.",
                         ".",
                         "-",
                         "-.e1",
                         "inf",
                         "-Infinity",
                         "infx",
                         "nan",
                         "NaN",
                         "nan(123)",
                         "nan(",
                         "0x1A",
                         "1e400",
                         "-1e400",
                         "1e-400",
                         "4e-320",
                         "12abc",
                         "",
                         "007",
                         "1.2.3",
                         "1e5e5",
                         "--1",
                         "0.000000000000000000000000000001",
                         "179769313486231570814527423731704356798070e268"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const char* last = text + std::strlen(text);
    double native_value = 42, compat_value = 42;
    auto native = std::from_chars(text, last, native_value);
    auto compat = compat::from_chars(text, last, compat_value);
    EXPECT_EQ(compat.ptr - text, native.ptr - text);
    EXPECT_EQ(compat.ec, native.ec);
    // NaN is unequal even to itself, so it needs a check of its own.
    if (std::isnan(native_value))
      EXPECT_TRUE(std::isnan(compat_value));
    else
      EXPECT_EQ(compat_value, native_value);
  }
}

TEST(CompatFromChars, ReadsBackEveryShortestText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Infinities and NaNs are left out, since a NaN could not pass the equality below.
    if (!std::isfinite(value)) continue;
    std::string text = compat_text(value);
    double back = 0;
    auto result = compat::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(result.ec, std::errc{}) << text;
    // The pointer must reach the end: a reader that stopped early could still give a close value.
    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(back, value) << text;
  }
}

TEST(CompatFromChars, AVeryLongNumberIsReadWhole) {
  // The number is 1 plus 10^-100001, far below half the step between doubles near 1, so it rounds
  // to exactly 1.0. The value alone would not show a text cut short; the end pointer does.
  std::string text = "1." + std::string(100000, '0') + "1";
  double value = 0;
  auto result = compat::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ptr, text.data() + text.size());
  EXPECT_EQ(value, 1.0);
}

}  // namespace
}  // namespace quillon
