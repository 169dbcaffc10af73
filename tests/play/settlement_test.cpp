// The settlement of a play on its own: records, grades, coins, items, weight
// and the two streak counters, all within one opening of the save file. The
// timed mini-games have no game objects yet, so their plays are measures here.
#include "play/settlement.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Each test hands the measures of a finished play to settle_play, together with a State and a save
// store kept in memory. The results come out in three places that can differ: the returned
// Settlement is what the screen shows, the State is what the game goes on with, and the save holds
// what lasts. A Fixture keeps its State and save between calls, so streaks and records build up
// over several plays, and cases that must not affect each other take a new one.
constexpr int jump_rope = 0, barbell = 1, balance = 2, punching_bag = 3, stepper = 4;

struct Fixture {
  State state;
  // Must stay declared before save: make_backend sets this pointer while save is being built, and
  // a later declaration would put it back to null. It does not own the backend.
  MemorySaveBackend* disk = nullptr;
  SaveStore save{make_backend()};

  // The store takes ownership of the backend, so disk is valid only as long as save lives.
  std::unique_ptr<SaveBackend> make_backend() {
    auto backend = std::make_unique<MemorySaveBackend>();
    disk = backend.get();
    return backend;
  }
  // A score play has its main object and no clock. A timed play has a clock, and only the barbell
  // also has a main object, the one that counts its lifts.
  Settlement score(int minigame, int reps) { return settle_play(state, save, minigame, {true, reps, false, {}}); }
  Settlement timed(int minigame, int seconds, int fraction, int reps = 0) {
    return settle_play(state, save, minigame, {minigame == barbell, reps, true, {seconds, fraction}});
  }
  // A result of -999 means the key was never written, which is how the tests tell an untouched
  // record from a stored 0.
  double stored(const char* section, const std::string& key) { return save.read(section, key, -999); }
  // Adds up all the grades, so it tells whether a play was counted but not under which grade.
  int grade_count_of(int minigame) {
    int total = 0;
    for (int g = 0; g < grade_count; ++g) total += static_cast<int>(state.grade_counters[minigame][g]);
    return total;
  }
};

TEST(Settlement, RunsInsideOneOpeningOfTheFile) {
  Fixture f;
  f.score(jump_rope, 20);
  EXPECT_EQ(f.save.stores(), 1);
  EXPECT_FALSE(f.save.is_open());
}

// The lift count must match exactly, so one too many fails like one too few: 22 without pro gear,
// 20 with it. The 22 that completes the plain barbell is an F with the gear on.
TEST(Settlement, BarbellIsCompleteOnlyAtItsExactLiftCount) {
  struct Case {
    bool pro_gear;
    int lifts;
    bool complete;
  } cases[] = {{false, 21, false}, {false, 22, true}, {false, 23, false}, {true, 20, true}, {true, 22, false}};
  for (const Case& c : cases) {
    Fixture f;
    f.state.pro_gear_use = c.pro_gear;
    Settlement play = f.timed(barbell, 7, 0, c.lifts);
    EXPECT_EQ(play.barbell_reps, c.pro_gear ? 20 : 22);
    EXPECT_EQ(play.grade, c.complete ? grade_a : grade_f) << c.lifts;
    if (!c.complete) {
      EXPECT_EQ(play.max_result, 0);
    }
    EXPECT_EQ(f.grade_count_of(barbell), c.complete ? 1 : 0) << "no counter for an incomplete lift";
    EXPECT_EQ(f.stored("best_time_seconds", "0"), c.complete ? 7 : -999) << "no record either";
    EXPECT_EQ(play.current_seconds, 7) << "the play's own time shows even when graded F";
    EXPECT_EQ(f.state.pro_gear_use, 0) << "pro gear lasts one play";
  }
}

