// The daily gift played on the stats screen with a clock we set: the boxes of
// a cycle, the countdown between them, the dialog's own rules and the arrow keys.
#include "rewards/daily_gift.h"

#include <gtest/gtest.h>

#include "../hub/hub_support.h"
#include "rewards/achievements.h"

namespace quillon::testing {
namespace {

// The game's clock counts in days, so a second is 1 / 86400.
constexpr double one_day = 1, one_second = 1.0 / 86400;

// A hub on its stats screen, with helpers that tap as a player would. The objects are looked up
// afresh at each call because the dialog and its boxes come and go, and a relaunch starts the hub
// anew.
struct Gift {
  explicit Gift(std::optional<std::string> save = std::nullopt) : game(hub_options(std::move(save))) { open(); }
  void open() {
    game.frames(2);
    open_stats(game, 0);
  }
  daily_gift* gift() { return game.engine().first<daily_gift>(); }
  std::string text() { return daily_gift_text(game.state()); }
  // The gift's height member serves as the y of the tap.
  void tap_gift() { game.tap(gift()->x, gift()->height); }
  daily_gift_dialog* dialog() { return game.engine().first<daily_gift_dialog>(); }
  void open_dialog() {
    tap_gift();
    // Twenty frames outlast the first fifteen, in which the dialog ignores a close, so
    // close_dialog() works straight after this.
    game.frames(20);
    ASSERT_TRUE(dialog()) << "the dialog did not open";
  }
  gift_box* box(int index) {
    for (gift_box* b : game.engine().every<gift_box>())
      if (b->index == index) return b;
    return nullptr;
  }
  // Taps the place given in the layout table, so it needs no box object; box() gives null when no
  // such box exists.
  void tap_box(int index) { game.tap(gift_boxes[index].x, gift_boxes[index].y); }
  // Needs an open dialog, whose close button it finds through box(). The ten frames let the dialog
  // shrink away.
  void close_dialog() {
    Box close = dialog()->box();
    game.tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    game.frames(10);
  }
  // The player comes back after `days` and opens the stats screen again.
  void come_back_after(double days) {
    // The save carries over while the clock moves on, so the countdown has to be worked out from
    // the time spent away.
    game.relaunch(game.now() + days);
    open();
  }
  Harness game;
};

TEST(DailyGift, ANewSaveRedeemsOnlyTheFirstBoxForTenCoins) {
  Gift g;
  EXPECT_EQ(g.text(), "REDEEM");
  g.open_dialog();
  EXPECT_EQ(g.game.state().daily_gift_open, 1);
  // The later boxes are tried first, while the gift is ready, so their refusal is due to the order
  // of the boxes and not to a countdown.
  for (int other : {1, 2, 3, 4}) g.tap_box(other);
  EXPECT_EQ(g.game.state().coins, 0) << "only the next box opens";
  g.tap_box(0);
  EXPECT_EQ(g.game.state().coins, 10);
  EXPECT_TRUE(g.box(0)->opened);
  EXPECT_EQ(count_of(g.game.sounds(), "play bonus"), 1);
  // Redeeming moves on to day 1 and stores a countdown of 23:59:59, one second short of a full
  // day.
  for (auto [key, value] : {std::pair{"day", 1}, {"hours", 23}, {"minutes", 59}, {"seconds", 59}})
    EXPECT_EQ(g.game.saved("daily", key), value) << key;
  EXPECT_EQ(g.game.saved("sec1", "coins"), 10);
  g.tap_box(0);
  EXPECT_EQ(g.game.state().coins, 10) << "a box pays once";
  g.tap_box(1);
  EXPECT_EQ(g.game.state().coins, 10) << "the next box waits for the countdown";
  // Closed at once after the redemption: nothing is lost, and the countdown
  // does not catch up from some earlier moment.
  g.come_back_after(0);
  EXPECT_EQ(g.game.state().coins, 10);
  EXPECT_EQ(g.game.state().daily_gift_day, 1);
  EXPECT_EQ(g.game.state().daily_hours, 23);
  // The seconds are left out of the check because the countdown already ticks while the stats
  // screen slides in.
  EXPECT_EQ(g.game.state().daily_minutes, 59);
  EXPECT_NE(g.text(), "REDEEM");
}

TEST(DailyGift, TheGiftWaitsForItsCountdownThenIsReadyAgain) {
  Gift g;
  g.open_dialog();
  g.tap_box(0);
  g.game.frames(20);
  g.close_dialog();
  EXPECT_EQ(g.game.state().daily_gift_open, 0);
  EXPECT_FALSE(g.dialog());
  EXPECT_EQ(g.text().substr(0, 5), "23:59");
  g.tap_gift();
  g.game.frames(5);
  EXPECT_FALSE(g.dialog()) << "not ready while the countdown runs";
  // A full day is one second longer than the countdown of 23:59:59, so the next box is ready on
  // return.
  g.come_back_after(one_day);
  EXPECT_EQ(g.text(), "REDEEM") << "the time away counts";
  g.open_dialog();
  EXPECT_TRUE(g.box(0)->opened);
  g.tap_box(1);
  // 10 from the first box and 15 from the second.
  EXPECT_EQ(g.game.state().coins, 25);
}

TEST(DailyGift, TheLastSecondsRunOutWhileTheHubIsShown) {
  // Hours and minutes are absent from this save and count as 0, which leaves nine seconds on the
  // countdown.
  Gift g(save_text({{"daily", "day", 1}, {"daily", "seconds", 9}, {"daily", "time", 20445.5}}));
  EXPECT_EQ(g.text(), "00:00:07") << "leading zeros, two ticks while the panel slid in";
  // Nine seconds are more than the seven still shown, and no relaunch is needed for the gift to
  // become ready.
  g.game.seconds(9);
  EXPECT_EQ(g.text(), "REDEEM");
  g.open_dialog();
  g.tap_box(1);
  EXPECT_EQ(g.game.state().coins, 15);
}

TEST(DailyGift, FiveBoxesOverFiveDaysPayAHundredAndUnlockMotivation) {
  Gift g;
  for (int day = 0; day < 5; ++day) {
    g.open_dialog();
    for (int earlier = 0; earlier < day; ++earlier) EXPECT_TRUE(g.box(earlier)->opened) << day;
    g.tap_box(day);
    g.game.frames(20);
    g.close_dialog();
    // The achievement must wait for the fifth box, so the first four days check that it is still
    // locked.
    if (day < 4) {
      EXPECT_EQ(g.game.saved("achievements", "ach13", 0), 0);
    }
    g.come_back_after(one_day + one_second);
  }
  // The boxes pay 10, 15, 20, 25 and 30.
  EXPECT_EQ(g.game.state().coins, 100);
  // After the fifth box the day wraps from 4 to 0, so the day is the index of the next box to
  // open, never 5.
  EXPECT_EQ(g.game.saved("daily", "day"), 0) << "a new cycle";
  EXPECT_EQ(g.game.saved("achievements", "ach13"), 1);
  EXPECT_EQ(g.game.state().achieves[13], 1) << "loaded at the hub's start";
  g.open_dialog();
  for (int b = 0; b < 5; ++b) EXPECT_FALSE(g.box(b)->opened) << "the next cycle starts closed";
  g.tap_box(0);
  EXPECT_EQ(g.game.state().coins, 110);
}

TEST(DailyGift, OnGiftDayTwoOnlyTheThirdBoxOpens) {
  // Day 2 marks boxes 0 and 1 as opened and box 2 as next; with no countdown in the save the gift
  // is ready at once.
  Gift g(save_text({{"daily", "day", 2}}));
  EXPECT_EQ(g.text(), "REDEEM");
  g.open_dialog();
  EXPECT_TRUE(g.box(0)->opened);
  EXPECT_TRUE(g.box(1)->opened);
  EXPECT_FALSE(g.box(2)->opened);
  for (int b : {0, 1, 3, 4}) g.tap_box(b);
  EXPECT_EQ(g.game.state().coins, 0);
  g.tap_box(2);
  EXPECT_EQ(g.game.state().coins, 20);
  EXPECT_EQ(g.game.saved("daily", "day"), 3);
}

TEST(DailyGift, TheDialogIgnoresACloseInItsFirstFifteenFrames) {
  Gift g;
  g.tap_gift();
  g.game.frames(11);  // open by now, but the 15 frames have not passed
  ASSERT_TRUE(g.dialog());
  // Worked out by hand from the dialog's position: a square of 84 whose centre is 210 right of and
  // 175 above it.
  Box close = {g.dialog()->x + 210 - 42, g.dialog()->y - 175 - 42, g.dialog()->x + 210 + 42, g.dialog()->y - 175 + 42};
  g.game.tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  g.game.frames(2);
  // The early tap is dropped and not kept for later: two frames on, the dialog is still not
  // closing.
  EXPECT_TRUE(g.dialog());
  EXPECT_FALSE(g.dialog()->closing());
  g.game.frames(5);
  // Counted beforehand, as opening panels may have made sounds of their own; the close must add
  // exactly one.
  int closes = count_of(g.game.sounds(), "play menu_close");
  g.game.tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
  EXPECT_TRUE(g.dialog()->closing());
  EXPECT_EQ(g.game.engine().count<gift_box>(), 0) << "the boxes go at once";
  EXPECT_EQ(count_of(g.game.sounds(), "play menu_close"), closes + 1);
  g.game.frames(6);
  EXPECT_FALSE(g.dialog());
  EXPECT_EQ(g.game.state().daily_gift_open, 0);
  EXPECT_EQ(g.game.state().coins, 0) << "closing without a box changes nothing";
}

TEST(DailyGift, TheGiftDoesNotOpenOverAnotherPanel) {
  Gift g;
  g.game.tap(layout::bottom_buttons[2].x - room_width, layout::bottom_buttons[2].y);
  g.game.frames(20);
  ASSERT_TRUE(g.game.engine().exists<achiev_popup>());
  g.tap_gift();
  g.game.frames(5);
  EXPECT_FALSE(g.dialog());
  EXPECT_EQ(g.game.state().daily_gift_open, 0);
}

// The shop and the selector clear `menu_open` at the press that closes them,
// so the gift takes a press while they shrink away; the achievements panel
// clears it only once it has shrunk away.
TEST(DailyGift, TheGiftOpensRightAfterAPanelThatClearedTheFlagAtItsClose) {
  // The achievements row leaves its close position at 0, 0 because the test reads it from the
  // panel itself; the shop's is given as fixed numbers.
  struct Case {
    const char* panel;
    int tile;
    double close_x, close_y;
    bool clears_at_press;
  };
  const Case cases[] = {
      {"shop", 1, 317 + 262, 510 - 320, true},
      {"achievements", 2, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Gift g;
    g.game.tap(layout::bottom_buttons[c.tile].x - room_width, layout::bottom_buttons[c.tile].y);
    g.game.frames(20);
    ASSERT_EQ(g.game.state().menu_open, 1);
    double close_x = c.close_x, close_y = c.close_y;
    if (achiev_popup* panel = g.game.engine().first<achiev_popup>()) {
      Box close = panel->box();
      close_x = (close.left + close.right) / 2;
      close_y = (close.top + close.bottom) / 2;
    }
    g.game.tap(close_x, close_y);
    int blocked = 0;
    // The loop advances only through the taps themselves, which run the game on while the panel
    // shrinks. The limit of 20 keeps a flag that never clears from hanging the test.
    while (blocked < 20 && g.game.state().menu_open != 0) {
      g.tap_gift();
      ASSERT_FALSE(g.dialog()) << "pressed while menu_open is still 1";
      ++blocked;
    }
    // For the shop the flag is already 0 after the closing tap, so no press is blocked; for the
    // achievements panel at least one must be.
    EXPECT_EQ(blocked == 0, c.clears_at_press) << blocked << " presses ignored";
    g.tap_gift();
    EXPECT_TRUE(g.dialog()) << "the first press with menu_open back at 0";
    EXPECT_EQ(g.game.state().daily_gift_open, 1);
  }
}

TEST(DailyGift, TheArrowKeysChangeEveryBoxButNeverBelowNothing) {
  Gift g;
  g.open_dialog();
  g.game.key(Key::up);
  g.game.frames(1);
  EXPECT_EQ(g.box(0)->coins, 20);
  EXPECT_EQ(g.box(4)->coins, 40);
  // Each press takes 10 off and stops at 0: box 0 goes 20, 10, 0, 0 while box 4 goes 40, 30, 20,
  // 10.
  for (int i = 0; i < 3; ++i) {
    g.game.key(Key::down);
    g.game.frames(2);
  }
  EXPECT_EQ(g.box(0)->coins, 0);
  EXPECT_EQ(g.box(4)->coins, 10);
  g.tap_box(0);
  EXPECT_EQ(g.game.state().coins, 0) << "a box never takes coins away";
  EXPECT_TRUE(g.box(0)->opened);
  g.close_dialog();
  g.come_back_after(one_day + one_second);
  g.open_dialog();
  // The keys had brought box 1 from 15 up to 25 and then down to 0; a new dialog starts from 15
  // again.
  EXPECT_EQ(g.box(1)->coins, 15) << "the change is not kept";
}

}  // namespace
}  // namespace quillon::testing
