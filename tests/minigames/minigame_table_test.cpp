// The mini-game table: each row states its game's facts as the rules give
// them, and a game that is built names a main object that its room holds.
#include "play/minigame_table.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "minigames/minigames.h"
#include "play/play_frame.h"

namespace quillon::testing {
namespace {

TEST(MinigameTable, EachRowStatesItsGamesFacts) {
  struct Case {
    int room;
    const char* room_name;
    const char* title;
    Measure measure;
    bool counts_down;
    int start_seconds;
    bool clock_ends_play;
    const char* record_section;
    const char* record_key;
    int unlock_grade;
  } cases[] = {
      {3, "Jump_Rope", "Jump Rope", Measure::score, true, 10, false, "best", "0", -1},
      {4, "Barbell", "Barbell", Measure::time_shorter_better, false, 0, false, "best_time_seconds", "0", 3},
      {5, "Balance", "Balance", Measure::time_longer_better, false, 0, false, "best_time_seconds", "1", 3},
      {6, "Punching_Bag", "Punching Bag", Measure::time_shorter_better, false, 0, false, "best_time_seconds", "2", 3},
      {7, "Stepper", "Stepper", Measure::score, true, 11, true, "best", "4", 4},
      {8, "Dumbbell", "Dumbbell", Measure::score, true, 10, false, "best", "5", 4},
  };
  install_minigames();
  ASSERT_EQ(minigame_rows().size(), 6u);
  ASSERT_EQ(minigame_rows().data(), game_minigame_rows().data());
  for (int i = 0; i < 6; ++i) {
    const Case& c = cases[i];
    const MinigameRow& row = game_minigame_rows()[i];
    SCOPED_TRACE(c.room_name);
    EXPECT_EQ(row.number, i);
    EXPECT_EQ(row.room, c.room);
    EXPECT_STREQ(row.room_name, c.room_name);
    EXPECT_STREQ(row.title, c.title);
    EXPECT_EQ(row.measure, c.measure);
    EXPECT_EQ(row.clock.counts_down, c.counts_down);
    EXPECT_EQ(row.clock.start_seconds, c.start_seconds);
    EXPECT_EQ(row.clock.ends_play_at_zero, c.clock_ends_play);
    ASSERT_NE(row.record, nullptr);
    EXPECT_EQ(row.record->section, c.record_section);
    EXPECT_EQ(row.record->key, c.record_key);
    if (row.timed()) {
      ASSERT_NE(row.record_fraction, nullptr);
      EXPECT_EQ(row.record_fraction->section, "best_time_milliseconds");
      EXPECT_EQ(row.record_fraction->key, c.record_key);
    } else {
      EXPECT_EQ(row.record_fraction, nullptr);
    }
    EXPECT_EQ(row.unlock_grade, c.unlock_grade);
    EXPECT_STREQ(row.picture_group, c.room_name) << "a room's pictures are grouped under its name";
    EXPECT_EQ(minigame_row_of_room(c.room), &row);
  }
  EXPECT_EQ(minigame_row_of_room(1), nullptr);
  EXPECT_EQ(minigame_row_of_room(9), nullptr);
}

// Only the barbell counts a play by its exact lifts, hides the score circle
// after 10 and has a second lesson picture (for pro gear); only the last three
// rooms take the banner away while the overlay shows.
TEST(MinigameTable, TheRowsOwnRules) {
  struct Case {
    bool exact_lifts;
    int circle_limit;
    const char* lesson;
    const char* pro_gear_lesson;
    bool removes_banner;
  } cases[] = {
      {false, no_score_limit, "jump_rope_lesson", nullptr, false},
      {true, 10, "barbell_lesson", "barbell_pro_gear_lesson", false},
      {false, no_score_limit, "balance_lesson", nullptr, false},
      {false, no_score_limit, "punching_bag_lesson", nullptr, true},
      {false, no_score_limit, "stepper_lesson", nullptr, true},
      {false, no_score_limit, "dumbbell_lesson", nullptr, true},
  };
  for (int i = 0; i < 6; ++i) {
    const MinigameRow& row = game_minigame_rows()[i];
    SCOPED_TRACE(row.room_name);
    EXPECT_EQ(row.needs_exact_lifts, cases[i].exact_lifts);
    EXPECT_EQ(row.score_circle_limit, cases[i].circle_limit);
    EXPECT_STREQ(row.lesson_picture, cases[i].lesson);
    if (cases[i].pro_gear_lesson) {
      EXPECT_STREQ(row.pro_gear_lesson_picture, cases[i].pro_gear_lesson);
    } else {
      EXPECT_EQ(row.pro_gear_lesson_picture, nullptr);
    }
    EXPECT_EQ(row.overlay_removes_banner, cases[i].removes_banner);
    EXPECT_NE(row.hand, nullptr) << "every game has its demonstration hand";
  }
}

// Each row's routine grades its own game and counts in its own counter.
TEST(MinigameTable, EachRowGradesWithItsOwnTable) {
  struct Case {
    int score;
    PlayTime time;
    int grade;
  } cases[] = {{35, {}, 4}, {0, {8, 0}, 2}, {0, {5, 1}, 1}, {0, {4, 16}, 3}, {10, {}, 0}, {35, {}, 4}};
  for (int i = 0; i < 6; ++i) {
    const MinigameRow& row = game_minigame_rows()[i];
    SCOPED_TRACE(row.room_name);
    ASSERT_EQ(row.grade.by_score != nullptr, !row.timed()) << "a score game grades by score";
    ASSERT_EQ(row.grade.by_time != nullptr, row.timed()) << "a timed game grades by time";
    State state;
    SaveStore save(std::make_unique<MemorySaveBackend>());
    save.open();
    Graded graded =
        row.timed() ? row.grade.by_time(state, save, cases[i].time) : row.grade.by_score(state, save, cases[i].score);
    save.close();
    EXPECT_EQ(graded.grade, cases[i].grade);
    EXPECT_EQ(state.grade_counters[i][cases[i].grade], 1);
  }
}

// A row whose game is built must name a main object that its room really
// holds; otherwise every play of it would settle as an ungraded F.
TEST(MinigameTable, EveryBuiltGameNamesAMainObjectItsRoomHolds) {
  int built = 0;
  for (const MinigameRow& row : game_minigame_rows()) {
    if (!row.build) continue;
    built += 1;
    SCOPED_TRACE(row.room_name);
    ASSERT_NE(row.main_object, nullptr) << row.room_name << " is built but its row names no main object";
    HarnessOptions options;
    options.first_room = row.room_name;
    options.drawing = false;
    Harness game(options);
    MainObject* main = row.main_object(game.engine());
    ASSERT_NE(main, nullptr) << "the room " << row.room_name << " holds no object of its row's main-object type";
    EXPECT_EQ(find_main_object(game.engine(), row.number), main);
    EXPECT_EQ(main->reps, 0);
  }
  EXPECT_GE(built, 1) << "the jump rope at least is built";
}

}  // namespace
}  // namespace quillon::testing
