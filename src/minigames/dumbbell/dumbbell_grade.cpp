// The dumbbell's grade table and its routine in the settlement.
#include "minigames/dumbbell/dumbbell.h"

namespace quillon {

Graded dumbbell_swipe_grade(int n) {
  if (n < 10) return {grade_f, 0.21 * n / 10};
  if (n < 17) return {grade_c, 0.21 + 0.2 * n / 17};
  if (n < 25) return {grade_b, 0.41 + 0.2 * n / 25};
  if (n < 35) return {grade_a, 0.61 + 0.2 * n / 35};
  return capped({grade_s, 0.81 + 0.19 * n / 80});
}

Graded dumbbell_swipe_get_grade(State& state, SaveStore& save, int score) {
  return count_grade(state, save, dumbbell_number, dumbbell_swipe_grade(score));
}

}  // namespace quillon