// Punching bag is game 3, so its time is stored under key "2". The fraction decides when the
// seconds are equal: after 9 and 20, a play of 9 and 21 changes nothing and 9 and 19 is the new
// best.
TEST(Settlement, TimeRecordsAreKeyedOneBelowTheMinigameAndShownAtOnce) {
  Fixture f;
  Settlement first = f.timed(punching_bag, 9, 20);
  EXPECT_EQ(first.best_seconds, 9) << "an empty record is beaten by any time";
  EXPECT_EQ(first.best_milliseconds, 20);
  EXPECT_EQ(f.stored("best_time_seconds", "2"), 9);
  EXPECT_EQ(f.stored("best_time_milliseconds", "2"), 20);
  EXPECT_EQ(f.state.bag_best_seconds, 9);
  Settlement slower = f.timed(punching_bag, 9, 21);
  EXPECT_EQ(slower.best_milliseconds, 20);
  Settlement faster = f.timed(punching_bag, 9, 19);
  EXPECT_EQ(faster.best_milliseconds, 19);
  EXPECT_EQ(f.stored("best_time_milliseconds", "2"), 19);
}

TEST(Settlement, BalanceRecordIsTheLongerTimeAndATieIsNoRecord) {
  Fixture f;
  f.timed(balance, 12, 5);
  EXPECT_EQ(f.stored("best_time_seconds", "1"), 12);
  EXPECT_EQ(f.state.balance_best_milliseconds, 5);
  f.save.write("best_time_milliseconds", "1", 5);
  // Set apart from the saved 5 on purpose: if a tie counted as a record, settling it would put 5
  // back here.
  f.state.balance_best_milliseconds = 0;
  Settlement tie = f.timed(balance, 12, 5);
  EXPECT_EQ(f.state.balance_best_milliseconds, 0) << "an equal time changes nothing";
  EXPECT_EQ(tie.best_seconds, 12);
  // Seconds weigh before the fraction, so 11 and 30 loses to 12 and 5, while 12 and 6 below wins.
  Settlement shorter = f.timed(balance, 11, 30);
  EXPECT_EQ(shorter.best_seconds, 12);
  EXPECT_EQ(f.timed(balance, 12, 6).best_milliseconds, 6);
}

// Unlike the time records, the returned best is the one from before this play: 12 on the screen
// while 20 goes to the save.
TEST(Settlement, ScoreRecordIsSavedButTheScreenShowsTheOldOne) {
  Fixture f;
  f.save.write("best", "0", 12);
  Settlement play = f.score(jump_rope, 20);
  EXPECT_EQ(play.best_score, 12);
  EXPECT_EQ(play.current_score, 20);
  EXPECT_EQ(f.stored("best", "0"), 20);
  f.score(jump_rope, 15);
  EXPECT_EQ(f.stored("best", "0"), 20) << "a lower score keeps the record";
}

TEST(Settlement, CoinsByGradeWithAndWithoutTheHeadband) {
  // The index is the grade number, and each entry is a jump rope count that earns that grade.
  const int reps_for_grade[5] = {0, 6, 13, 18, 35};
  // F, C, B, A, S; and with the headband in use.
  const int coins[2][5] = {{0, 5, 10, 15, 20}, {5, 10, 15, 20, 30}};
  for (int headband = 0; headband <= 1; ++headband)
    for (int grade = 0; grade < grade_count; ++grade) {
      Fixture f;
      f.state.coins = 100;
      f.state.head_band_use = headband;
      // One headband is owned and in use, so settling takes the count from 1 to 0. With none in
      // use, neither headband key is written.
      f.state.head_band = headband;
      Settlement play = f.score(jump_rope, reps_for_grade[grade]);
      int expected = coins[headband][grade];
      EXPECT_EQ(play.grade, grade);
      EXPECT_EQ(play.max_added_coins, expected);
      EXPECT_EQ(f.stored("sec1", "coins"), 100 + expected) << "written also when nothing is paid";
      EXPECT_EQ(f.state.head_band_use, 0);
      EXPECT_EQ(f.stored("items", "headband"), headband ? 0 : -999);
      EXPECT_EQ(f.stored("using", "headband"), headband ? 0 : -999);
    }
}

