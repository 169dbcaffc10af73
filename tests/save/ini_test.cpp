/*
 * Checks IniDocument as text in and text out, with no file involved. A table of small texts, each
 * asked for one section and key, settles which values read as numbers and which count as absent.
 * The same texts, joined by 2000 random ones, then go through parse and serialize twice, where the
 * second pass must change nothing. The remaining tests work through set(): which names and values
 * it takes, when it reports a change and where a removed key comes back.
 */
#include "platform/save/ini.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

using namespace std::string_literals;

// Bit-exact, so that a value that reads back rounded fails.
void expect_value(const IniDocument& document, const std::string& section, const std::string& key,
                  std::optional<double> expected, const std::string& label) {
  std::optional<double> got = document.get(section, key);
  // Stops this helper before *got is read from an empty optional. It returns to the caller only,
  // which goes on with its next case.
  ASSERT_EQ(got.has_value(), expected.has_value()) << label << ": [" << section << "] " << key;
  if (expected) {
    // Comparing the bits tells 0.0 from -0.0, which == would call equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*expected))
        << label << ": [" << section << "] " << key << " = " << *got << ", wanted " << *expected;
  }
}

// One question put to one text. An empty expected value means that the key reads as absent,
// whether the line is missing, its value is no number or its header is broken.
struct ParseCase {
  std::string label;
  std::string text;
  std::string section;
  std::string key;
  std::optional<double> expected;
};

