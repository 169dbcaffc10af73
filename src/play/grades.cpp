#include "play/grades.h"

#include <algorithm>

#include "core/save_keys.h"

namespace quillon {

namespace {

constexpr int jump_rope = 0, barbell = 1, balance = 2, punching_bag = 3, stepper = 4, dumbbell = 5;

Graded capped(Graded graded) {
  graded.max_result = std::min(graded.max_result, 0.99);
  return graded;
}

// The S rows of the two "shorter is better" tables; a time of nothing cannot
// be played, but it must not divide by zero.
double fast_fill(double t) { return t > 0 ? 1 - 0.01 / t : 0.99; }

Graded counted(State& state, SaveStore& save, int minigame, Graded graded) {
  double& counter = state.grade_counters[minigame][graded.grade];
  counter += 1;
  counter = save_key::grade_counter(minigame, graded.grade).write(save, counter);
  return graded;
}

}  // namespace

Graded jump_rope_grade(int n) {
  if (n <= 5) return {grade_f, 0.21 * n / 5};
  if (n <= 12) return {grade_c, 0.21 + 0.2 * n / 12};
  if (n <= 17) return {grade_b, 0.41 + 0.2 * n / 17};
  if (n <= 34) return {grade_a, 0.61 + 0.2 * n / 34};
  return capped({grade_s, 0.81 + 0.19 * n / 45});
}

Graded barbell_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h < 600) return {grade_s, fast_fill(t)};
  if (h <= 730) return {grade_a, 0.61 + 0.19 * 6 / t};
  if (h >= 800 && h <= 915) return {grade_b, 0.41 + 0.19 * 8 / t};
  if (h >= 916 && h <= 1010) return {grade_c, 0.21 + 0.19 * 9.16 / t};
  return {grade_f, 0.21 * 10.11 / t};
}

Graded balance_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h > 3000) return capped({grade_s, 0.81 + 0.19 * t / 40});
  if (h > 1000) return {grade_a, 0.61 + 0.19 * t / 30};
  if (h >= 600) return {grade_b, 0.41 + 0.19 * t / 10};
  if (h > 500) return {grade_c, 0.21 + 0.19 * t / 5.3};
  return {grade_f, 0.21 * t / 5};
}

Graded punching_bag_grade(PlayTime time) {
  int h = time.hundredths();
  double t = time.value();
  if (h <= 415) return {grade_s, fast_fill(t)};
  if (h < 500) return {grade_a, 0.61 + 0.19 * 4.15 / t};
  if (h <= 800) return {grade_b, 0.41 + 0.19 * 5 / t};
  if (h < 1000) return {grade_c, 0.21 + 0.19 * 8 / t};
  return {grade_f, 0.21 * 10 / t};
}

Graded stepper_grade(int n) {
  if (n < 80) return {grade_f, 0.21 * n / 90};
  if (n <= 98) return {grade_c, 0.21 + 0.2 * n / 98};
  if (n <= 110) return {grade_b, 0.41 + 0.2 * n / 110};
  if (n <= 145) return {grade_a, 0.61 + 0.2 * n / 145};
  return capped({grade_s, 0.81 + 0.19 * n / 200});
}

Graded dumbbell_swipe_grade(int n) {
  if (n < 10) return {grade_f, 0.21 * n / 10};
  if (n < 17) return {grade_c, 0.21 + 0.2 * n / 17};
  if (n < 25) return {grade_b, 0.41 + 0.2 * n / 25};
  if (n < 35) return {grade_a, 0.61 + 0.2 * n / 35};
  return capped({grade_s, 0.81 + 0.19 * n / 80});
}

Graded jump_rope_get_grade(State& state, SaveStore& save, int score) {
  return counted(state, save, jump_rope, jump_rope_grade(score));
}

Graded barbell_get_grade(State& state, SaveStore& save, PlayTime time) {
  return counted(state, save, barbell, barbell_grade(time));
}

Graded balance_get_grade(State& state, SaveStore& save, PlayTime time) {
  return counted(state, save, balance, balance_grade(time));
}

Graded punching_bag_get_grade(State& state, SaveStore& save, PlayTime time) {
  return counted(state, save, punching_bag, punching_bag_grade(time));
}

Graded stepper_get_grade(State& state, SaveStore& save, int score) {
  return counted(state, save, stepper, stepper_grade(score));
}

Graded dumbbell_swipe_get_grade(State& state, SaveStore& save, int score) {
  return counted(state, save, dumbbell, dumbbell_swipe_grade(score));
}

}  // namespace quillon