TEST(Settlement, WithoutItsMainObjectAPlayIsAnUngradedFThatStillPaysAndWeighs) {
  Fixture f;
  f.state.head_band_use = 1;
  // Empty measures mean no main object and no clock. The headband still pays its 5 coins for an F,
  // and the weight step still stores the grade, under the game's own number 4 and not one below.
  Settlement play = settle_play(f.state, f.save, stepper, {});
  EXPECT_EQ(play.grade, grade_f);
  EXPECT_EQ(play.max_result, 0);
  EXPECT_EQ(play.current_score, 0);
  EXPECT_EQ(f.grade_count_of(stepper), 0);
  EXPECT_EQ(f.stored("best", "4"), -999);
  EXPECT_EQ(play.max_added_coins, 5);
  EXPECT_EQ(f.stored("global_char0", "4"), 0) << "the weight step ran with F";
  // The same for a timed game, where it is the clock that is missing.
  Settlement no_clock = settle_play(f.state, f.save, balance, {});
  EXPECT_EQ(no_clock.grade, grade_f);
  EXPECT_EQ(f.grade_count_of(balance), 0);
}

// The loss depends on both grade and character: an S takes 32, 40 or 42, a C takes 2 from
// character 0, and an F takes nothing. The saved weight must agree with the State.
TEST(Settlement, WeightStepOfTheChosenCharacter) {
  struct Case {
    int character;
    int reps;
    double lost;
  } cases[] = {{0, 35, -32}, {1, 35, -40}, {2, 35, -42}, {0, 6, -2}, {1, 0, 0}};
  for (const Case& c : cases) {
    Fixture f;
    f.state.chosen_char = c.character;
    Settlement play = f.score(jump_rope, c.reps);
    EXPECT_EQ(play.weight_lost, c.lost) << c.character << " " << c.reps;
    EXPECT_EQ(f.stored(("global_char" + std::to_string(c.character)).c_str(), "0"), play.grade);
    EXPECT_EQ(f.stored("weight", std::to_string(c.character)), f.state.weight_of(c.character));
  }
}

// A and S both lengthen the row and any lower grade sets it back to 0. With 18, 35, 13, 20 it runs
// 1, 2, 0, 1, so three good plays with a B between them unlock nothing.
TEST(Settlement, ThreeAcePlaysInARowUnlockAchievementEleven) {
  struct Case {
    std::vector<int> reps;
    bool unlocked;
    double row;
  } cases[] = {{{18, 35, 20}, true, 3}, {{18, 35, 13, 20}, false, 1}, {{35, 35, 0}, false, 0}, {{20, 20}, false, 2}};
  for (const Case& c : cases) {
    Fixture f;
    for (int reps : c.reps) f.score(jump_rope, reps);
    EXPECT_EQ(f.stored("achievements", "ach11") == 1, c.unlocked);
    EXPECT_EQ(f.state.ace_row, c.row);
    if (!c.unlocked) {
      EXPECT_EQ(f.stored("ace", "row"), c.row);
      EXPECT_EQ(f.stored("ace", "grade"), 0);
    }
  }
  Fixture unlocked;
  // Once the achievement is held, even an S leaves the row alone, in the State and in the save.
  unlocked.state.achieves[11] = 1;
  unlocked.score(jump_rope, 35);
  EXPECT_EQ(unlocked.state.ace_row, 0) << "an unlocked achievement counts no more";
  EXPECT_EQ(unlocked.stored("ace", "row"), -999);
}

// Plays of 0 reps count too, since only the power bar matters here. It is switched on once and
// stays on for all six plays, unlike pro gear and the headband, which settling clears. The fifth
// play leaves the achievement unwritten and the sixth stores it.
TEST(Settlement, SixPowerBarPlaysUnlockAchievementTwelve) {
  Fixture f;
  f.state.power_bar_use = 1;
  for (int play = 1; play <= 5; ++play) {
    f.score(jump_rope, 0);
    EXPECT_EQ(f.stored("juice", "games"), play);
  }
  EXPECT_EQ(f.stored("achievements", "ach12"), -999);
  f.score(jump_rope, 0);
  EXPECT_EQ(f.stored("achievements", "ach12"), 1);
  // Without the bar the counter stays at 0 and its key is not written at all.
  Fixture no_bar;
  no_bar.score(jump_rope, 0);
  EXPECT_EQ(no_bar.state.juice_games, 0);
  EXPECT_EQ(no_bar.stored("juice", "games"), -999);
}

}  // namespace
}  // namespace quillon
