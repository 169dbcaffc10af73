// The rows of the mini-game table (play/minigame_table.h), one per mini-game.
// A game not built yet has no `build` and no `main_object`; it fills them in
// when its folder lands.
#include "play/minigame_table.h"

#include "art/play/balance_art.h"
#include "art/play/barbell_art.h"
#include "art/play/dumbbell_art.h"
#include "art/play/jump_rope_art.h"
#include "art/play/punching_bag_art.h"
#include "art/play/stepper_art.h"
#include "minigames/balance/balance.h"
#include "minigames/barbell/barbell.h"
#include "minigames/dumbbell/dumbbell.h"
#include "minigames/instructions/instructions.h"
#include "minigames/jump_rope/jump_rope.h"
#include "minigames/minigames.h"
#include "minigames/punching_bag/punching_bag.h"
#include "minigames/stepper/stepper.h"

namespace quillon {

// Each row gathers what the shared code needs to run one game, so that code can work from the row
// instead of naming the games. The position matters as well as the content: the jump rope,
// numbered 0, comes first with room 3, and the punching bag, numbered 3, sits at index 3 with room
// 6. A row moved out of its place would still compile. The main_object entries are lambdas without
// captures that look the object up in the engine at each call, so the table holds no pointer into
// a running play.
std::span<const MinigameRow> game_minigame_rows() {
  // Some fields must agree with each other. A game measured by score has a clock that counts down,
  // a by_score grade and no record_fraction; a game measured by time has a clock that counts up, a
  // by_time grade and its record split over seconds and fractions. The index into those two time
  // records is not the game's number: the punching bag is number 3 but uses slot 2, because only
  // timed games take a slot. The fields must also stay in the order MinigameRow declares them, as
  // designated initializers require. The hand field holds a maker function, so each overlay gets a
  // fresh hand and the constant table keeps no state of a demonstration.
  static const MinigameRow rows[] = {
      {
          .number = jump_rope_number,
          .room = 3,
          .room_name = "Jump_Rope",
          .title = jump_rope_title,
          .selector_card = jump_rope_card_picture,
          .build = build_jump_rope,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<ropes>(); },
          .measure = Measure::score,
          .clock = clock_counts_down_from_10,
          .record = &save_key::rope_best,
          .record_fraction = nullptr,
          .grade = {.by_score = jump_rope_get_grade},
          .needs_exact_lifts = false,
          .unlock_grade = no_grade,
          .score_circle_limit = no_score_limit,
          .picture_group = "Jump_Rope",
          .first_pictures = {"hit_mark", "rope_jump_c0_s0"},
          .lesson_picture = jump_rope_lesson_picture,
          .pro_gear_lesson_picture = nullptr,
          .overlay_removes_banner = false,
          .hand = make_jump_rope_hand,
      },
      {
          .number = barbell_number,
          .room = 4,
          .room_name = "Barbell",
          .title = barbell_title,
          .selector_card = barbell_card_picture,
          .build = build_barbell,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<barbell_play>(); },
          .measure = Measure::time_shorter_better,
          .clock = clock_counts_up,
          .record = &save_key::best_time_seconds[0],
          .record_fraction = &save_key::best_time_fractions[0],
          .grade = {.by_time = barbell_get_grade},
          .needs_exact_lifts = true,
          .unlock_grade = grade_a,
          .score_circle_limit = 10,
          .picture_group = "Barbell",
          .first_pictures = {"barbell_slider"},
          .lesson_picture = barbell_lesson_picture,
          .pro_gear_lesson_picture = barbell_pro_gear_lesson_picture,
          .overlay_removes_banner = false,
          .hand = make_barbell_hand,
      },
      {
          .number = balance_number,
          .room = 5,
          .room_name = "Balance",
          .title = balance_title,
          .selector_card = balance_card_picture,
          .build = build_balance,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<balancer>(); },
          .measure = Measure::time_longer_better,
          .clock = clock_counts_up,
          .record = &save_key::best_time_seconds[1],
          .record_fraction = &save_key::best_time_fractions[1],
          .grade = {.by_time = balance_get_grade},
          .needs_exact_lifts = false,
          .unlock_grade = grade_a,
          .score_circle_limit = no_score_limit,
          .picture_group = "Balance",
          .first_pictures = {"balance_shoes_c0_s0", "balance_stance_c0_s0"},
          .lesson_picture = balance_lesson_picture,
          .pro_gear_lesson_picture = nullptr,
          .overlay_removes_banner = false,
          .hand = make_balance_hand,
      },
      {
          .number = punching_bag_number,
          .room = 6,
          .room_name = "Punching_Bag",
          .title = punching_bag_title,
          .selector_card = punching_bag_card_picture,
          .build = build_punching_bag,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<punch_play>(); },
          .measure = Measure::time_shorter_better,
          .clock = clock_counts_up,
          .record = &save_key::best_time_seconds[2],
          .record_fraction = &save_key::best_time_fractions[2],
          .grade = {.by_time = punching_bag_get_grade},
          .needs_exact_lifts = false,
          .unlock_grade = grade_a,
          .score_circle_limit = no_score_limit,
          .picture_group = "Punching_Bag",
          .first_pictures = {"punch_bar", "punch_left_c1_s0", "punch_right_c1_s0", "punch_right_c0_s0"},
          .lesson_picture = punching_bag_lesson_picture,
          .pro_gear_lesson_picture = nullptr,
          .overlay_removes_banner = true,
          .hand = make_punching_bag_hand,
      },
      {
          .number = stepper_number,
          .room = 7,
          .room_name = "Stepper",
          .title = stepper_title,
          .selector_card = stepper_card_picture,
          .build = build_stepper,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<stepper>(); },
          .measure = Measure::score,
          .clock = clock_counts_down_from_11_to_the_end,
          .record = &save_key::step_best,
          .record_fraction = nullptr,
          .grade = {.by_score = stepper_get_grade},
          .needs_exact_lifts = false,
          .unlock_grade = grade_s,
          .score_circle_limit = no_score_limit,
          .picture_group = "Stepper",
          .first_pictures = {"left_pedal", "step_up_c2_s0", "step_up_c1_s0"},
          .lesson_picture = stepper_lesson_picture,
          .pro_gear_lesson_picture = nullptr,
          .overlay_removes_banner = true,
          .hand = make_stepper_hand,
      },
      {
          .number = dumbbell_number,
          .room = 8,
          .room_name = "Dumbbell",
          .title = dumbbell_title,
          .selector_card = dumbbell_card_picture,
          .build = build_dumbbell,
          .main_object = [](const Engine& e) -> MainObject* { return e.first<dumbbell_bar>(); },
          .measure = Measure::score,
          .clock = clock_counts_down_from_10,
          .record = &save_key::dumbbell_best,
          .record_fraction = nullptr,
          .grade = {.by_score = dumbbell_swipe_get_grade},
          .needs_exact_lifts = false,
          .unlock_grade = grade_s,
          .score_circle_limit = no_score_limit,
          .picture_group = "Dumbbell",
          .first_pictures = {"perfect_mark", "dumbbell_signs", "dumbbell_conveyor"},
          .lesson_picture = dumbbell_lesson_picture,
          .pro_gear_lesson_picture = nullptr,
          .overlay_removes_banner = true,
          .hand = make_dumbbell_hand,
      },
  };
  // The state's arrays and the save's per-game keys are sized by minigame_count.
  static_assert(sizeof rows / sizeof rows[0] == minigame_count, "one row per mini-game");
  // The span points into a static array, built on the first call and kept until the program ends,
  // so returning it is valid and later calls give the same rows. The assertion above checks only
  // how many rows there are, not their order or numbers; adding a game means raising
  // minigame_count together with its row.
  return rows;
}

// The mini-games include the play headers, so the play code gets the rows and the overlay handed
// to it here, rather than including the games in return.
void install_minigames() {
  // Only a view is passed; the rows stay owned by the static array, so the receiver has nothing to
  // free.
  install_minigame_table(game_minigame_rows());
  // The rows go in first because an overlay depends on its game's row, which names the maker of
  // its hand. The jump rope and the punching bag ignore presses until play has started, and the
  // count-in before that waits for this overlay to close.
  install_instructions_overlay();
}

}  // namespace quillon
