// The barbell's grade table and its routine in the settlement.
#include "minigames/barbell/barbell.h"

namespace quillon {

Graded barbell_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h < 600) return {grade_s, fast_fill(t)};
  if (h <= 730) return {grade_a, 0.61 + 0.19 * 6 / t};
  if (h >= 800 && h <= 915) return {grade_b, 0.41 + 0.19 * 8 / t};
  if (h >= 916 && h <= 1010) return {grade_c, 0.21 + 0.19 * 9.16 / t};
  return {grade_f, 0.21 * 10.11 / t};
}

Graded barbell_get_grade(State& state, SaveStore& save, PlayTime time) {
  return count_grade(state, save, barbell_number, barbell_grade(time));
}

}  // namespace quillon
