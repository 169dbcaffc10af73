#pragma once
// Every key of quillon.ini, one typed row each: its section and key, the default a
// missing key reads as, the range of what the game itself can write there (and
// whether it is whole), and the field of the game-state record it loads into. The
// game reads and writes the file only through these rows, so a key cannot be
// mistyped in one place and right in another.
//
// A value in the file outside its key's range, or a fraction where the key is whole,
// is read as the nearest value in range and written back so at the next store: a
// hand-edited or damaged file must not lock a feature for good (a gift day of 7, a
// countdown of a million hours, coins of -1e308). Values the game can write read as
// they are.
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "core/state.h"
#include "platform/save/store.h"

namespace quillon {

// Above 2^53 a whole number no longer counts up by one.
inline constexpr double most_whole = 9007199254740992.0;
inline constexpr double most_real = std::numeric_limits<double>::max();

struct SaveRange {
  double low = 0, high = 0;
  bool whole = true;
};

inline constexpr SaveRange whole_range(double low, double high) { return {low, high, true}; }
inline constexpr SaveRange real_range(double low, double high) { return {low, high, false}; }
inline constexpr SaveRange flag_range = whole_range(0, 1);
inline constexpr SaveRange count_range = whole_range(0, most_whole);

struct SaveKey {
  using Field = double& (*)(State&, int index);

  std::string_view section, key;
  double fallback = 0;
  SaveRange range;
  // The field the full load fills (index picks it among its family); none for the
  // keys that are read from the file where they are needed.
  Field field = nullptr;
  int index = 0;

