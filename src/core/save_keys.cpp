/*
 * Brings the values that pass through read and write into their key's range, and builds the tables
 * of keys. The lookup functions clamp the numbers they are given and pick one row of a family;
 * save_keys joins single rows and families into one table on its first call, and save_keys_text
 * prints that table. The two grade families are filled at compile time, and each row's index packs
 * two numbers that its field function takes apart again.
 */
#include "core/save_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace quillon {

// Rounds first, then clamps: in a whole range of 0 to 5, 2.5 gives 2, 2.6 gives 3 and 9 gives 5.
// An infinity ends at the limit on its side.
double SaveKey::sane(double value) const {
  // Has to come first, since rounding and clamping would both pass a NaN through.
  if (std::isnan(value)) return fallback;
  // A half goes towards zero, as a fraction dropped would.
  if (range.whole) value = std::fabs(value - std::trunc(value)) == 0.5 ? std::trunc(value) : std::round(value);
  // Adding 0.0 turns a -0, such as rounding -0.3 leaves, into plain 0.
  return std::clamp(value, range.low, range.high) + 0.0;
}

double SaveKey::read(SaveStore& file) const {
  // NaN marks a missing key, so sane() answers with the default and the test below skips the
  // write.
  double stored = file.read(section, key, std::numeric_limits<double>::quiet_NaN());
  double value = sane(stored);
  // A stored gift day of 7 reads as 4, and 4 is written back; a value already sane costs no write.
  if (!std::isnan(stored) && value != stored) file.write(section, key, value);
  return value;
}

// Returns what went into the file, so the caller can keep the same number. A NaN stores the
// default.
double SaveKey::write(SaveStore& file, double value) const {
  value = sane(value);
  file.write(section, key, value);
  return value;
}

// Needs a row with a field: in() calls it without a null check.
void SaveKey::load(SaveStore& file, State& state) const { in(state) = read(file); }

namespace save_key {

namespace {

// A field function cannot capture c and m, so the index carries both: character 1, mini-game 2 is
// 1 * 6 + 2 = 8, and 8 / 6 and 8 % 6 give them back.
constexpr auto global_grades = [] {
  std::array<SaveKey, character_count * minigame_count> rows{};
  for (int c = 0; c < character_count; ++c)
    for (int m = 0; m < minigame_count; ++m)
      rows[c * minigame_count + m] = {
          detail::global_grade_sections[c],
          minigame_keys[m],
          no_grade,
          whole_range(no_grade, grade_count - 1),
          [](State& s, int i) -> double& { return s.char_global_grade[i / minigame_count][i % minigame_count]; },
          c* minigame_count + m};
  return rows;
}();

// In the file's order: a grade's section holds all mini-games.
constexpr auto grade_counters = [] {
  std::array<SaveKey, grade_count * minigame_count> rows{};
  for (int g = 0; g < grade_count; ++g)
    for (int m = 0; m < minigame_count; ++m)
      rows[g * minigame_count + m] = {
          grade_sections[g],
          minigame_keys[m],
          0,
          count_range,
          [](State& s, int i) -> double& { return s.grade_counters[i % minigame_count][i / minigame_count]; },
          g* minigame_count + m};
  return rows;
}();

// Clamps while the index is still signed: -1 picks row 0, where a cast first would make it huge.
template <typename Rows>
const SaveKey& pick(const Rows& rows, int index) {
  return rows[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
}

}  // namespace

// Each number is clamped on its own. Clamping only the sum would let mini-game 6 of character 0
// land on character 1's first row.
const SaveKey& global_grade(int character, int minigame) {
  return global_grades[static_cast<std::size_t>(std::clamp(character, 0, character_count - 1) * minigame_count +
                                                std::clamp(minigame, 0, minigame_count - 1))];
}

// Takes the mini-game first, though the rows go by grade: (1, 4) picks row 4 * 6 + 1 = 25.
const SaveKey& grade_counter(int minigame, int grade) {
  return grade_counters[static_cast<std::size_t>(std::clamp(grade, 0, grade_count - 1) * minigame_count +
                                                 std::clamp(minigame, 0, minigame_count - 1))];
}

const SaveKey& weight(int character) { return pick(weights, character); }
const SaveKey& body_state(int character) { return pick(body_states, character); }
const SaveKey& minigame_allowance(int character) { return pick(minigame_allowances, character); }
const SaveKey& achievement(int number) { return pick(achievements, number); }
const SaveKey& owned_item(int item) { return pick(owned_items, item); }
const SaveKey& purchase(int item) { return pick(purchases, item); }

std::span<const SaveKey> all_global_grades() { return global_grades; }
std::span<const SaveKey> all_grade_counters() { return grade_counters; }

}  // namespace save_key

// The table is built once and not changed afterwards, so the span stays valid. Rows without a
// field, such as loader_goto and the purchases, are in it too: check field before calling load()
// on a row.
std::span<const SaveKey> save_keys() {
  static const std::vector<SaveKey> table = [] {
    using namespace save_key;
    std::vector<SaveKey> rows = {coins, energy, char2_got, char3_got, scroll_set, chosen_char, loader_goto, sfx, bgm};
    auto add = [&rows](std::span<const SaveKey> family) { rows.insert(rows.end(), family.begin(), family.end()); };
    add(weights);
    add(body_states);
    add(all_global_grades());
    add(minigame_allowances);
    add(all_grade_counters());
    rows.insert(rows.end(), {rope_best, step_best, dumbbell_best});
    add(best_time_seconds);
    add(best_time_fractions);
    add(achievements);
    rows.insert(rows.end(), {ace_row, ace_grade, juice_games});
    add(owned_items);
    rows.insert(rows.end(), {head_band_use, pro_gear_use, power_bar_use, power_bar_timer, bought_energy_drinks});
    add(purchases);
    rows.insert(rows.end(), {energy_filling, energy_seconds, energy_date, daily_gift_day, daily_time, daily_hours,
                             daily_minutes, daily_seconds});
    return rows;
  }();
  return table;
}

// The gift day's line reads "daily day -1 -1 4 whole".
std::string save_keys_text() {
  std::string text;
  auto number = [&text](double value) {
    char digits[32];
    // Writes the shortest text that reads back as the same double, which fits in 32 characters. No
    // closing null is added, so written.ptr marks the end.
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
  };
  for (const SaveKey& key : save_keys()) {
    text.append(key.section).append(" ").append(key.key).append(" ");
    number(key.fallback);
    text += ' ';
    number(key.range.low);
    text += ' ';
    number(key.range.high);
    text += key.range.whole ? " whole\n" : " real\n";
  }
  return text;
}

}  // namespace quillon
