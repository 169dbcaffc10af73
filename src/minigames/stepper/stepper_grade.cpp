// The stepper's grade table and its routine in the settlement.
#include "minigames/stepper/stepper.h"

namespace quillon {

Graded stepper_grade(int n) {
  if (n < 80) return {grade_f, 0.21 * n / 90};
  if (n <= 98) return {grade_c, 0.21 + 0.2 * n / 98};
  if (n <= 110) return {grade_b, 0.41 + 0.2 * n / 110};
  if (n <= 145) return {grade_a, 0.61 + 0.2 * n / 145};
  return capped({grade_s, 0.81 + 0.19 * n / 200});
}

Graded stepper_get_grade(State& state, SaveStore& save, int score) {
  return count_grade(state, save, stepper_number, stepper_grade(score));
}

}  // namespace quillon
