// The balance's grade table and its routine in the settlement.
#include "minigames/balance/balance.h"

namespace quillon {

Graded balance_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h > 3000) return capped({grade_s, 0.81 + 0.19 * t / 40});
  if (h > 1000) return {grade_a, 0.61 + 0.19 * t / 30};
  if (h >= 600) return {grade_b, 0.41 + 0.19 * t / 10};
  if (h > 500) return {grade_c, 0.21 + 0.19 * t / 5.3};
  return {grade_f, 0.21 * t / 5};
}

Graded balance_get_grade(State& state, SaveStore& save, PlayTime time) {
  return count_grade(state, save, balance_number, balance_grade(time));
}

}  // namespace quillon
