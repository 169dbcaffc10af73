// A damaged save file (every key huge, negative or fractional) must never
// crash or hang the hub: the full load, the clocks, the slides, the panels.
#include "hub_support.h"
#include "platform/save/ini.h"

namespace quillon::testing {
namespace {

struct Key {
  const char* section;
  const char* key;
};

std::vector<Key> every_key() {
  std::vector<Key> keys{
      {"sec1", "coins"},
      {"sec1", "energy"},
      {"sec1", "char2"},
      {"sec1", "char3"},
      {"scroll", "set"},
      {"scroll", "char"},
      {"loader", "goto"},
      {"options", "sfx"},
      {"options", "bgm"},
      {"ace", "row"},
      {"ace", "grade"},
      {"juice", "games"},
      {"using", "headband"},
      {"using", "progear"},
      {"powerbar", "use"},
      {"powerbar", "time"},
      {"bought", "energy_drink"},
      {"energy", "filling"},
      {"energy", "seconds"},
      {"energy", "date"},
      {"daily", "day"},
      {"daily", "time"},
      {"daily", "hours"},
      {"daily", "minutes"},
      {"daily", "seconds"},
      {"state", "char1"},
      {"state", "char2"},
      {"state", "char3"},
      {"weight", "0"},
      {"weight", "1"},
      {"weight", "2"},
      {"minigame_size", "0"},
      {"minigame_size", "1"},
      {"minigame_size", "2"},
      {"best", "0"},
      {"best", "4"},
      {"best", "5"},
      {"items", "headband"},
      {"items", "progear"},
      {"items", "powerbar"},
      {"items", "vip"},
      {"items", "energydrink"},
  };
  static const char* const digits[] = {"0", "1", "2", "3", "4", "5"};
  for (const char* section : {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade", "global_char0", "global_char1",
                              "global_char2", "bought_items"})
    for (const char* digit : digits) keys.push_back({section, digit});
  for (const char* section : {"best_time_seconds", "best_time_milliseconds"})
    for (int m = 0; m < 3; ++m) keys.push_back({section, digits[m]});
  static const char* const achievements[] = {"ach0", "ach1", "ach2", "ach3",  "ach4",  "ach5",  "ach6",
                                             "ach7", "ach8", "ach9", "ach10", "ach11", "ach12", "ach13"};
  for (const char* key : achievements) keys.push_back({"achievements", key});
  return keys;
}

// Every key holds the value; `returning` also asks for the stats panel at the start.
std::string every_key_set_to(double value, bool returning = false) {
  IniDocument document;
  for (const Key& key : every_key()) document.set(key.section, key.key, value);
  if (returning) document.set("scroll", "set", 1);
  return document.serialize();
}

constexpr double damaged_values[] = {1e300, -1e300, 2147483648.0, -7, 2.5, 0.25, 1e9};

TEST(DamagedSave, TheHubStartsRunsAndSlidesWhateverTheValues) {
  for (double value : damaged_values) {
    SCOPED_TRACE(value);
    Harness game(hub_options(every_key_set_to(value)));
    game.frames(95);  // the clocks tick and the achievement check runs
    tap_on<play_button>(game);
    game.frames(40);
    EXPECT_TRUE(game.engine().exists<stat_mats>());
    if (auto* mat = the<stat_mats>(game)) {
      EXPECT_GE(mat->body_state(), 0);
      EXPECT_LE(mat->body_state(), 5);
    }
    tap_on<back>(game);
    game.frames(70);
    EXPECT_FALSE(game.engine().exists<back>());
    open_settings(game);
    tap_on<music_option>(game);
    tap_on<exit_settings>(game);
    game.frames(10);
    EXPECT_EQ(game.room(), "main");
  }
}

TEST(DamagedSave, TheStatsPanelOfAReturnDrawsWhateverTheValues) {
  for (double value : damaged_values) {
    SCOPED_TRACE(value);
    Harness game(hub_options(every_key_set_to(value, true), true));
    game.frames(60);
    EXPECT_TRUE(game.engine().exists<stat_mats>());
    tap_on<back>(game);
    game.frames(70);
    open_settings(game);
    EXPECT_EQ(game.room(), "main");
  }
}

}  // namespace
}  // namespace quillon::testing
