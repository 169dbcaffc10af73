#pragma once
// The settlement of a finished play, made once when the results screen opens:
// record, grade and grade counter, coins, the items that last one play, the
// character's weight, and the streak counters of achievements 11 and 12. All
// of it happens inside one opening of the save file, in this order.
#include "core/state.h"
#include "platform/save/store.h"
#include "play/grades.h"

namespace quillon {

// What the room holds when the play ends.
struct PlayMeasure {
  bool has_main_object = false;
  int reps = 0;
  bool has_clock = false;
  PlayTime time;
};

struct Settlement {
  int current_score = 0, best_score = 0;
  int current_seconds = 0, current_milliseconds = 0;
  int best_seconds = 0, best_milliseconds = 0;
  int grade = grade_f;
  double max_result = 0;
  int max_added_coins = 0;
  double weight_lost = 0;  // 0 or negative
  int barbell_reps = 22;
  bool new_record = false;  // the play wrote a new record of its mini-game
};

inline constexpr int play_coins[grade_count] = {0, 5, 10, 15, 20};
inline constexpr int play_coins_with_headband[grade_count] = {5, 10, 15, 20, 30};

Settlement settle_play(State& state, SaveStore& save, int minigame, const PlayMeasure& measure);

}  // namespace quillon