// Both the value test and the fixed point test use this table, so a case added here is checked
// both ways. Texts with a NUL inside need the s suffix, since a plain literal would end at the
// NUL. The one with a digit after the NUL is split in two, because \02 would be read as a single
// octal escape.
const std::vector<ParseCase>& parse_cases() {
  // A broken header closes the section before it: in "[a]\nx=1\n[b\nx=2\n" the second x goes
  // nowhere, so x in a stays 1 instead of becoming 2. A bad number is treated otherwise:
  // "x=1\nx=nan" makes x absent, because the last line wins even when it holds no number.
  static const std::vector<ParseCase> cases = {
      {"plain", "[sec1]\ncoins=12\n", "sec1", "coins", 12},
      {"no final newline", "[sec1]\ncoins=12", "sec1", "coins", 12},
      {"CR LF line ends", "[sec1]\r\ncoins=12\r\n", "sec1", "coins", 12},
      {"spaces around names and =", "  [ sec1 ]  \n  coins  =  12  \n", "sec1", "coins", 12},
      {"tabs around names and =", "\t[sec1]\t\ncoins\t=\t12\n", "sec1", "coins", 12},
      {"byte order mark", "\xEF\xBB\xBF[sec1]\ncoins=12\n", "sec1", "coins", 12},
      {"blank lines", "\n\n[sec1]\n\n\ncoins=12\n\n", "sec1", "coins", 12},
      {"date-time", "[daily]\ntime=20445.123456789\n", "daily", "time", 20445.123456789},
      {"negative", "[a]\nx=-300.5\n", "a", "x", -300.5},
      {"exponent", "[a]\nx=1e3\n", "a", "x", 1000},
      {"leading dot", "[a]\nx=.5\n", "a", "x", 0.5},
      {"trailing dot", "[a]\nx=5.\n", "a", "x", 5},
      {"leading plus", "[a]\nx=+5\n", "a", "x", 5},
      {"minus zero reads as zero", "[a]\nx=-0\n", "a", "x", 0.0},
      {"smallest subnormal", "[a]\nx=5e-324\n", "a", "x", std::numeric_limits<double>::denorm_min()},
      {"largest double", "[a]\nx=1.7976931348623157e308\n", "a", "x", std::numeric_limits<double>::max()},

      {"overflow", "[a]\nx=1e999\n", "a", "x", std::nullopt},
      {"negative overflow", "[a]\nx=-1e999\n", "a", "x", std::nullopt},
      {"underflow", "[a]\nx=1e-999\n", "a", "x", std::nullopt},
      {"nan", "[a]\nx=nan\n", "a", "x", std::nullopt},
      {"NaN", "[a]\nx=NaN\n", "a", "x", std::nullopt},
      {"minus nan", "[a]\nx=-nan\n", "a", "x", std::nullopt},
      {"inf", "[a]\nx=inf\n", "a", "x", std::nullopt},
      {"minus inf", "[a]\nx=-inf\n", "a", "x", std::nullopt},
      {"plus inf", "[a]\nx=+inf\n", "a", "x", std::nullopt},
      {"infinity", "[a]\nx=infinity\n", "a", "x", std::nullopt},
      {"hexadecimal", "[a]\nx=0x10\n", "a", "x", std::nullopt},
      {"decimal comma", "[a]\nx=1,5\n", "a", "x", std::nullopt},
      {"trailing text", "[a]\nx=12abc\n", "a", "x", std::nullopt},
      {"two numbers", "[a]\nx=1 2\n", "a", "x", std::nullopt},
      {"double sign", "[a]\nx=--1\n", "a", "x", std::nullopt},
      {"plus minus", "[a]\nx=+-1\n", "a", "x", std::nullopt},
      {"lone plus", "[a]\nx=+\n", "a", "x", std::nullopt},
      {"exponent without digits", "[a]\nx=1e\n", "a", "x", std::nullopt},
      {"empty value", "[a]\nx=\n", "a", "x", std::nullopt},
      {"second equals", "[a]\nx=1=2\n", "a", "x", std::nullopt},
      {"quoted", "[a]\nx=\"1\"\n", "a", "x", std::nullopt},
      {"NUL inside value",
       "[a]\nx=1\0"
       "2\n"s,
       "a", "x", std::nullopt},
      {"NUL after value", "[a]\nx=1\0\n"s, "a", "x", std::nullopt},
      {"NUL in key", "[a]\nx\0=1\n"s, "a", "x", std::nullopt},
      {"NUL in section", "[a\0]\nx=1\n"s, "a", "x", std::nullopt},
      {"lone CR is not a line end", "[a]\rx=1\r", "a", "x", std::nullopt},

      {"missing section", "[a]\nx=1\n", "b", "x", std::nullopt},
      {"missing key", "[a]\nx=1\n", "a", "y", std::nullopt},
      {"empty text", "", "a", "x", std::nullopt},
      {"only spaces", "   \n\t\n", "a", "x", std::nullopt},
      {"garbage lines around a key", "[a]\nhello world\n=5\n;x=1\n#x=2\nx=3\n???\n", "a", "x", 3},
      {"comment mark is not a key", "[a]\n;x=1\n", "a", ";x", std::nullopt},
      {"duplicate key: last wins", "[a]\nx=1\nx=2\n", "a", "x", 2},
      {"duplicate key: a bad last value wins", "[a]\nx=1\nx=nan\n", "a", "x", std::nullopt},
      {"duplicate key: a good value after a bad one", "[a]\nx=nan\nx=4\n", "a", "x", 4},
      {"duplicate section merged: first part", "[a]\nx=1\n[b]\ny=2\n[a]\nz=3\n", "a", "x", 1},
      {"duplicate section merged: second part", "[a]\nx=1\n[b]\ny=2\n[a]\nz=3\n", "a", "z", 3},
      {"duplicate section: last wins across", "[a]\nx=1\n[b]\n[a]\nx=5\n", "a", "x", 5},
      {"key before any section", "x=1\n[a]\ny=2\n", "a", "x", std::nullopt},
      {"key before any section has no section", "x=1\n[a]\n", "", "x", std::nullopt},
      {"unclosed header: keys after it dropped", "[a]\nx=1\n[b\nx=2\n", "a", "x", 1},
      {"unclosed header: no section of its name", "[a]\n[b\ny=2\n", "b", "y", std::nullopt},
      {"unclosed header: the previous section gains nothing", "[a]\n[b\ny=2\n", "a", "y", std::nullopt},
      {"unclosed header: next good header reads again", "[a]\n[b\ny=2\n[c]\nz=4\n", "c", "z", 4},
      {"text after a header", "[a] junk\nx=1\n", "a", "x", std::nullopt},
      {"comment after a header", "[a] ;note\nx=1\n", "a", "x", std::nullopt},
      {"empty header", "[]\nx=1\n", "", "x", std::nullopt},
      {"header of spaces", "[   ]\nx=1\n", "", "x", std::nullopt},
      {"nested brackets", "[a[b]]\nx=1\n", "a[b", "x", std::nullopt},
      {"truncated inside a header", "[sec1]\ncoins=12\n[dai", "sec1", "coins", 12},
      {"truncated inside a key", "[sec1]\ncoins=12\nener", "sec1", "ener", std::nullopt},
      {"truncated after =", "[sec1]\ncoins=12\nenergy=", "sec1", "energy", std::nullopt},
      {"name with a space inside", "[a]\nbest time=7\n", "a", "best time", 7},
  };
  return cases;
}

