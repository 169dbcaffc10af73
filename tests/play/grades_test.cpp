// The games' grade tables at their band edges, and the one counter each grading moves.
#include "play/grades.h"

#include <gtest/gtest.h>

#include "minigames/balance/balance.h"
#include "minigames/barbell/barbell.h"
#include "minigames/dumbbell/dumbbell.h"
#include "minigames/jump_rope/jump_rope.h"
#include "minigames/punching_bag/punching_bag.h"
#include "minigames/stepper/stepper.h"

namespace quillon {
namespace {

// One row of a score table: the score handed to a grade function, the grade it must give and the
// fill, from 0 to 1, expected in max_result.
struct ScoreCase {
  int score;
  int grade;
  double fill;
};

// The fraction counts ticks from 0 to 30, not hundredths, so 7:30 is the last time before 8:00.
// The fills still read it as two decimals, 5:30 as 5.30.
struct TimeCase {
  int seconds, fraction;
  int grade;
  double fill;
};

// Fills start at 0, so -1 can't clash with a real one, and the exact comparison in expect() is
// reliable because the rows use this same constant.
constexpr double any_fill = -1;  // the band is what the case is about

// The rows share one call site, so the label is what tells which row failed. The grade must match
// exactly; the fill may differ by 0.0005 because the tables hold rounded numbers.
void expect(const Graded& graded, int grade, double fill, const std::string& what) {
  EXPECT_EQ(graded.grade, grade) << what;
  if (fill != any_fill) {
    EXPECT_NEAR(graded.max_result, fill, 0.0005) << what;
  }
}

TEST(GradeTables, JumpRope) {
  // Rows come in pairs on both sides of an edge, such as 12 and 13. The fills fit the band's floor
  // plus 0.2 times score over the band's last score: 13 gives 0.41 + 0.2 * 13 / 17 = 0.563. A band
  // therefore doesn't begin at its floor, and the fill jumps at each edge.
  const ScoreCase cases[] = {{0, grade_f, 0},       {5, grade_f, 0.21},    {6, grade_c, 0.31},   {12, grade_c, 0.41},
                             {13, grade_b, 0.563},  {17, grade_b, 0.61},   {18, grade_a, 0.716}, {34, grade_a, 0.81},
                             {35, grade_s, 0.9578}, {42, grade_s, 0.9873}, {43, grade_s, 0.99},  {200, grade_s, 0.99}};
  for (const ScoreCase& c : cases) expect(jump_rope_grade(c.score), c.grade, c.fill, std::to_string(c.score));
}

TEST(GradeTables, Stepper) {
  const ScoreCase cases[] = {{79, grade_f, 0.1843}, {80, grade_c, 0.3733},  {98, grade_c, 0.41},
                             {99, grade_b, 0.59},   {110, grade_b, 0.61},   {111, grade_a, 0.7631},
                             {145, grade_a, 0.81},  {146, grade_s, 0.9487}, {200, grade_s, 0.99}};
  for (const ScoreCase& c : cases) expect(stepper_grade(c.score), c.grade, c.fill, std::to_string(c.score));
}

TEST(GradeTables, Dumbbell) {
  // Here the divisor is the first score of the next band, so a band stops short of the next floor:
  // 16 gives 0.21 + 0.2 * 16 / 17 = 0.3982, not 0.41.
  const ScoreCase cases[] = {{9, grade_f, 0.189},   {10, grade_c, 0.3276}, {16, grade_c, 0.3982}, {17, grade_b, 0.546},
                             {24, grade_b, 0.602},  {25, grade_a, 0.7529}, {34, grade_a, 0.8043}, {35, grade_s, 0.8931},
                             {75, grade_s, 0.9881}, {76, grade_s, 0.99}};
  for (const ScoreCase& c : cases) expect(dumbbell_swipe_grade(c.score), c.grade, c.fill, std::to_string(c.score));
}

TEST(GradeTables, BarbellShorterIsBetterAndSevenThirtyMeetsEight) {
  // Within A to F the fill shrinks as the time grows. In F it is 0.21 times 10.11 over the time,
  // so 30 seconds gives 0.07077.
  const TimeCase cases[] = {{5, 30, grade_s, 0.99811}, {5, 0, grade_s, 0.998},    {6, 0, grade_a, 0.80},
                            {7, 30, grade_a, 0.7662},  {8, 0, grade_b, 0.60},     {9, 15, grade_b, 0.5761},
                            {9, 16, grade_c, 0.40},    {10, 10, grade_c, 0.3823}, {10, 11, grade_f, 0.21},
                            {30, 0, grade_f, 0.07077}};
  for (const TimeCase& c : cases)
    expect(barbell_grade({c.seconds, c.fraction}), c.grade, c.fill,
           std::to_string(c.seconds) + "." + std::to_string(c.fraction));
}

TEST(GradeTables, BalanceLongerIsBetter) {
  const TimeCase cases[] = {{5, 0, grade_f, 0.21},  {5, 1, grade_c, any_fill}, {5, 30, grade_c, any_fill},
                            {6, 0, grade_b, 0.524}, {10, 0, grade_b, 0.60},    {10, 1, grade_a, any_fill},
                            {30, 0, grade_a, 0.80}, {30, 1, grade_s, 0.9525},  {40, 0, grade_s, 0.99}};
  for (const TimeCase& c : cases)
    expect(balance_grade({c.seconds, c.fraction}), c.grade, c.fill,
           std::to_string(c.seconds) + "." + std::to_string(c.fraction));
}

TEST(GradeTables, PunchingBagShorterIsBetter) {
  // Adjacent ticks pin the edges: 4:15 is still S and 4:16 already A. The F fill halves when the
  // time doubles, from 0.21 at 10 seconds to 0.105 at 20.
  const TimeCase cases[] = {{4, 15, grade_s, 0.99759}, {4, 16, grade_a, any_fill}, {5, 0, grade_b, 0.60},
                            {8, 0, grade_b, 0.52875},  {8, 1, grade_c, any_fill},  {9, 30, grade_c, any_fill},
                            {10, 0, grade_f, 0.21},    {20, 0, grade_f, 0.105}};
  for (const TimeCase& c : cases)
    expect(punching_bag_grade({c.seconds, c.fraction}), c.grade, c.fill,
           std::to_string(c.seconds) + "." + std::to_string(c.fraction));
}

TEST(GradeTables, FastSFillsAreUncappedAndLongSFillsAreCapped) {
  // The S fills of the timed tables fit 1 - 0.01 / time, so 0.30 gives only 0.967. That is why
  // this bound is 0.96 and the next ones 0.99.
  EXPECT_GT(barbell_grade({0, 30}).max_result, 0.96);
  EXPECT_GT(barbell_grade({5, 30}).max_result, 0.99);
  EXPECT_GT(punching_bag_grade({2, 0}).max_result, 0.99);
  EXPECT_DOUBLE_EQ(balance_grade({90, 0}).max_result, 0.99);
  EXPECT_DOUBLE_EQ(jump_rope_grade(60).max_result, 0.99);
}

// Walks the 31 ticks of each second below 60 through the three timed games, which catches a gap
// between bands that the hand-picked rows could miss.
TEST(GradeTables, EveryReachableTimeFallsInItsBand) {
  for (int seconds = 0; seconds < 60; ++seconds)
    for (int fraction = 0; fraction <= 30; ++fraction) {
      PlayTime time{seconds, fraction};
      for (Graded graded : {barbell_grade(time), balance_grade(time), punching_bag_grade(time)}) {
        // The floor of each band, indexed by the grade itself, so the grades must run from F as 0
        // to S as 4.
        const double low[5] = {0, 0.21, 0.41, 0.61, 0.81};
        if (seconds == 0) continue;
        EXPECT_GE(graded.max_result, low[graded.grade] - 1e-9) << seconds << "." << fraction;
        // S has no floor above it; without this test the lookup would read past the end of the
        // array.
        if (graded.grade < 4) {
          EXPECT_LE(graded.max_result, low[graded.grade + 1] + 1e-9) << seconds << "." << fraction;
        }
      }
    }
}

TEST(GradeRoutines, EachCallAddsOneToOneCounterAndWritesIt) {
  struct Case {
    int minigame;
    // Wrapping each routine gives scores and times one signature, so a single loop can run all six
    // games.
    std::function<Graded(State&, SaveStore&)> grade;
    int expected;
  } cases[] = {
      {0, [](State& s, SaveStore& f) { return jump_rope_get_grade(s, f, 35); }, grade_s},
      {1,
       [](State& s, SaveStore& f) {
         return barbell_get_grade(s, f, {8, 0});
       },
       grade_b},
      {2,
       [](State& s, SaveStore& f) {
         return balance_get_grade(s, f, {5, 1});
       },
       grade_c},
      {3,
       [](State& s, SaveStore& f) {
         return punching_bag_get_grade(s, f, {4, 16});
       },
       grade_a},
      {4, [](State& s, SaveStore& f) { return stepper_get_grade(s, f, 10); }, grade_f},
      {5, [](State& s, SaveStore& f) { return dumbbell_swipe_get_grade(s, f, 35); }, grade_s},
  };
  const char* const sections[5] = {"f-grade", "c-grade", "b-grade", "a-grade", "s-grade"};
  for (const Case& c : cases) {
    State state;
    // Starting at 4 tells adding one from setting to one: the counter must end at 5.
    state.grade_counters[c.minigame][c.expected] = 4;
    SaveStore save(std::make_unique<MemorySaveBackend>());
    save.open();
    Graded graded = c.grade(state, save);
    save.close();
    EXPECT_EQ(graded.grade, c.expected);
    for (int m = 0; m < minigame_count; ++m)
      for (int g = 0; g < grade_count; ++g) {
        bool counted = m == c.minigame && g == c.expected;
        EXPECT_EQ(state.grade_counters[m][g], counted ? 5 : 0) << m << " " << g;
        // The default of -1 shows a key that was not written at all, which a stored 0 would hide.
        EXPECT_EQ(save.read(sections[g], std::to_string(m), -1), counted ? 5 : -1) << m << " " << g;
      }
  }
}

}  // namespace
}  // namespace quillon
