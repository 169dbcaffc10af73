// The jump rope's grade table and its routine in the settlement.
#include "minigames/jump_rope/jump_rope.h"

namespace quillon {

Graded jump_rope_grade(int n) {
  if (n <= 5) return {grade_f, 0.21 * n / 5};
  if (n <= 12) return {grade_c, 0.21 + 0.2 * n / 12};
  if (n <= 17) return {grade_b, 0.41 + 0.2 * n / 17};
  if (n <= 34) return {grade_a, 0.61 + 0.2 * n / 34};
  return capped({grade_s, 0.81 + 0.19 * n / 45});
}

Graded jump_rope_get_grade(State& state, SaveStore& save, int score) {
  return count_grade(state, save, jump_rope_number, jump_rope_grade(score));
}

}  // namespace quillon
