// The save file's key table holds every key of the design, each once, with its
// default and the range of what the game writes there; the full load fills each
// key's field from the file.
#include "core/save_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace quillon::testing {
namespace {

// Holds the key table of the save file against a second copy written out by hand. design_rows
// lists the sections and keys with default and range, and the first test matches the two tables by
// count and by name. The second test puts single values through sane, read and write on an
// in-memory store; the third starts the hub from a whole document and compares the fields of
// State. A key that is added, or whose default or range changes, needs the same change in
// design_rows.
constexpr double most = 9007199254740992;  // 2^53
// The largest finite double, so in effect no upper bound. It serves the keys that keep fractions,
// while most is the point up to which a double still holds each whole number exactly.
constexpr double any = 1.7976931348623157e308;

// The rows are filled by position, and the three doubles stand side by side: a swapped default and
// bound would compile and show only as a failed comparison.
struct Row {
  std::string section, key;
  double fallback, low, high;
  bool whole;
};

std::vector<Row> design_rows() {
  std::vector<Row> rows = {
      {"sec1", "coins", 0, 0, most, true},   {"sec1", "energy", 6, 0, 6, true},
      {"sec1", "char2", 0, 0, 1, true},      {"sec1", "char3", 0, 0, 1, true},
      {"scroll", "set", 0, 0, 1, true},      {"scroll", "char", 0, 0, 2, true},
      {"loader", "goto", 1, 1, 8, true},     {"options", "sfx", 1, 0, 1, true},
      {"options", "bgm", 1, 0, 1, true},     {"weight", "0", 300, 110, 300, false},
      {"weight", "1", 400, 160, 400, false}, {"weight", "2", 400, 150, 400, false},
      {"state", "char1", 0, 0, 5, true},     {"state", "char2", 0, 0, 5, true},
      {"state", "char3", 0, 0, 5, true},     {"best", "0", 0, 0, most, true},
      {"best", "4", 0, 0, most, true},       {"best", "5", 0, 0, most, true},
      {"ace", "row", 0, 0, 2, true},         {"ace", "grade", 0, 0, 0, true},
      {"juice", "games", 0, 0, 5, true},     {"using", "headband", 0, 0, 1, true},
      {"using", "progear", 0, 0, 1, true},   {"powerbar", "use", 0, 0, 1, true},
      {"powerbar", "time", 0, 0, 180, true}, {"bought", "energy_drink", 0, 0, most, true},
      {"energy", "filling", 0, 0, 1, true},  {"energy", "seconds", 0, 0, any, false},
      {"energy", "date", 0, 0, any, false},  {"daily", "day", -1, -1, 4, true},
      {"daily", "time", 0, 0, any, false},   {"daily", "hours", 0, 0, 23, true},
      {"daily", "minutes", 0, 0, 59, true},  {"daily", "seconds", 0, 0, 59, true},
  };
  // The loops from here on add 81 rows to the 34 written out above: 18 and 30 from the two six-key
  // grids, 3 sizes, 6 best times, 14 achievements and two sets of 5 items.
  const char* six[] = {"0", "1", "2", "3", "4", "5"};
  for (const char* section : {"global_char0", "global_char1", "global_char2"})
    for (const char* key : six) rows.push_back({section, key, -1, -1, 4, true});
  for (const char* key : {"0", "1", "2"}) rows.push_back({"minigame_size", key, 1, 1, most, true});
  for (const char* section : {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"})
    for (const char* key : six) rows.push_back({section, key, 0, 0, most, true});
  for (const char* key : {"0", "1", "2"}) {
    rows.push_back({"best_time_seconds", key, 0, 0, most, true});
    rows.push_back({"best_time_milliseconds", key, 0, 0, 30, true});
  }
  for (int a = 0; a < 14; ++a) rows.push_back({"achievements", "ach" + std::to_string(a), 0, 0, 1, true});
  for (const char* key : {"headband", "progear", "powerbar", "vip", "energydrink"})
    rows.push_back({"items", key, 0, 0, 1, true});
  for (const char* key : {"0", "1", "2", "3", "4"}) rows.push_back({"bought_items", key, 0, 0, most, true});
  return rows;
}

// The section is part of the name because keys repeat between sections: "0" stands in weight, best
// and others.
std::string named(const std::string& section, const std::string& key) { return "[" + section + "] " + key; }

TEST(SaveKeys, TheTableHoldsEveryKeyOfTheFileOnceWithItsDefaultAndRange) {
  std::set<std::string> seen;
  for (const SaveKey& key : save_keys()) {
    std::string name = named(std::string(key.section), std::string(key.key));
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
  }
  std::vector<Row> rows = design_rows();
  // With no name twice in the table and every design row found below, equal counts mean that the
  // table holds no key beyond the design.
  EXPECT_EQ(save_keys().size(), rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(named(row.section, row.key));
    const SaveKey* found = nullptr;
    // The pointer is used after this loop, so save_keys() has to hand out a table that lasts, not
    // a temporary copy.
    for (const SaveKey& key : save_keys())
      if (key.section == row.section && key.key == row.key) found = &key;
    ASSERT_NE(found, nullptr) << "missing";
    EXPECT_EQ(found->fallback, row.fallback);
    EXPECT_EQ(found->range.low, row.low);
    EXPECT_EQ(found->range.high, row.high);
    EXPECT_EQ(found->range.whole, row.whole);
  }
}

// Whole keys are rounded as well as clamped, and the halves 2.5 and -0.5 go to 2 and 0. Keys that
// are not whole are only clamped: 187.25 stays, and 149.5 becomes 150 because that is the low end
// for weight "2", not by rounding.
TEST(SaveKeys, TheNearestValueInRange) {
  struct Case {
    const SaveKey& key;
    double stored, read;
  } cases[] = {
      {save_key::daily_gift_day, 7, 4},
      {save_key::daily_gift_day, 2.5, 2},
      {save_key::daily_gift_day, 2.7, 3},
      {save_key::daily_gift_day, -0.5, 0},
      {save_key::daily_gift_day, -1.5, -1},
      {save_key::daily_gift_day, -1, -1},
      {save_key::daily_hours, 1e6, 23},
      {save_key::coins, -1e308, 0},
      {save_key::coins, 1e300, most},
      {save_key::coins, 123456789, 123456789},
      {save_key::energy_seconds, 120.25, 120.25},
      {save_key::energy_seconds, -1e308, 0},
      {save_key::energy_date, 20445.123456789, 20445.123456789},
      {save_key::weights[2], 149.5, 150},
      {save_key::weights[0], 187.25, 187.25},
      {save_key::energy, 6.4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(named(std::string(c.key.section), std::string(c.key.key)) + " " + std::to_string(c.stored));
    EXPECT_EQ(c.key.sane(c.stored), c.read);
    SaveStore file{std::make_unique<MemorySaveBackend>()};
    // The store's own write takes the number as it is; the key's write would bring it into range
    // first and leave read nothing to correct.
    file.write(c.key.section, c.key.key, c.stored);
    // Reading also replaces a stored value that is out of range, so it has to come before the look
    // at the document: coins at 1e300 must then stand there as 2^53.
    EXPECT_EQ(c.key.read(file), c.read);
    EXPECT_EQ(file.document().get(c.key.section, c.key.key), c.read) << "written back as read";
  }
  SaveStore file{std::make_unique<MemorySaveBackend>()};
  EXPECT_EQ(save_key::daily_gift_day.read(file), -1) << "a missing key reads as its default";
  EXPECT_FALSE(file.document().get("daily", "day")) << "and is not written";
  EXPECT_EQ(save_key::daily_gift_day.write(file, 9), 4) << "nor does the game write out of range";
  EXPECT_EQ(file.document().get("daily", "day"), 4);
}

// Each key with a field gets the value the file holds, through a start of the hub.
TEST(SaveKeys, TheFullLoadFillsEveryFieldFromTheFile) {
  IniDocument document;
  std::vector<std::pair<const SaveKey*, double>> expected;
  int n = 0;
  for (const SaveKey& key : save_keys()) {
    // The scroll keys are left out because the hub resets scroll set to 0 while it starts.
    if (!key.field || key.section == "scroll") continue;
    // A value of its own in range, never the default.
    double value = key.range.low == key.range.high ? key.range.low
                   : key.fallback == key.range.low ? key.range.high
                                                   : key.range.low;
    // The wide ranges get small numbers that differ from key to key, so a value loaded into a
    // neighbour's field is likely to show. With n at 9, a key that starts at 0 gets 4 and one that
    // starts at 1 gets 5; neither can be the default, which is the low end for these keys.
    if (key.range.high > 1000) value = key.range.low + 2 + n % 7;
    if (key.section == "daily" || key.section == "energy" || key.section == "powerbar") continue;  // clocks run
    document.set(key.section, key.key, value);
    expected.push_back({&key, value});
    ++n;
  }
  HarnessOptions options;
  options.first_room = "main";
  options.drawing = false;
  options.save_text = document.serialize();
  Harness game(options);
  // Keys whose default is the low end were given the high end, so the achievements are stored as
  // 1, unlocked, which is what keeps the streak counters from loading.
  for (auto [key, value] : expected) {
    // The streak counters are not loaded once their achievement is unlocked.
    if (key->section == "ace" || key->section == "juice") continue;
    EXPECT_EQ(key->in(game.state()), value) << named(std::string(key->section), std::string(key->key));
  }
}

}  // namespace
}  // namespace quillon::testing