TEST(IniParse, HostileInputsReadAsTheRightValueOrAbsent) {
  for (const ParseCase& c : parse_cases()) {
    expect_value(IniDocument::parse(c.text), c.section, c.key, c.expected, c.label);
  }
}

// Someone else's line (`name=Bob`) stays where it stood, is never read as a value and
// goes when the game writes that key itself.
TEST(IniParse, ALineThatIsNoNumberIsKeptInItsPlaceUntilTheKeyIsWritten) {
  // One number, two texts that are no number and one empty value, so both sections hold lines that
  // get() must not return.
  IniDocument document = IniDocument::parse("[a]\nx=1\nname = Bob the Third \ny=nan\n\n[text]\nz=\n");
  EXPECT_FALSE(document.get("a", "name"));
  EXPECT_FALSE(document.get("a", "y"));
  EXPECT_FALSE(document.get("text", "z"));
  // Spaces around the name and the value are dropped on writing, while those inside the value
  // stay: `name = Bob the Third ` becomes `name=Bob the Third`.
  EXPECT_EQ(document.serialize(), "[a]\nx=1\nname=Bob the Third\ny=nan\n\n[text]\nz=\n");
  // Section text holds no number, so its header goes along with its line.
  EXPECT_EQ(document.numbers_only().serialize(), "[a]\nx=1\n");
  EXPECT_TRUE(IniDocument::parse("[text]\nname=Bob\n").empty()) << "no key holds a number";

  // The new number takes the place of `y=nan`, below the line with the name.
  EXPECT_TRUE(document.set("a", "y", 2));
  EXPECT_EQ(document.get("a", "y"), 2);
  // Although z had no number, its line was there to remove, so this counts as a change. It was the
  // only line in its section, so the header disappears too.
  EXPECT_TRUE(document.set("text", "z", NAN)) << "a value that cannot be read back removes the line";
  EXPECT_EQ(document.serialize(), "[a]\nx=1\nname=Bob the Third\ny=2\n");
}

TEST(IniParse, MinusZeroReadsAsPlainZero) {
  // The sign bit has to be asked for, since -0.0 == 0.0 holds.
  EXPECT_FALSE(std::signbit(*IniDocument::parse("[a]\nx=-0\n").get("a", "x")));
  EXPECT_EQ(IniDocument::parse("[a]\nx=-0.0\n").serialize(), "[a]\nx=0\n");
}

TEST(IniParse, MessyFileIsRewrittenInOrderOfFirstAppearance) {
  // The first two lines stand before any section and are dropped. Section b comes first and stays
  // first; its second part adds z and changes y from 2 to 4 without moving it. `lost=9` follows an
  // unclosed header and is dropped with it.
  const std::string messy =
      "junk before\n"
      "x=0\n"
      "[b]\r\n"
      " y = 2 \r\n"
      "[a]\n"
      "x=1\n"
      "bad=nan\n"
      "[broken\n"
      "lost=9\n"
      "[b]\n"
      "z=3\n"
      "y=4\n"
      "[empty]\n"
      "gone=inf\n";
  EXPECT_EQ(IniDocument::parse(messy).serialize(), "[b]\ny=4\nz=3\n\n[a]\nx=1\nbad=nan\n\n[empty]\ngone=inf\n")
      << "a line whose value is not a number stays as it stands";
}

