/*
 * Trims a grade-bar fill and counts a graded play, in the state and in the save file.
 */
#include "play/grades.h"

#include <algorithm>

#include "core/save_keys.h"

namespace quillon {

Graded capped(Graded graded) {
  graded.max_result = std::min(graded.max_result, 0.99);
  return graded;
}

// 0.02 fills 0.5; zero or less gives 0.99.
double fast_fill(double t) { return t > 0 ? 1 - 0.01 / t : 0.99; }

Graded count_grade(State& state, SaveStore& save, int minigame, Graded graded) {
  double& counter = state.grade_counters[minigame][graded.grade];
  counter += 1;
  counter = save_key::grade_counter(minigame, graded.grade).write(save, counter);
  return graded;
}

}  // namespace quillon
