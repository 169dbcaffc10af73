// A damaged save file (every key huge, negative or fractional) must never
// crash or hang the hub: the full load, the clocks, the slides, the panels.
#include "core/save_keys.h"
#include "hub_support.h"
#include "platform/save/ini.h"

namespace quillon::testing {
namespace {

// Every key holds the value; `returning` also asks for the stats panel at the start.
std::string every_key_set_to(double value, bool returning = false) {
  IniDocument document;
  for (const SaveKey& key : save_keys()) document.set(key.section, key.key, value);
  if (returning) document.set("scroll", "set", 1);
  return document.serialize();
}

// Each value breaks a different assumption. 2147483648 is one more than a signed 32-bit int can
// hold, and 1e300 is far beyond it. 1e9 fits an int but is no sensible index or count, -7 is below
// the start of an array, and 2.5 and 0.25 are not whole.
constexpr double damaged_values[] = {1e300, -1e300, 2147483648.0, -7, 2.5, 0.25, 1e9};

TEST(DamagedSave, TheHubStartsRunsAndSlidesWhateverTheValues) {
  for (double value : damaged_values) {
    SCOPED_TRACE(value);
    Harness game(hub_options(every_key_set_to(value)));
    game.frames(95);  // the clocks tick and the achievement check runs
    tap_on<play_button>(game);
    // Long enough for the play button's six-frame delay and the eleven-frame slide, so the panel
    // is in place.
    game.frames(40);
    EXPECT_TRUE(game.engine().exists<stat_mats>());
    // The check above reports a missing mat; this one keeps the test from following a null
    // pointer, so the remaining steps still run for that value.
    if (auto* mat = the<stat_mats>(game)) {
      // Body states run from 0 to 5, and the mat has to stay in that range although the saved
      // state and weight are both damaged.
      EXPECT_GE(mat->body_state(), 0);
      EXPECT_LE(mat->body_state(), 5);
    }
    tap_on<back>(game);
    // Going back takes about sixty frames: five until the timer fires and 54 for the slide-out.
    // The settings are opened after that.
    game.frames(70);
    EXPECT_FALSE(game.engine().exists<back>());
    open_settings(game);
    tap_on<music_option>(game);
    tap_on<exit_settings>(game);
    game.frames(10);
    EXPECT_EQ(game.room(), "main");
  }
}

// Here the panel opens by itself from the saved request, with no tap. The saved character number
// is damaged too, so the load has to settle on a usable one before a mat can be made.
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