TEST(IniParse, HugeLinesAndManyKeysParse) {
  // 10 * 1048576 = 10485760 characters, all the digit 1.
  const std::string ten_megabytes(10u << 20, '1');
  struct Huge {
    std::string label;
    std::string text;
    std::string key;
    std::optional<double> expected;
  };
  // As an integer the digits go far beyond the largest double, which has 309 digits, so x is
  // absent. Behind "0." they make 0.111..., whose nearest double is that of 1.0 / 9.0.
  const std::vector<Huge> cases = {
      {"huge integer overflows", "[a]\nx=" + ten_megabytes + "\ny=2\n", "x", std::nullopt},
      {"huge fraction rounds", "[a]\nx=0." + ten_megabytes + "\ny=2\n", "x", 1.0 / 9.0},
      {"huge garbage line", "[a]\n" + ten_megabytes + "\ny=2\n", "x", std::nullopt},
      {"huge key name", "[a]\n" + ten_megabytes + "=1\ny=2\n", ten_megabytes, 1},
      {"huge header", "[" + ten_megabytes + "\ny=2\n[a]\ny=2\n", "x", std::nullopt},
  };
  for (const Huge& c : cases) {
    IniDocument document = IniDocument::parse(c.text);
    expect_value(document, "a", c.key, c.expected, c.label);
    // Reading y shows that the parser went on after the huge line. In the header case the first y
    // is dropped with the unclosed header, and the one under [a] is found.
    expect_value(document, "a", "y", 2, c.label);
  }

  std::string many = "[a]\n";
  // Looking through all earlier keys for each new line would take about five billion comparisons
  // here, so a slow lookup shows up as a slow test.
  for (int i = 0; i < 100000; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  // k5 comes again after all the others, so the last value has to win across a large section as
  // well.
  many += "k5=-5\n";
  IniDocument document = IniDocument::parse(many);
  expect_value(document, "a", "k0", 0, "many keys");
  expect_value(document, "a", "k5", -5, "many keys");
  expect_value(document, "a", "k99999", 99999, "many keys");
}

// Whatever went in, what we write must read back as itself: the store rewrites the file
// from the parsed document at every change.
TEST(IniParse, WrittenFormIsAFixedPoint) {
  std::vector<std::string> inputs;
  for (const ParseCase& c : parse_cases()) inputs.push_back(c.text);
  // The fixed seed gives the same inputs in each run, so a failure can be repeated.
  std::mt19937 random(20445);
  // Mostly characters that mean something to the parser, so that headers, comments and half-formed
  // numbers come about by chance. The s suffix keeps the NUL and the byte after it.
  const std::string alphabet = "[]=\n\r\t .-+e0123456789abnfix;#\0\xff"s;
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 0 to 199, so the empty text can occur too.
    std::string text(random() % 200, '\0');
    // Odd rounds take any byte at all, even rounds only the alphabet above.
    for (char& c : text) c = i % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    inputs.push_back(text);
  }
  for (const std::string& input : inputs) {
    std::string once = IniDocument::parse(input).serialize();
    // The input itself need not survive the first pass, which drops junk and spaces. Only what was
    // written once has to come out the same again.
    ASSERT_EQ(IniDocument::parse(once).serialize(), once) << "input: " << input;
  }
}

TEST(IniRoundTrip, EveryFiniteDoubleReadsBackBitExact) {
  // The picks cover both ends of the range, the subnormals and fractions with no exact binary
  // form. 9007199254740993.0 is 2^53 + 1, which no double can hold, so the literal is already
  // 9007199254740992 here.
  std::vector<double> values = {0.1,
                                0.2,
                                1.0 / 3.0,
                                1e-300,
                                1e300,
                                -1e300,
                                -1e-300,
                                300,
                                -1,
                                2e9,
                                -0.5,
                                20445.123456789,
                                20445.999999999996,
                                19000.000011574074,
                                1e22,
                                9007199254740993.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min()};
  std::mt19937_64 random(7);
  while (values.size() < 20000) {
    // Taking random bits as a double spreads the values over all exponents, where a uniform range
    // would give hardly any tiny ones. NaN and infinity are left out because set() does not store
    // them.
    double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  // Adds many values of the size of the date-times used above, where the digits after the point
  // matter.
  std::uniform_real_distribution<double> days(0, 40000);
  for (int i = 0; i < 2000; ++i) values.push_back(days(random));

  IniDocument written;
  // 22000 values go into 200 sections, 110 in each. The index serves as the key, so no value
  // overwrites another.
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(written.set("section" + std::to_string(i % 200), std::to_string(i), values[i]));
  }
  IniDocument read = IniDocument::parse(written.serialize());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Minus zero is stored as plain zero, and the comparison is by bits, so the wanted value must
    // be turned into 0.0 as well. The test with == 0 is true for both zeros.
    double wanted = values[i] == 0 ? 0.0 : values[i];
    expect_value(read, "section" + std::to_string(i % 200), std::to_string(i), wanted, "round trip");
  }
}

