// The punching bag's grade table and its routine in the settlement.
#include "minigames/punching_bag/punching_bag.h"

namespace quillon {

Graded punching_bag_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h <= 415) return {grade_s, fast_fill(t)};
  if (h < 500) return {grade_a, 0.61 + 0.19 * 4.15 / t};
  if (h <= 800) return {grade_b, 0.41 + 0.19 * 5 / t};
  if (h < 1000) return {grade_c, 0.21 + 0.19 * 8 / t};
  return {grade_f, 0.21 * 10 / t};
}

Graded punching_bag_get_grade(State& state, SaveStore& save, PlayTime time) {
  return count_grade(state, save, punching_bag_number, punching_bag_grade(time));
}

}  // namespace quillon
