#pragma once
// The grade tables: one routine per mini-game turns a finished play into a
// grade code (0 F to 4 S) and a grade-bar fill, and counts the play in its
// grade counter. The counter is written into the save file that the caller
// (the settlement of a play) holds open.
//
// Timed plays are compared in hundredths: the clock's fraction only runs from
// 0 to 30, so a time is seconds * 100 + fraction, and the table edges such as
// 7.30 and 8.00 are neighbours.
#include "core/state.h"
#include "platform/save/store.h"

namespace quillon {

enum Grade { grade_f = 0, grade_c = 1, grade_b = 2, grade_a = 3, grade_s = 4 };

struct Graded {
  int grade = grade_f;
  double max_result = 0;  // the grade-bar fill, 0 to 1
};

struct PlayTime {
  int seconds = 0;
  int fraction = 0;  // frames of the clock, 0 to 30
  int hundredths() const { return seconds * 100 + fraction; }
  double value() const { return hundredths() / 100.0; }
};

// The tables alone.
Graded jump_rope_grade(int jumps);
Graded barbell_grade(PlayTime time);
Graded balance_grade(PlayTime time);
Graded punching_bag_grade(PlayTime time);
Graded stepper_grade(int steps);
Graded dumbbell_swipe_grade(int swipes);

// The routines of the settlement: the table, then one more play in the grade's counter.
Graded jump_rope_get_grade(State& state, SaveStore& save, int score);
Graded barbell_get_grade(State& state, SaveStore& save, PlayTime time);
Graded balance_get_grade(State& state, SaveStore& save, PlayTime time);
Graded punching_bag_get_grade(State& state, SaveStore& save, PlayTime time);
Graded stepper_get_grade(State& state, SaveStore& save, int score);
Graded dumbbell_swipe_get_grade(State& state, SaveStore& save, int score);

}  // namespace quillon
