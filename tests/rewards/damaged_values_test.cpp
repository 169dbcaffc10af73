// A damaged or hand-edited save never locks a feature for good: each absurd value
// reads as the nearest value the game itself can write, is stored so at the next
// store, and the feature it held works again.
#include <gtest/gtest.h>

#include "../hub/hub_support.h"
#include "rewards/daily_gift.h"

namespace quillon::testing {
namespace {

// Launches the game from save text holding absurd values, checks what they read as, then uses the
// damaged feature and checks what gets stored. Start does the launch and its redeem plays the
// daily gift by taps. The tests look at the state in memory and at the stored values separately,
// because one can be right while the other is not. Saves with a running count also store this
// constant as their time, so that no time away is added to the count under test.
constexpr const char* now_text = "20445.5";  // the harness's clock at the start

// One launch from the given save text, left on the first character's stats screen, where redeem
// expects to find the gift.
struct Start {
  explicit Start(const std::string& save) : game(hub_options(save)) {
    game.frames(2);
    open_stats(game, 0);
  }
  // Opens the gift dialog and presses the box that opens next.
  void redeem() {
    daily_gift* gift = game.engine().first<daily_gift>();
    // A failed ASSERT returns from redeem only, so the calling test goes on and its own checks
    // fail as well.
    ASSERT_NE(gift, nullptr);
    game.tap(gift->x, gift->height);
    game.frames(20);
    ASSERT_TRUE(game.engine().exists<daily_gift_dialog>()) << "the dialog did not open";
    // The box of the gift day opens next; before the first gift, the first box.
    double day = game.state().daily_gift_day;
    // The day becomes an array index below, so it must be whole and in range first. A nan fails
    // here too, because its comparisons are false.
    ASSERT_TRUE(day >= -1 && day <= 4 && day == static_cast<int>(day)) << day;
    int next = day == -1 ? 0 : static_cast<int>(day);
    game.tap(gift_boxes[next].x, gift_boxes[next].y);
  }
  Harness game;
};

TEST(DamagedValues, AGiftDayOfAnyValueLeavesTheGiftRedeemable) {
  struct Case {
    const char* day;
    double reads_as;
  } cases[] = {{"7", 4},    {"2.5", 2},  {"1e18", 4}, {"0.5", 0},    {"-3", -1},
               {"nan", -1}, {"inf", -1}, {"-0", 0},   {"1e999", -1}, {"-1e308", -1}};
  // Finite days are cut to a whole number and held between -1 and 4, so 2.5 reads as 2 and 1e18 as
  // 4. Those that are not finite, 1e999 included, read as -1, the day before the first gift.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    Start start(std::string("[daily]\nday=") + c.day + "\n");
    EXPECT_EQ(start.game.state().daily_gift_day, c.reads_as);
    start.redeem();
    EXPECT_GT(start.game.state().coins, 0) << "the gift paid";
    // The day wraps after the last box, so 4 stores 0. Both -1 and 0 open the first box and store
    // 1, which is why -1 can't simply be raised by one.
    double next = c.reads_as == 4 ? 0 : c.reads_as == -1 ? 1 : c.reads_as + 1;
    EXPECT_EQ(start.game.saved("daily", "day"), next);
    EXPECT_EQ(start.game.saved("daily", "hours"), 23);
  }
}

TEST(DamagedValues, ACountdownOfAnyLengthIsAtMostADayAndCountsDown) {
  struct Case {
    const char* hours;
    const char* minutes;
    const char* seconds;
    double hours_read, minutes_read, seconds_read;
  } cases[] = {{"1000000", "59", "59", 23, 59, 59},
               {"1e300", "1e300", "1e300", 23, 59, 59},
               {"5", "-1e308", "30.5", 5, 0, 30},
               {"-2", "-0", "0.5", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    Start start(std::string("[daily]\nday=1\ntime=") + now_text + "\nhours=" + c.hours + "\nminutes=" + c.minutes +
                "\nseconds=" + c.seconds + "\n");
    // A reference, so the sums left and later below read the same fields at two different moments.
    const State& s = start.game.state();
    EXPECT_EQ(s.daily_hours, c.hours_read);
    EXPECT_EQ(s.daily_minutes, c.minutes_read);
    // The first tick has passed while the stats screen opened.
    start.game.seconds(2);
    EXPECT_LE(start.game.saved("daily", "hours"), 23);
    EXPECT_LE(start.game.saved("daily", "minutes"), 59);
    EXPECT_LE(start.game.saved("daily", "seconds"), 59);
    double left = s.daily_hours * 3600 + s.daily_minutes * 60 + s.daily_seconds;
    start.game.seconds(3);
    double later = s.daily_hours * 3600 + s.daily_minutes * 60 + s.daily_seconds;
    // The sum only tells a zero countdown from a running one. The row of -2, -0 and 0.5 reads as
    // 0:00:00, so it must stay at zero and let the gift be redeemed.
    if (c.hours_read + c.minutes_read + c.seconds_read > 0) {
      EXPECT_LT(later, left) << "the countdown runs";
    } else {
      EXPECT_EQ(later, 0);
      start.redeem();
      EXPECT_GT(s.coins, 0) << "a countdown read as 0:00:00 leaves the gift ready";
    }
  }
}

TEST(DamagedValues, CoinsOfAnyValueChangeAgain) {
  // The finite 1e300 reads as 2 to the 53rd, up to which a double holds each whole number exactly.
  // 1e999 overflows to infinity and reads as 0, as nan does.
  struct Case {
    const char* coins;
    double reads_as;
  } cases[] = {{"-1e308", 0}, {"-5", 0}, {"2.5", 2}, {"nan", 0}, {"1e999", 0}, {"1e300", 9007199254740992}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Start start(std::string("[sec1]\ncoins=") + c.coins + "\n");
    EXPECT_EQ(start.game.state().coins, c.reads_as);
    // Only the 1e300 row goes to the other branch, which checks the stored cap without a gift. The
    // rest must gain exactly ten, so 2.5 reads as 2 and ends at 12.
    if (c.reads_as < 1e15) {
      start.redeem();
      EXPECT_EQ(start.game.state().coins, c.reads_as + 10) << "the first gift's ten coins";
      EXPECT_EQ(start.game.saved("sec1", "coins"), c.reads_as + 10);
    } else {
      EXPECT_EQ(start.game.saved("sec1", "coins"), c.reads_as) << "stored in range at the start's store";
    }
  }
}

TEST(DamagedValues, ARefillOfAnyCountEnds) {
  // The seconds count upwards: from 0 the refill may take 301 seconds, from 299.5 only 2.
  // Fractions and huge counts are kept as read, and 1e308 must still end the refill although
  // adding one to it changes nothing in a double.
  struct Case {
    const char* energy;
    const char* seconds;
    double seconds_read;
    int seconds_to_full;  // at most, in the hub
  } cases[] = {{"0", "-1e308", 0, 301}, {"0", "1e308", 1e308, 2},   {"-1e308", "-5", 0, 301},
               {"0", "nan", 0, 301},    {"0.5", "299.5", 299.5, 2}, {"7", "0", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.energy) + " " + c.seconds);
    HarnessOptions options = hub_options(std::string("[sec1]\nenergy=") + c.energy +
                                         "\n[energy]\nfilling=1\nseconds=" + c.seconds + "\ndate=" + now_text + "\n");
    // Built without Start, whose frames would move the count before the next line compares it.
    Harness game(options);
    EXPECT_EQ(game.state().energy_seconds, c.seconds_read);
    EXPECT_GE(game.saved("energy", "seconds"), 0);
    game.seconds(c.seconds_to_full);
    // Full is exactly 6 from either side: the row that starts at 7 comes down to it.
    EXPECT_EQ(game.state().energy, 6);
    EXPECT_EQ(game.state().energy_filling, 0);
    EXPECT_EQ(game.saved("energy", "seconds"), 0);
    EXPECT_EQ(game.saved("sec1", "energy"), 6);
  }
}

// Whatever the counts and flags hold, the hub starts, and what it stores is in range.
TEST(DamagedValues, HugeCountsAndFlagsAreStoredInRange) {
  Start start(
      "[f-grade]\n0=1e300\n[bought_items]\n2=1e300\n[minigame_size]\n0=-4\n[items]\nheadband=1e300\n"
      "[powerbar]\nuse=0.5\ntime=1e9\n[state]\nchar1=2.5\n[weight]\n0=-1e308\n[global_char0]\n0=99\n"
      "[achievements]\nach3=7\n[options]\nsfx=0.5\nbgm=-3\n");
  Harness& game = start.game;
  game.seconds(2);
  // Values below a range rise to its lowest, such as -4 to 1 for the minigame size, and values
  // above drop to its highest, such as 99 to 4. Fractions are cut, so 2.5 is stored as 2 and 0.5
  // as 0.
  struct Stored {
    const char* section;
    const char* key;
    double value;
  } stored[] = {{"f-grade", "0", 9007199254740992},
                {"minigame_size", "0", 1},
                {"items", "headband", 1},
                {"state", "char1", 2},
                {"weight", "0", 110},
                {"global_char0", "0", 4},
                {"achievements", "ach3", 1},
                {"options", "sfx", 0},
                {"options", "bgm", 0}};
  for (const Stored& s : stored) EXPECT_EQ(game.saved(s.section, s.key), s.value) << s.section << " " << s.key;
  EXPECT_LE(game.saved("powerbar", "time"), 180);
  EXPECT_EQ(game.room(), "main");
}

TEST(DamagedValues, ALineThatIsNoNumberIsKeptAsItStandsAndNeverRead) {
  Start start("[sec1]\ncoins=Bob\nname=Bob\n\n[mine]\nnote=hello world\n");
  Harness& game = start.game;
  EXPECT_EQ(game.state().coins, 0);
  start.redeem();
  EXPECT_EQ(game.state().coins, 10);
  // The raw text is compared because parsed values would not show whether unreadable lines and
  // their order survive. The gift replaces the coins line in place, ahead of the untouched name
  // line.
  std::string text = game.save_file_text();
  EXPECT_NE(text.find("[sec1]\ncoins=10\nname=Bob\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[mine]\nnote=hello world\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace quillon::testing
