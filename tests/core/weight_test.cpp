// Weight and body state: what a new best grade takes off, the floor, the bands.
#include "core/weight.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/save_keys.h"

namespace quillon {
namespace {

using WeightRoutine = double (*)(State&, SaveStore&, int, int);
// The index is the character, 0 to 2, so the order here must match the characters of State: play()
// and the loops below reach a routine by that number alone.
constexpr WeightRoutine routines[3] = {calculate_first_character_weight, calculate_second_character_weight,
                                       calculate_third_character_weight};
// Grades rise with their number, so the better grade is the larger one. An old best of -1 in the
// table below lies under F and gives the same steps as F.
constexpr int F = 0, C = 1, B = 2, A = 3, S = 4;

// A record and a save file held open, as the settlement of a play holds it.
struct Settlement {
  SaveStore save{std::make_unique<MemorySaveBackend>()};
  State state;
  Settlement() { save.open(); }
  double play(int character, int grade, int minigame = 0) { return routines[character](state, save, grade, minigame); }
  // A key that was not written reads as -12345, a number no test expects, so a missing entry
  // cannot pass for a real 0.
  double saved(const std::string& section, const std::string& key) { return save.read(section, key, -12345); }
};

TEST(Weight, ANewBestTakesOffTheStepOfItsGradeOverTheOldBest) {
  // Each grade has a total per character, and a step is the new total less the old one. Character
  // 0 has C 2, B 7, A 17 and S 32, so S over B takes off 32 - 7 = 25. Changing one total therefore
  // changes several rows.
  struct Case {
    int new_grade, old_best;
    double step[3];
  } cases[] = {
      {C, -1, {2, 1, 3}},    {C, F, {2, 1, 3}},    {B, -1, {7, 6, 8}},   {B, F, {7, 6, 8}},     {B, C, {5, 5, 5}},
      {A, -1, {17, 15, 17}}, {A, C, {15, 14, 14}}, {A, B, {10, 9, 9}},   {S, -1, {32, 40, 42}}, {S, F, {32, 40, 42}},
      {S, C, {30, 39, 39}},  {S, B, {25, 34, 34}}, {S, A, {15, 25, 25}},
  };
  for (const Case& c : cases) {
    for (int character = 0; character < 3; ++character) {
      Settlement play;
      // The old best goes into the state alone, not into the save, so the steps checked here
      // follow from the state.
      play.state.char_global_grade[character][3] = c.old_best;
      double before = play.state.weight_of(character);
      // The routine returns the change in weight, not the amount lost, so a loss comes back
      // negative.
      double lost = play.play(character, c.new_grade, 3);
      EXPECT_EQ(before - play.state.weight_of(character), c.step[character])
          << "character " << character << " grade " << c.new_grade << " over " << c.old_best;
      EXPECT_EQ(lost, -c.step[character]);
      EXPECT_EQ(play.state.char_global_grade[character][3], c.new_grade);
      EXPECT_EQ(play.saved("global_char" + std::to_string(character), "3"), c.new_grade);
      EXPECT_EQ(play.saved("weight", std::to_string(character)), play.state.weight_of(character));
    }
  }
}

TEST(Weight, AFirstPlayGradedFSavesTheGradeAndLosesNothing) {
  Settlement play;
  // F over no grade is still a new best: the grade is stored although the weight stays at 300.
  EXPECT_EQ(play.play(0, F, 2), 0);
  EXPECT_EQ(play.state.char1_weight, 300);
  EXPECT_EQ(play.saved("global_char0", "2"), 0);
  EXPECT_EQ(play.saved("state", "char1"), 0);
  EXPECT_EQ(play.saved("weight", "0"), 300);
}

TEST(Weight, AGradeNoBetterThanTheBestChangesNothingButRewritesStateAndWeight) {
  for (int repeat : {S, A, C, F}) {
    Settlement play;
    // C takes 300 to 298 and S over C takes 30 more, which leaves 268. That is under 270, so the
    // body state is 1.
    play.play(0, C, 1);
    play.play(0, S, 1);
    ASSERT_EQ(play.state.char1_weight, 268);
    play.save.write("weight", "0", 1);  // so the rewrite can be seen
    play.save.write("state", "char1", 9);
    EXPECT_EQ(play.play(0, repeat, 1), 0);
    EXPECT_EQ(play.state.char1_weight, 268);
    EXPECT_EQ(play.state.char_global_grade[0][1], S);
    EXPECT_EQ(play.saved("global_char0", "1"), S);
    EXPECT_EQ(play.saved("weight", "0"), 268);
    EXPECT_EQ(play.saved("state", "char1"), 1);
  }
}

TEST(Weight, NeverFallsBelowTheFloorAndCountsOnlyWhatTheScaleMoved) {
  // The full step of an S would pass the floor in the first three cases: 120 - 32 = 88 is held at
  // 110, and the routine returns -10, not -32. The last case starts on its floor and returns 0.
  struct Case {
    int character;
    double weight, floor;
  } cases[] = {{0, 120, 110}, {1, 170, 160}, {2, 151, 150}, {0, 110, 110}};
  for (const Case& c : cases) {
    Settlement play;
    play.state.weight_of(c.character) = c.weight;
    double lost = play.play(c.character, S, 4);
    EXPECT_EQ(play.state.weight_of(c.character), c.floor);
    EXPECT_EQ(lost, c.floor - c.weight) << "the results screen counts the real loss";
    EXPECT_EQ(play.state.body_state_of(c.character), 5);
    EXPECT_EQ(play.saved("state", "char" + std::to_string(c.character + 1)), 5);
  }
}

TEST(Weight, SixSGradesBringEveryCharacterToItsFloor) {
  const double floors[3] = {110, 160, 150};
  for (int character = 0; character < 3; ++character) {
    Settlement play;
    // Every mini-game keeps a best of its own, so each S here takes off a full step. For character
    // 0 that is 6 x 32 = 192, and 300 - 192 = 108 is held at 110.
    for (int minigame = 0; minigame < 6; ++minigame) play.play(character, S, minigame);
    EXPECT_EQ(play.state.weight_of(character), floors[character]);
    EXPECT_EQ(play.state.body_state_of(character), 5);
  }
}

TEST(BodyState, BandsIncludeTheirLowerBound) {
  // The bands are 32 wide for character 0, 40 for character 1 and 42 for character 2. A weight on
  // a boundary stays in the heavier band: 270 gives 0 and 269 gives 1.
  struct Case {
    int character;
    double weight;
    int state;
  } cases[] = {
      {0, 300, 0}, {0, 270, 0}, {0, 269, 1}, {0, 238, 1}, {0, 237, 2}, {0, 206, 2}, {0, 174, 3}, {0, 173, 4},
      {0, 142, 4}, {0, 141, 5}, {0, 110, 5}, {1, 400, 0}, {1, 360, 0}, {1, 359, 1}, {1, 320, 1}, {1, 280, 2},
      {1, 240, 3}, {1, 200, 4}, {1, 199, 5}, {1, 160, 5}, {2, 400, 0}, {2, 360, 0}, {2, 359, 1}, {2, 318, 1},
      {2, 276, 2}, {2, 234, 3}, {2, 192, 4}, {2, 191, 5}, {2, 150, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(body_state_for_weight(c.character, c.weight), c.state) << c.character << " at " << c.weight;
}

TEST(BodyState, TheGoalNeedsMoreThanTheBandsAboveTheFloor) {
  // Character 1 needs more than 200 lbs off, character 0 more than 158, character 2 more than 208.
  struct Case {
    int character;
    double start, needed;
  } cases[] = {{0, 300, 158}, {1, 400, 200}, {2, 400, 208}};
  for (const Case& c : cases) {
    // A loss of exactly the needed amount is one short: 300 - 158 = 142 is still state 4, and 141
    // is the first whole weight in state 5.
    EXPECT_EQ(body_state_for_weight(c.character, c.start - c.needed), 4);
    EXPECT_EQ(body_state_for_weight(c.character, c.start - c.needed - 1), 5);
  }
}

TEST(Weight, WritesOnlyIntoTheCallersOpenFile) {
  auto backend = std::make_unique<MemorySaveBackend>();
  // Taken before the move below, because the store owns the backend afterwards; the pointer is
  // good only as long as the store keeps it.
  MemorySaveBackend* disk = backend.get();
  SaveStore save(std::move(backend));
  State state;
  save.open();
  calculate_second_character_weight(state, save, B, 0);
  EXPECT_EQ(save.stores(), 0) << "nothing reaches the disk before the caller closes";
  EXPECT_TRUE(save.is_open());
  save.close();
  EXPECT_EQ(save.stores(), 1);
  ASSERT_TRUE(disk->text().has_value());
  EXPECT_NE(disk->text()->find("[weight]"), std::string::npos);
}

}  // namespace
}  // namespace quillon
