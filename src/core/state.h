#pragma once
// The game-state record: every global value of the game, owned by the game
// and reached from every object. Saved values mirror keys of quillon.ini; the
// sections, keys, defaults and ranges live in save_keys.h.
#include <array>

#include "platform/render/renderer.h"

namespace quillon {

constexpr int character_count = 3;
// One per row of the mini-game table (its rows assert it); the arrays below follow it.
constexpr int minigame_count = 6;
constexpr int grade_count = 5;
constexpr int achievement_count = 14;
constexpr int item_count = 5;
constexpr int max_energy = 6;
constexpr int no_grade = -1;

struct State {
  // Saved.
  double coins = 0;
  double energy = max_energy;
  double char2_got = 0, char3_got = 0;
  double chosen_char = 0;
  double scroll_set = 0;
  double sfx = 1, bgm = 1;
  double char1_weight = 300, char2_weight = 400, char3_weight = 400;
  double char1_state = 0, char2_state = 0, char3_state = 0;
  std::array<std::array<double, minigame_count>, character_count> char_global_grade{};
  double char1_minigame = 1, char2_minigame = 1, char3_minigame = 1;
  // Plays per mini-game and grade (rope_grade_f ... dumbbell_grade_s), indexed [mini-game][grade code].
  std::array<std::array<double, grade_count>, minigame_count> grade_counters{};
  double rope_best = 0;
  std::array<double, achievement_count> achieves{};
  double ace_row = 0, ace_grade = 0;
  double juice_games = 0;
  double head_band_use = 0, pro_gear_use = 0;
  double power_bar_use = 0, power_bar_timer = 0;
  double bought_energy_drinks = 0;
  double energy_filling = 0, energy_seconds = 0, energy_date = 0;
  double daily_gift_day = -1;
  double daily_time = 0;
  double daily_hours = 0, daily_minutes = 0, daily_seconds = 0;

  // In-memory copies of stored records and owned counts (the shop and the
  // record tests read the file itself; the stepper's and dumbbell's best scores
  // have no copy, as nothing would read it).
  double barbell_best_seconds = 0, barbell_best_milliseconds = 0;
  double balance_best_seconds = 0, balance_best_milliseconds = 0;
  double bag_best_seconds = 0, bag_best_milliseconds = 0;
  double head_band = 0, pro_gear = 0, power_bar = 0, vip_pass = 0, energy_drink = 0;

  // Not saved: reset at each start of the hub.
  double settings_open = 0;
  double menu_open = 0;
  double daily_gift_open = 0;
  SurfaceId minigame_popup_surface = -1;  // no surface
  SurfaceId achiev_surface = -1;

  State() {
    for (auto& row : char_global_grade) row.fill(no_grade);
  }

  double& weight_of(int character) {
    return character == 0 ? char1_weight : character == 1 ? char2_weight : char3_weight;
  }
  double& body_state_of(int character) {
    return character == 0 ? char1_state : character == 1 ? char2_state : char3_state;
  }
  double& minigame_allowance_of(int character) {
    return character == 0 ? char1_minigame : character == 1 ? char2_minigame : char3_minigame;
  }
  int chosen() const { return chosen_char >= 1 && chosen_char <= 2 ? static_cast<int>(chosen_char) : 0; }
  // The body state a character's pictures show, on the stats mat and in play.
  int shown_body_state(int character) const;
  // The chosen character as the stats mat and the mini-games draw it.
  Figure chosen_figure() const { return {chosen(), shown_body_state(chosen())}; }
};

// The body state pictures show: a damaged record may hold any number (not a
// number too), and the nearest of the six is shown.
inline int shown_body_state(double body_state) {
  return !(body_state > 0) ? 0 : body_state >= 5 ? 5 : static_cast<int>(body_state);
}

inline int State::shown_body_state(int character) const {
  return quillon::shown_body_state(character == 0 ? char1_state : character == 1 ? char2_state : char3_state);
}

}  // namespace quillon
