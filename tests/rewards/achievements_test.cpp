// Achievements: the hub's rules on its beat, the streak counters, and the
// panel with its scrolling list, played through the hub like a person.
#include "rewards/achievements.h"

#include <gtest/gtest.h>

#include "../hub/hub_support.h"
#include "core/clocks.h"
#include "play/settlement.h"

namespace quillon::testing {
namespace {

using Values = std::vector<std::tuple<std::string, std::string, double>>;

// Each triple goes through save_text by itself and the pieces are joined, so a section with
// several keys is written in several pieces. An empty list gives an empty string.
std::string save_of(const Values& values) {
  std::string text;
  for (const auto& [section, key, value] : values) text += save_text({{section, key, value}});
  return text;
}

// The keys run from 0 to how_many - 1, so a count of 5 leaves out minigame 5: enough for rule 5,
// one short for rules 7 and 8.
Values every_minigame(const char* section, double count, int how_many = 6) {
  Values values;
  for (int m = 0; m < how_many; ++m) values.push_back({section, std::to_string(m), count});
  return values;
}

// The checker runs on the hub's 45th frame, then every 60.
constexpr int first_check = 45;

// The pairs pin both the threshold and what is counted. Rule 3 adds up over minigames (2 + 1 = 3),
// rule 2 wants 6 in one minigame, as 5 and 5 do not meet it, and for rule 1 four in c-grade do not
// stand in for one in f-grade.
TEST(Achievements, EachHubRuleUnlocksJustWhenItsConditionHolds) {
  struct Case {
    int number;
    Values met, not_met;
  } cases[] = {
      {0, {{"sec1", "char2", 1}, {"sec1", "char3", 1}}, {{"sec1", "char2", 1}}},
      {1, {{"f-grade", "3", 1}}, {{"c-grade", "3", 4}}},
      {2, {{"minigame_size", "1", 6}}, {{"minigame_size", "1", 5}, {"minigame_size", "0", 5}}},
      {3, {{"s-grade", "0", 2}, {"s-grade", "4", 1}}, {{"s-grade", "0", 2}}},
      {4,
       {{"state", "char1", 5}, {"state", "char2", 5}, {"state", "char3", 5}},
       {{"state", "char1", 5}, {"state", "char2", 5}, {"state", "char3", 4}}},
      {5,
       every_minigame("bought_items", 1, 5),
       {{"bought_items", "0", 1}, {"bought_items", "1", 1}, {"bought_items", "2", 1}, {"bought_items", "4", 1}}},
      {6, {{"bought", "energy_drink", 3}}, {{"bought", "energy_drink", 2}}},
      {7, every_minigame("s-grade", 1), every_minigame("s-grade", 1, 5)},
      {8, every_minigame("f-grade", 1), every_minigame("f-grade", 1, 5)},
      {9, {{"best", "0", 100}}, {{"best", "0", 99}}},
      {10, {{"sec1", "coins", 400}}, {{"sec1", "coins", 399}}},
  };
  for (const Case& c : cases) {
    for (bool met : {true, false}) {
      Harness game(hub_options(save_of(met ? c.met : c.not_met)));
      // Stopping at frame 44 shows that loading a save which already meets the rule unlocks
      // nothing by itself; the single frame after it is the checker's first run.
      game.frames(first_check - 1);
      EXPECT_EQ(game.state().achieves[c.number], 0) << c.number << ": not before the first check";
      game.frames(1);
      EXPECT_EQ(game.state().achieves[c.number], met ? 1 : 0) << "achievement " << c.number;
      EXPECT_EQ(game.saved("achievements", "ach" + std::to_string(c.number), 0), met ? 1 : 0)
          << "saved at once: " << c.number;
      if (!met) continue;
      // Two frames are far short of the checker's first run, so a 1 after them comes from the save
      // and not from a new check.
      game.relaunch();
      game.frames(2);
      EXPECT_EQ(game.state().achieves[c.number], 1) << "kept across a relaunch: " << c.number;
    }
  }
}

TEST(Achievements, FourHundredCoinsSpentBeforeTheCheckUnlockNothing) {
  Harness game(hub_options(save_of({{"sec1", "coins", 400}})));
  game.frames(2);
  // The purchase takes 300 and lands before the first check, so the checker meets a balance of
  // 100, not the 400 that was loaded.
  tap_on<buy_char2>(game);
  EXPECT_EQ(game.state().coins, 100);
  game.frames(first_check + 60);
  EXPECT_EQ(game.state().achieves[10], 0);
  EXPECT_EQ(game.saved("achievements", "ach10", 0), 0);
}

TEST(Achievements, GradesAloneNeverOpenTheLockAndLoadRule) {
  Values grades;
  // A 4 for all six minigames in global_char0 does not count for rule 2, which is met above
  // through minigame_size.
  for (int m = 0; m < 6; ++m) grades.push_back({"global_char0", std::to_string(m), 4});
  Harness game(hub_options(save_of(grades)));
  game.frames(first_check + 60);
  EXPECT_EQ(game.state().achieves[2], 0);
}

TEST(Achievements, ANewJumpRopeBestCountsOnlyFromTheNextHubStart) {
  Harness game(hub_options(save_of({{"best", "0", 99}})));
  game.frames(first_check);
  // A play of 100 jumps settles while the hub keeps the best it loaded.
  game.game().save().open();
  game.game().save().write("best", "0", 100);
  game.game().save().close();
  // At one check every 60 frames this gives two more, and both still go by the 99 loaded at the
  // start.
  game.frames(120);
  EXPECT_EQ(game.state().achieves[9], 0);
  game.relaunch();
  game.frames(first_check);
  EXPECT_EQ(game.state().achieves[9], 1);
}

TEST(Achievements, TheJuiceCountStartsAgainWhenThePowerBarRunsOut) {
  // No hub runs here: the state and an in-memory save are handed straight to the play and power
  // bar functions.
  State state;
  SaveStore save(std::make_unique<MemorySaveBackend>());
  auto play = [&] { settle_play(state, save, 0, {false, 0, false, {}}); };
  state.power_bar_use = 1;
  for (int i = 0; i < 5; ++i) play();
  EXPECT_EQ(state.juice_games, 5);
  state.power_bar_timer = 1;
  EXPECT_FALSE(power_bar_tick(state, save)) << "the last second of the bar";
  EXPECT_EQ(state.juice_games, 0);
  // The fallback of -1 tells a stored 0 from a missing entry, so this proves that the reset
  // reached the save as well as the state.
  EXPECT_EQ(save.read("juice", "games", -1), 0);
  state.power_bar_use = 1;
  play();
  // The sixth play counts as 1, not 6, and achievement 12 stays locked.
  EXPECT_EQ(state.juice_games, 1);
  EXPECT_EQ(save.read("juice", "games", -1), 1);
  EXPECT_EQ(save.read("achievements", "ach12", 0), 0);
}

// The stats screen of the girl with the achievements panel open and its rows made.
struct Panel {
  // The layout's x lies one room width to the right of where the tap must land, hence the
  // subtraction. The wait ends once the rows exist or after 40 frames, so a panel that does not
  // open shows up in a test's checks and cannot hang it.
  explicit Panel(const Values& values = {}) : game(hub_options(save_of(values))) {
    game.frames(2);
    open_stats(game, 0);
    game.tap(layout::bottom_buttons[2].x - room_width, layout::bottom_buttons[2].y);
    for (int i = 0; i < 40 && !game.engine().exists<achiev_template>(); ++i) game.frames(1);
  }
  // Null when no row has that bid, so a caller that dereferences the result needs the rows to be
  // up.
  achiev_template* row(int bid) {
    for (achiev_template* r : game.engine().every<achiev_template>())
      if (r->bid == bid) return r;
    return nullptr;
  }
  // Row 0 stands for the scroll position of the whole list. The check is EXPECT and not ASSERT
  // because a fatal assertion cannot be used in a function that returns a value.
  double row_zero_y() {
    achiev_template* first = row(0);
    EXPECT_TRUE(first) << "no rows";
    return first ? first->y : 0;
  }
  Harness game;
};

TEST(AchievementsPanel, OpensWithItsCountRowsAndSparklesOnlyOnUnlockedRows) {
  Panel none;
  achiev_popup* panel = none.game.engine().first<achiev_popup>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(none.game.state().menu_open, 1);
  EXPECT_EQ(panel->unlocked, 0);
  EXPECT_EQ(none.game.engine().count<achiev_template>(), 14);
  // Unscrolled, row 0 is at 56 and the rows are 115 apart, which puts row 13 at 1551. The
  // scrolling tests below measure from this 56.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(none.row(i)->y, 56 + 115 * i);
  EXPECT_EQ(none.row(11)->info[0], "Get grade \"A\" or higher three");
  EXPECT_EQ(none.row(11)->info[1], "times in a row");
  none.game.frames(30);
  EXPECT_EQ(none.game.engine().count<sparkle>(), 0);

  Values all;
  for (int a = 0; a < 14; ++a) all.push_back({"achievements", "ach" + std::to_string(a), 1});
  Panel every(all);
  EXPECT_EQ(every.game.engine().first<achiev_popup>()->unlocked, 14);
  every.game.frames(2);
  EXPECT_EQ(every.game.engine().count<sparkle>(), 14) << "one sparkle a row, a frame after the rows";
}

// The panel stands at half the room's width and half its height less 60, its
// list 123 above that: a finger on the list's top rows grabs them.
TEST(AchievementsPanel, StandsAt320By420WithItsListBelowTheGrabLine) {
  Panel p;
  achiev_popup* panel = p.game.engine().first<achiev_popup>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->x, 320);
  EXPECT_EQ(panel->y, 420);
  EXPECT_EQ(panel->list_top(), 297);
  p.game.press(320, 300);
  p.game.frames(1);
  p.game.move(320, 340);
  p.game.frames(1);
  // 56 plus the 40 the finger moved down. A held list may go past its resting place; the pull back
  // to 56 is tested with the long drag.
  EXPECT_EQ(p.row_zero_y(), 96) << "grabbed on the list's first row";
  p.game.release();
  p.game.frames(30);
}

TEST(AchievementsPanel, AQuickFlickCarriesTheListTwentyFivePastTheRelease) {
  Panel p;
  p.game.press(320, 500);
  p.game.frames(1);
  // Two moves of 5 up take row 0 from 56 to 46, and the release comes just three frames after the
  // press.
  p.game.move(320, 495);
  p.game.frames(1);
  p.game.move(320, 490);
  p.game.frames(1);
  EXPECT_EQ(p.row_zero_y(), 46) << "the list follows the finger one to one";
  p.game.release();
  p.game.frames(5);
  EXPECT_TRUE(p.row(0)->flicking);
  p.game.frames(1);
  EXPECT_FALSE(p.row(0)->flicking) << "a flick of 25 lasts 6 frames";
  EXPECT_EQ(p.row_zero_y(), 46 - 25);
  EXPECT_EQ(p.row(3)->y, 46 - 25 + 3 * 115) << "the other rows stand below row 0";
}

TEST(AchievementsPanel, ALongDragStopsWhereReleasedAndThePullBacksHoldTheEnds) {
  Panel p;
  p.game.press(320, 600);
  p.game.frames(1);
  // At 20 a frame the finger is faster than in the flick above, but it is held for 13 frames
  // instead of 3, and the list does not run on after the release.
  for (int i = 1; i <= 12; ++i) {
    p.game.move(320, 600 - 20 * i);
    p.game.frames(1);
  }
  p.game.release();
  p.game.frames(20);
  EXPECT_EQ(p.row_zero_y(), 56 - 240);
  // Dragged far past the bottom: pulled back to -1089.
  p.game.press(320, 700);
  p.game.frames(1);
  for (int i = 1; i <= 12; ++i) {
    // 1200 up from -184 would put row 0 at -1384, well past the end of the list.
    p.game.move(320, 700 - 100 * i);
    p.game.frames(1);
  }
  p.game.release();
  p.game.frames(30);
  EXPECT_EQ(p.row_zero_y(), -1089);
  // And past the top: pulled back to 56.
  p.game.press(320, 300);
  p.game.frames(1);
  for (int i = 1; i <= 12; ++i) {
    // 1800 down from -1089 would put row 0 at 711.
    p.game.move(320, 300 + 150 * i);
    p.game.frames(1);
  }
  p.game.release();
  p.game.frames(30);
  EXPECT_EQ(p.row_zero_y(), 56);
}

TEST(AchievementsPanel, ATouchAboveTheListNeverGrabsIt) {
  Panel p;
  // One unit above the press at 300 that grabs the list in the position test, so the two together
  // pin the line.
  p.game.press(320, 299);
  for (int i = 1; i <= 12; ++i) {
    p.game.move(320 + 10 * i, 299 - 20 * i);
    p.game.frames(1);
  }
  p.game.release();
  p.game.frames(5);
  EXPECT_EQ(p.row_zero_y(), 56);
}

TEST(AchievementsPanel, TheCloseButtonShrinksItAwayAndFreesTheList) {
  Panel p;
  achiev_popup* panel = p.game.engine().first<achiev_popup>();
  // The id is copied before the tap, because the panel that holds it goes away while the surface
  // still has to be looked up.
  SurfaceId surface = panel->achiev_surface;
  ASSERT_TRUE(p.game.engine().renderer().surface_exists(surface));
  // This is the area of the close button, not of the whole panel, so its centre is the place to
  // tap.
  Box close = panel->box();
  p.game.tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  EXPECT_EQ(p.game.engine().count<achiev_template>(), 0) << "the rows go at once";
  EXPECT_FALSE(p.game.engine().renderer().surface_exists(surface));
  EXPECT_EQ(p.game.state().menu_open, 1) << "until the panel has shrunk away";
  p.game.frames(8);
  EXPECT_FALSE(p.game.engine().exists<achiev_popup>());
  EXPECT_EQ(p.game.state().menu_open, 0);
}

TEST(AchievementsPanel, OpeningItAgainAndAgainTakesNoNewSurface) {
  Panel p;
  Renderer& renderer = p.game.engine().renderer();
  // Taken with the panel already open once, so the list's first surface is included in the figure
  // that must not grow.
  SurfaceId limit = renderer.surface_limit();
  for (int i = 0; i < 30; ++i) {
    Box close = p.game.engine().first<achiev_popup>()->box();
    p.game.tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    // The old panel must be gone before the button is tapped again, since menu_open stays 1 until
    // it has shrunk away. Both waits give up after 40 frames, and the assertion then names the
    // opening that failed.
    for (int f = 0; f < 40 && p.game.engine().exists<achiev_popup>(); ++f) p.game.frames(1);
    p.game.tap(layout::bottom_buttons[2].x - room_width, layout::bottom_buttons[2].y);
    for (int f = 0; f < 40 && !p.game.engine().exists<achiev_template>(); ++f) p.game.frames(1);
    ASSERT_TRUE(p.game.engine().exists<achiev_template>()) << "opening " << i;
  }
  EXPECT_EQ(renderer.surface_limit(), limit);
}

TEST(AchievementsPanel, ALostListSurfaceLeavesTheListEmpty) {
  Panel p({{"achievements", "ach0", 1}});
  // The surfaces vanish under an open panel, which must then live through 20 more frames.
  p.game.engine().renderer().lose_surfaces();
  p.game.frames(20);
  EXPECT_TRUE(p.game.engine().exists<achiev_popup>()) << "the panel stays, empty";
}

}  // namespace
}  // namespace quillon::testing
