#pragma once
// The grade tables: one routine per mini-game (each in its game's folder)
// turns a finished play into a grade code (0 F to 4 S) and a grade-bar fill,
// and counts the play in its grade counter. The counter is written into the save file that the caller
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

// What every game's grade routine (in its folder, named in its row) shares:
// the fill held below the bar's end, the S fill of a "shorter is better"
// table (a time of nothing cannot be played, but must not divide by zero),
// and one more play in the grade's counter.
Graded capped(Graded graded);
double fast_fill(double t);
Graded count_grade(State& state, SaveStore& save, int minigame, Graded graded);

}  // namespace quillon