TEST(IniSet, NamesThatCouldNotBeReadBackAreIgnored) {
  // Each name would come back changed or not at all: outer spaces are trimmed, = ends a key, ]
  // ends a header, a line break splits the line, and a leading ; or # makes a comment. Control
  // characters such as NUL and 0x7f are refused too. Every name is tried as a section and as a
  // key, although some would do harm in only one of the two.
  const std::vector<std::string> bad = {"",     " a",   "a ",    "\ta", "a\t", "a]b", "[a",   "a=b",
                                        "a\nb", "a\rb", "a\0b"s, "\0"s, ";a",  "#a",  "a\x7f"};
  for (const std::string& name : bad) {
    IniDocument document;
    EXPECT_FALSE(document.set(name, "k", 1)) << "section " << name;
    EXPECT_FALSE(document.set("s", name, 1)) << "key " << name;
    // A refused name must leave no trace, not even an empty section s from the second call.
    EXPECT_TRUE(document.empty());
    EXPECT_EQ(document.serialize(), "");
  }
  // The marks ; and # are harmless after the first character, and so is a space in the middle. The
  // last name holds two bytes above 0x7f, the UTF-8 form of an accented letter.
  const std::vector<std::string> good = {"sec1", "f-grade",    "best_time_milliseconds", "0", "ach13", "a b", "a;b",
                                         "a#b",  "caf\xc3\xa9"};
  for (const std::string& name : good) {
    IniDocument document;
    EXPECT_TRUE(document.set(name, name, 1)) << name;
    // Reading the written text back is the real check; the true from set() alone would not show
    // that the name survives.
    expect_value(IniDocument::parse(document.serialize()), name, name, 1, "good name " + name);
  }
}

TEST(IniSet, ReportsOnlyRealChanges) {
  IniDocument document;
  EXPECT_TRUE(document.empty());
  EXPECT_TRUE(document.set("a", "x", 1));
  EXPECT_FALSE(document.set("a", "x", 1));
  EXPECT_TRUE(document.set("a", "x", 2));
  EXPECT_FALSE(document.empty());

  // The value is kept as plain 0, so writing 0.0 next is no change.
  EXPECT_TRUE(document.set("a", "z", -0.0));
  EXPECT_FALSE(document.set("a", "z", 0.0));
  EXPECT_FALSE(std::signbit(*document.get("a", "z")));

  // There is no y to remove in either section, so nothing changes, and the text below shows that
  // no empty [b] was left behind.
  EXPECT_FALSE(document.set("b", "y", std::nan("")));
  EXPECT_FALSE(document.set("a", "y", std::numeric_limits<double>::infinity()));
  EXPECT_EQ(document.serialize(), "[a]\nx=2\nz=0\n");
}

TEST(IniSet, NonFiniteValueRemovesTheKeyAndKeepsItsPlace) {
  IniDocument document = IniDocument::parse("[a]\nx=1\ny=2\n");
  // Removing a number is a change and gives true. The next call finds nothing left to remove and
  // gives false.
  EXPECT_TRUE(document.set("a", "x", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(document.set("a", "x", -std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(document.get("a", "x"));
  EXPECT_EQ(document.serialize(), "[a]\ny=2\n");
  // The document remembers where x stood, so x comes back above y and not at the end.
  EXPECT_TRUE(document.set("a", "x", 3));
  EXPECT_EQ(document.serialize(), "[a]\nx=3\ny=2\n");

  // With both keys gone the section is no longer written, although their places may still be
  // remembered.
  EXPECT_TRUE(document.set("a", "y", std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(document.set("a", "x", std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(document.empty());
  EXPECT_EQ(document.serialize(), "");
}

}  // namespace
}  // namespace quillon
