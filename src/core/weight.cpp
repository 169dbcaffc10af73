#include "core/weight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/save_keys.h"

namespace quillon {

namespace {

// What a character has lost in one mini-game once its best grade there is
// F, C, B, A or S; no grade yet loses nothing either.
struct Body {
  double floor;
  double band;
  std::array<double, grade_count> loss;
};

constexpr std::array<Body, character_count> bodies{{
    {110, 32, {0, 2, 7, 17, 32}},
    {160, 40, {0, 1, 6, 15, 40}},
    {150, 42, {0, 3, 8, 17, 42}},
}};

double loss_at(const Body& body, double grade) {
  if (grade < 0) return 0;
  return body.loss[static_cast<size_t>(std::min<double>(grade, grade_count - 1))];
}

double settle_weight(int character, State& state, SaveStore& save, int grade, int minigame) {
  const Body& body = bodies[static_cast<size_t>(character)];
  double& weight = state.weight_of(character);
  double before = weight;
  grade = std::clamp(grade, 0, grade_count - 1);
  if (minigame >= 0 && minigame < minigame_count) {
    double& best = state.char_global_grade[static_cast<size_t>(character)][static_cast<size_t>(minigame)];
    if (grade > best) {
      weight -= loss_at(body, grade) - loss_at(body, best);
      best = grade;
      save_key::global_grade(character, minigame).write(save, grade);
    }
  }
  weight = std::max(weight, body.floor);
  double& body_state = state.body_state_of(character);
  body_state = body_state_for_weight(character, weight);
  save_key::body_state(character).write(save, body_state);
  save_key::weight(character).write(save, weight);
  // What the scale really moved: a step cut short by the floor counts only its part.
  return weight < before ? weight - before : 0;
}

}  // namespace

int body_state_for_weight(int character, double weight) {
  const Body& body = bodies[static_cast<size_t>(std::clamp(character, 0, character_count - 1))];
  // For the first character, 300 gives floor(190 / 32) = 5 and state 0, while 141 gives 0 and
  // state 5.
  double bands_above_floor = std::floor((weight - body.floor) / body.band);
  return static_cast<int>(std::clamp(5 - bands_above_floor, 0.0, 5.0));
}

double calculate_first_character_weight(State& state, SaveStore& save, int grade, int minigame) {
  return settle_weight(0, state, save, grade, minigame);
}

double calculate_second_character_weight(State& state, SaveStore& save, int grade, int minigame) {
  return settle_weight(1, state, save, grade, minigame);
}

double calculate_third_character_weight(State& state, SaveStore& save, int grade, int minigame) {
  return settle_weight(2, state, save, grade, minigame);
}

}  // namespace quillon