  // The nearest value in range; not a number reads as the default.
  double sane(double value) const;
  // The stored value made sane, or the default when there is none; a stored value that
  // was not sane is written back as read.
  double read(SaveStore& file) const;
  // The value as the file holds it, or the default: for a reader that has its own answer
  // to a value the game cannot write.
  double stored(SaveStore& file) const { return file.read(section, key, fallback); }
  // Writes the nearest value in range and returns it.
  double write(SaveStore& file, double value) const;
  // The full load's step for this key: its field = read().
  void load(SaveStore& file, State& state) const;
  double& in(State& state) const { return field(state, index); }
};

// Key names built from numbers. The design names six mini-games in the file, so a
// table of another size fails to build here rather than reading the wrong keys.
inline constexpr std::string_view minigame_keys[] = {"0", "1", "2", "3", "4", "5"};
static_assert(std::size(minigame_keys) == minigame_count, "the save file has keys \"0\" to \"5\" for six mini-games");
inline constexpr std::string_view character_keys[] = {"0", "1", "2"};
static_assert(std::size(character_keys) == character_count);
inline constexpr std::string_view grade_sections[] = {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"};
static_assert(std::size(grade_sections) == grade_count);
inline constexpr std::string_view item_keys[] = {"headband", "progear", "powerbar", "vip", "energydrink"};
static_assert(std::size(item_keys) == item_count);

namespace save_key {

namespace detail {

template <std::size_t N>
constexpr std::array<SaveKey, N> family(std::string_view section, const std::string_view (&keys)[N], double fallback,
                                        SaveRange range, SaveKey::Field field) {
  std::array<SaveKey, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = {section, keys[i], fallback, range, field, static_cast<int>(i)};
  return rows;
}

inline constexpr std::string_view state_keys[] = {"char1", "char2", "char3"};
inline constexpr std::string_view global_grade_sections[] = {"global_char0", "global_char1", "global_char2"};
inline constexpr std::string_view achievement_keys[] = {"ach0", "ach1", "ach2", "ach3",  "ach4",  "ach5",  "ach6",
                                                        "ach7", "ach8", "ach9", "ach10", "ach11", "ach12", "ach13"};
static_assert(std::size(achievement_keys) == achievement_count);
inline constexpr std::string_view purchase_keys[] = {"0", "1", "2", "3", "4"};
static_assert(std::size(purchase_keys) == item_count);
inline constexpr std::string_view best_time_keys[] = {"0", "1", "2"};

}  // namespace detail

inline constexpr SaveKey coins{"sec1", "coins", 0, count_range, [](State& s, int) -> double& { return s.coins; }};
inline constexpr SaveKey energy{"sec1", "energy", max_energy, whole_range(0, max_energy),
                                [](State& s, int) -> double& { return s.energy; }};
inline constexpr SaveKey char2_got{"sec1", "char2", 0, flag_range,
                                   [](State& s, int) -> double& { return s.char2_got; }};
inline constexpr SaveKey char3_got{"sec1", "char3", 0, flag_range,
                                   [](State& s, int) -> double& { return s.char3_got; }};
inline constexpr SaveKey scroll_set{"scroll", "set", 0, flag_range,
                                    [](State& s, int) -> double& { return s.scroll_set; }};
inline constexpr SaveKey chosen_char{"scroll", "char", 0, whole_range(0, character_count - 1),
                                     [](State& s, int) -> double& { return s.chosen_char; }};
// The hub or a mini-game room. The loader reads it as stored and sends anything else
// home: the nearest room to a damaged number may be a mini-game not unlocked yet.
inline constexpr SaveKey loader_goto{"loader", "goto", 1, whole_range(1, 3 + minigame_count - 1)};
inline constexpr SaveKey sfx{"options", "sfx", 1, flag_range, [](State& s, int) -> double& { return s.sfx; }};
inline constexpr SaveKey bgm{"options", "bgm", 1, flag_range, [](State& s, int) -> double& { return s.bgm; }};
// A character's weight can only fall, and never below its floor.
inline constexpr std::array<SaveKey, character_count> weights{{
    {"weight", "0", 300, real_range(110, 300), [](State& s, int c) -> double& { return s.weight_of(c); }, 0},
    {"weight", "1", 400, real_range(160, 400), [](State& s, int c) -> double& { return s.weight_of(c); }, 1},
    {"weight", "2", 400, real_range(150, 400), [](State& s, int c) -> double& { return s.weight_of(c); }, 2},
}};
inline constexpr auto body_states = detail::family("state", detail::state_keys, 0, whole_range(0, 5),
                                                   [](State& s, int c) -> double& { return s.body_state_of(c); });
// A VIP pass used past the shop's limit of six still counts: no upper limit.
inline constexpr auto minigame_allowances =
    detail::family("minigame_size", character_keys, 1, whole_range(1, most_whole),
                   [](State& s, int c) -> double& { return s.minigame_allowance_of(c); });
inline constexpr SaveKey rope_best{"best", "0", 0, count_range, [](State& s, int) -> double& { return s.rope_best; }};
// The stepper's and the dumbbell's best scores are read from the file where they are
// needed (the settlement, the records card); the record keeps no copy of them.
inline constexpr SaveKey step_best{"best", "4", 0, count_range};
inline constexpr SaveKey dumbbell_best{"best", "5", 0, count_range};
// The best times of the barbell, balance and punching bag, under keys "0" to "2": whole
// seconds, and the play clock's fraction, which counts frames from 0 to 30.
inline constexpr auto best_time_seconds =
    detail::family("best_time_seconds", detail::best_time_keys, 0, count_range, [](State& s, int m) -> double& {
      return m == 0 ? s.barbell_best_seconds : m == 1 ? s.balance_best_seconds : s.bag_best_seconds;
    });
inline constexpr auto best_time_fractions = detail::family(
    "best_time_milliseconds", detail::best_time_keys, 0, whole_range(0, 30), [](State& s, int m) -> double& {
      return m == 0 ? s.barbell_best_milliseconds : m == 1 ? s.balance_best_milliseconds : s.bag_best_milliseconds;
    });
inline constexpr auto achievements = detail::family("achievements", detail::achievement_keys, 0, flag_range,
                                                    [](State& s, int a) -> double& { return s.achieves[a]; });
// The streaks are stored only below the count that unlocks their achievement.
inline constexpr SaveKey ace_row{"ace", "row", 0, whole_range(0, 2),
                                 [](State& s, int) -> double& { return s.ace_row; }};
inline constexpr SaveKey ace_grade{"ace", "grade", 0, whole_range(0, 0),
                                   [](State& s, int) -> double& { return s.ace_grade; }};
inline constexpr SaveKey juice_games{"juice", "games", 0, whole_range(0, 5),
                                     [](State& s, int) -> double& { return s.juice_games; }};
inline constexpr auto owned_items = detail::family("items", item_keys, 0, flag_range, [](State& s, int i) -> double& {
  double* owned[] = {&s.head_band, &s.pro_gear, &s.power_bar, &s.vip_pass, &s.energy_drink};
  return *owned[i];
});
inline constexpr SaveKey head_band_use{"using", "headband", 0, flag_range,
                                       [](State& s, int) -> double& { return s.head_band_use; }};
inline constexpr SaveKey pro_gear_use{"using", "progear", 0, flag_range,
                                      [](State& s, int) -> double& { return s.pro_gear_use; }};
inline constexpr SaveKey power_bar_use{"powerbar", "use", 0, flag_range,
                                       [](State& s, int) -> double& { return s.power_bar_use; }};
inline constexpr SaveKey power_bar_timer{"powerbar", "time", 0, whole_range(0, 180),
                                         [](State& s, int) -> double& { return s.power_bar_timer; }};
inline constexpr SaveKey bought_energy_drinks{"bought", "energy_drink", 0, count_range,
                                              [](State& s, int) -> double& { return s.bought_energy_drinks; }};
inline constexpr auto purchases = detail::family("bought_items", detail::purchase_keys, 0, count_range, nullptr);
inline constexpr SaveKey energy_filling{"energy", "filling", 0, flag_range,
                                        [](State& s, int) -> double& { return s.energy_filling; }};
// Below 300 between ticks; a catch-up adds the seconds away (with their fraction), and
// catch-ups while a power bar holds the count add up, so there is no upper limit.
inline constexpr SaveKey energy_seconds{"energy", "seconds", 0, real_range(0, most_real),
                                        [](State& s, int) -> double& { return s.energy_seconds; }};
inline constexpr SaveKey energy_date{"energy", "date", 0, real_range(0, most_real),
                                     [](State& s, int) -> double& { return s.energy_date; }};
inline constexpr SaveKey daily_gift_day{"daily", "day", -1, whole_range(-1, 4),
                                        [](State& s, int) -> double& { return s.daily_gift_day; }};
inline constexpr SaveKey daily_time{"daily", "time", 0, real_range(0, most_real),
                                    [](State& s, int) -> double& { return s.daily_time; }};
// The countdown starts at 23:59:59.
inline constexpr SaveKey daily_hours{"daily", "hours", 0, whole_range(0, 23),
                                     [](State& s, int) -> double& { return s.daily_hours; }};
inline constexpr SaveKey daily_minutes{"daily", "minutes", 0, whole_range(0, 59),
                                       [](State& s, int) -> double& { return s.daily_minutes; }};
inline constexpr SaveKey daily_seconds{"daily", "seconds", 0, whole_range(0, 59),
                                       [](State& s, int) -> double& { return s.daily_seconds; }};

// One key of a family by its numbers; a number outside the family reads as its nearest member.
const SaveKey& global_grade(int character, int minigame);  // -1 never finished, else 0 F to 4 S
const SaveKey& grade_counter(int minigame, int grade);     // plays of a mini-game graded so
const SaveKey& weight(int character);
const SaveKey& body_state(int character);
const SaveKey& minigame_allowance(int character);
const SaveKey& achievement(int number);
const SaveKey& owned_item(int item);
const SaveKey& purchase(int item);
std::span<const SaveKey> all_global_grades();   // by character, then mini-game
std::span<const SaveKey> all_grade_counters();  // by grade, then mini-game

}  // namespace save_key

// Every key of the file, in the order of its sections.
std::span<const SaveKey> save_keys();

// The table as text, one key a line: `section key default low high whole|real`, for
// scripts that check a save file (`quillon --save-keys`).
std::string save_keys_text();

}  // namespace quillon
