// The hub's clocks through a whole game: refill, power bar, daily countdown,
// the catch-ups at start and the reward event.
#include <gtest/gtest.h>

#include "core/start_up.h"
#include "harness.h"
#include "hub/main_screen_manager.h"

namespace quillon::testing {
namespace {

// Starts a hub from a save made for each test, runs it at 30 frames a second, and checks both the
// live state and what was written back to the save. This constant is the game's time at the start,
// in days, so a saved date before it stands for time away and one after it for a clock set back.
// The catch-ups have already run when the harness is ready, which is why some tests check the
// state without running a frame. The rest count frames to land just before or just after a tick.
constexpr double start = 20445.5;

// Negative seconds give a date before the start: -120 is two minutes away.
double days_later(double seconds) { return start + seconds / 86400.0; }

// Each entry is a section, a key and a number.
Harness hub_with(std::initializer_list<std::tuple<std::string, std::string, double>> values) {
  HarnessOptions options;
  options.save_text = save_text(values);
  options.first_room = "main";
  options.drawing = false;
  return Harness(options);
}

TEST(Refill, CountsThreeHundredSecondsInTheHubThenFillsAtOnce) {
  Harness game = hub_with({{"sec1", "energy", 0}});
  // The first frame only starts the refill; the seconds are counted from there.
  game.frames(1);
  EXPECT_EQ(game.saved("energy", "filling"), 1);
  game.frames(30);
  EXPECT_EQ(game.state().energy_seconds, 1);
  EXPECT_EQ(game.saved("energy", "seconds"), 1);
  EXPECT_EQ(game.state().energy, 0);

  // One second is already counted, so 299 more bring it to the 300 that fill the energy.
  game.frames(299 * 30);
  EXPECT_EQ(game.state().energy, 6);
  EXPECT_EQ(game.saved("sec1", "energy"), 6);
  for (const char* key : {"filling", "seconds", "date"}) EXPECT_EQ(game.saved("energy", key), 0) << key;
  game.frames(90);
  EXPECT_EQ(game.state().energy, 6) << "no refill runs while energy is above 0";
  EXPECT_EQ(game.state().energy_filling, 0);
}

TEST(Refill, CatchUpAddsTheTimeAwayBelowThreeMinutes) {
  Harness game = hub_with({{"sec1", "energy", 0},
                           {"energy", "filling", 1},
                           {"energy", "seconds", 100},
                           {"energy", "date", days_later(-120)}});
  // 100 seconds counted plus 120 away make 220, which leaves 80 to go.
  EXPECT_DOUBLE_EQ(game.state().energy_seconds, 220);
  EXPECT_EQ(game.state().energy, 0);
  // After 79 of them the count is 299, one short of full.
  game.frames(79 * 30);
  EXPECT_EQ(game.state().energy, 0);
  game.frames(30);
  EXPECT_EQ(game.state().energy, 6) << "full 80 seconds after the start";
}

// Exactly 180 seconds already counts as three minutes. With 10 seconds counted, that would come to
// only 190 of the 300, so the fill here comes from the length of the absence and not from the
// count.
TEST(Refill, CatchUpFillsAtOnceAfterThreeMinutesAwayOrWithoutADate) {
  struct Case {
    const char* name;
    double date;
  } cases[] = {{"three minutes away", days_later(-180)}, {"a day away", days_later(-86400)}, {"never counted", 0}};
  for (const Case& c : cases) {
    Harness game = hub_with(
        {{"sec1", "energy", 0}, {"energy", "filling", 1}, {"energy", "seconds", 10}, {"energy", "date", c.date}});
    EXPECT_EQ(game.state().energy, 6) << c.name;
    EXPECT_EQ(game.saved("sec1", "energy"), 6) << c.name;
    EXPECT_EQ(game.saved("energy", "filling"), 0) << c.name;
    EXPECT_EQ(game.saved("energy", "date"), 0) << c.name;
  }
}

// The saved date is an hour ahead, and the count must stay at 100 rather than lose 3600.
TEST(Refill, ClockSetBackCountsAsNoTimeAway) {
  Harness game = hub_with({{"sec1", "energy", 0},
                           {"energy", "filling", 1},
                           {"energy", "seconds", 100},
                           {"energy", "date", days_later(3600)}});
  EXPECT_EQ(game.state().energy_seconds, 100);
  EXPECT_EQ(game.state().energy, 0);
}

TEST(Refill, EnergyDrinkEndsTheRefillAtTheNextTick) {
  Harness game = hub_with({{"sec1", "energy", 0}});
  game.frames(31 * 5);
  ASSERT_EQ(game.state().energy_filling, 1);
  // Only the live state is set here, yet the saved energy must read 6 after the next tick.
  game.state().energy = 6;  // what the shop's energy drink does
  game.frames(30);
  EXPECT_EQ(game.state().energy_filling, 0);
  EXPECT_EQ(game.state().energy_seconds, 0);
  EXPECT_EQ(game.saved("sec1", "energy"), 6);
}

TEST(PowerBar, PausesTheRefillAndItsEndResetsTheJuiceCount) {
  Harness game = hub_with({{"sec1", "energy", 0},
                           {"energy", "filling", 1},
                           {"energy", "seconds", 40},
                           {"energy", "date", days_later(-1)},
                           {"powerbar", "use", 1},
                           {"powerbar", "time", 180},
                           {"items", "powerbar", 1},
                           {"juice", "games", 3}});
  // The catch-up still adds the one second away to the 40 counted, even with a power bar in use.
  EXPECT_EQ(game.state().energy_seconds, 41);
  // 179 of the bar's 180 seconds, so it is checked one second before its end.
  game.frames(179 * 30);
  EXPECT_EQ(game.state().power_bar_timer, 1);
  EXPECT_EQ(game.state().energy_seconds, 41) << "the refill pauses with its count kept";
  EXPECT_EQ(game.saved("juice", "games"), 3);
  game.frames(30);
  EXPECT_EQ(game.state().power_bar_use, 0);
  for (auto [section, key] :
       {std::pair{"powerbar", "use"}, {"powerbar", "time"}, {"items", "powerbar"}, {"juice", "games"}})
    EXPECT_EQ(game.saved(section, key), 0) << section << " " << key;
  // One second and one frame, enough for the refill to start again and count from 41 to 42.
  game.frames(31);
  EXPECT_EQ(game.state().energy_seconds, 42) << "the refill runs on from its count";
}

TEST(PowerBar, LeavesTheJuiceCountOnceItsAchievementIsUnlocked) {
  Harness game =
      hub_with({{"powerbar", "use", 1}, {"powerbar", "time", 2}, {"juice", "games", 4}, {"achievements", "ach12", 1}});
  // The bar has 2 seconds left, which is 60 frames.
  game.frames(60);
  EXPECT_EQ(game.state().power_bar_use, 0);
  EXPECT_EQ(game.saved("juice", "games"), 4);
}

// The time left in the daily countdown, in doubles like the other saved numbers.
struct Countdown {
  double hours, minutes, seconds;
};

// The second is taken off first, and a count that reaches 0 with minutes left borrows at once.
// From 0:01:01 the seconds drop to 0, then the minute is taken and they become 59, so 0:01:00 is
// never shown. From 0:00:01 there is nothing to borrow, and it ends at zero.
TEST(DailyCountdown, StepsBorrowAfterTheDecrement) {
  struct Case {
    Countdown before, after;
  } cases[] = {
      {{0, 1, 1}, {0, 0, 59}},  {{0, 0, 1}, {0, 0, 0}},       {{0, 2, 0}, {0, 1, 59}},
      {{1, 0, 0}, {0, 59, 59}}, {{23, 59, 59}, {23, 59, 58}}, {{0, 1, 0}, {0, 0, 59}},
  };
  for (const Case& c : cases) {
    Harness game = hub_with({{"daily", "day", 0},
                             {"daily", "time", start},
                             {"daily", "hours", c.before.hours},
                             {"daily", "minutes", c.before.minutes},
                             {"daily", "seconds", c.before.seconds}});
    // The saved time equals the start, so no catch-up step is mixed in, and 31 frames give just
    // one tick.
    game.frames(31);
    State& s = game.state();
    EXPECT_EQ(s.daily_hours, c.after.hours);
    EXPECT_EQ(s.daily_minutes, c.after.minutes);
    EXPECT_EQ(s.daily_seconds, c.after.seconds);
    EXPECT_EQ(game.saved("daily", "seconds"), c.after.seconds);
  }
}

TEST(DailyCountdown, TicksStopAtZero) {
  Harness game = hub_with({{"daily", "day", 0}, {"daily", "time", start}, {"daily", "seconds", 2}});
  // About four seconds for a count of 2, so the ticks after zero would show if they went on.
  game.frames(31 * 4);
  EXPECT_EQ(game.state().daily_seconds, 0);
  // An alarm below 0 is not running.
  EXPECT_LT(game.object<main_screen_manager>().alarm[main_screen_manager::daily_timer], 0);
}

// Because of the borrow, each minute takes 59 steps, not 60. From 0:02:00, 59 steps reach 0:01:01,
// the 60th gives 0:00:59 and the 61st 0:00:58. A full countdown from 23:59:59 is therefore 1440 *
// 59 = 84960 steps, and 84958.5 seconds round up to 84959, which leaves one.
TEST(DailyCountdown, CatchUpStepsOncePerSecondAwayAndStopsAtZero) {
  struct Case {
    double away;
    Countdown before, after;
  } cases[] = {
      {61, {0, 2, 0}, {0, 0, 58}},         // 0:02:00 -> 59 steps to 0:01:00... then two more
      {2.5, {0, 0, 10}, {0, 0, 7}},        // a fraction counts as one more step
      {3600, {0, 0, 30}, {0, 0, 0}},       // stops at zero
      {84960, {23, 59, 59}, {0, 0, 0}},    // a full countdown
      {84958.5, {23, 59, 59}, {0, 0, 1}},  // 84,959 steps
      {-500, {5, 0, 0}, {5, 0, 0}},        // clock set back: nothing
  };
  for (const Case& c : cases) {
    Harness game = hub_with({{"daily", "day", 1},
                             {"daily", "time", days_later(-c.away)},
                             {"daily", "hours", c.before.hours},
                             {"daily", "minutes", c.before.minutes},
                             {"daily", "seconds", c.before.seconds}});
    // No frame has run, so this is the work of the catch-up alone.
    State& s = game.state();
    EXPECT_EQ(s.daily_hours, c.after.hours) << c.away;
    EXPECT_EQ(s.daily_minutes, c.after.minutes) << c.away;
    EXPECT_EQ(s.daily_seconds, c.after.seconds) << c.away;
  }
}

TEST(RewardVideo, PaysOnlyEventOneHundredAndOne) {
  Harness game = hub_with({{"sec1", "coins", 10}});
  game.engine().post_async({"social", {{"id", "101"}, {"currname", "coins"}, {"curramount", "25"}}});
  game.frames(1);
  EXPECT_EQ(game.state().coins, 35);
  EXPECT_EQ(game.saved("sec1", "coins"), 35);
  // The same currency and amount as before; only the id differs, so the id alone decides that
  // nothing is paid.
  game.engine().post_async({"social", {{"id", "7"}, {"currname", "coins"}, {"curramount", "25"}}});
  game.frames(1);
  EXPECT_EQ(game.state().coins, 35);
  // The whole log is compared: both events are noted as received, and each then gets its own
  // outcome line.
  std::vector<std::string> expected{"Async social event received", "awarded 25 coins", "Async social event received",
                                    "Non-101 social async action returned. Nothing awarded."};
  EXPECT_EQ(game.log(), expected);
}

TEST(RewardVideo, TheLocalStandInDeliversTheSettingsAmount) {
  // Built by hand because hub_with takes only save values, and this test needs a setting.
  HarnessOptions options;
  options.first_room = "main";
  options.settings.reward_amount = 40;
  Harness game(options);
  game.engine().video().show("zone");
  // 30 seconds at 30 frames each.
  game.frames(900);
  EXPECT_EQ(game.state().coins, 40) << "after the 30 seconds of the video";
}

TEST(AchievementPacing, ChecksFortyFiveFramesAfterTheStartThenEverySixty) {
  Harness game = hub_with({});
  auto* manager = game.engine().first<main_screen_manager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->alarm[main_screen_manager::achievement_timer], 45);
  game.frames(45);
  // The alarm has gone off and been set again within the 45th frame, so it reads a full 60.
  EXPECT_EQ(manager->alarm[main_screen_manager::achievement_timer], 60);
  game.frames(60);
  EXPECT_EQ(manager->alarm[main_screen_manager::achievement_timer], 60);
}

}  // namespace
}  // namespace quillon::testing
