/*
 * Turns the measure of a finished play into a grade, a record, coins, a weight change and
 * achievement progress, and saves them. settle_play opens the save once and passes it with the
 * state and one Settlement through the steps. The time or score step comes first because coins,
 * weight and the ace run depend on the grade it leaves there. Items in use are spent along the
 * way, so whatever depends on them must be read before pay_coins.
 */
#include "play/settlement.h"

#include "core/save_keys.h"
#include "core/weight.h"
#include "play/minigame_table.h"
#include "play/numbers.h"

namespace quillon {

namespace {

// The record as the file holds it: whole numbers, unless the file is damaged.
struct StoredTime {
  double seconds = 0, fraction = 0;
};

// Seconds decide and the fraction breaks ties: with shorter better, 12 and 40 beats 12 and 55. An
// equal time is no record.
bool beats(PlayTime play, StoredTime best, Measure measure) {
  if (measure == Measure::time_longer_better)
    return play.seconds > best.seconds || (play.seconds == best.seconds && play.fraction > best.fraction);
  // Zero in both parts means no record yet; without this case no time could be shorter than it.
  if (best.seconds == 0 && best.fraction == 0) return true;
  return play.seconds < best.seconds || (play.seconds == best.seconds && play.fraction < best.fraction);
}

void record_test(State& state, SaveStore& save, const MinigameRow& row, StoredTime best, Settlement& out) {
  PlayTime play{out.current_seconds, out.current_milliseconds};
  if (!beats(play, best, row.measure)) return;
  out.new_record = true;
  // State and result both take what write returns, so they agree with each other on the record.
  row.record->in(state) = out.best_seconds = row.record->write(save, play.seconds);
  row.record_fraction->in(state) = out.best_milliseconds = row.record_fraction->write(save, play.fraction);
}

void take(Settlement& out, Graded graded) {
  out.grade = graded.grade;
  out.max_result = graded.max_result;
}

void settle_score(State& state, SaveStore& save, const MinigameRow& row, const PlayMeasure& measure, Settlement& out) {
  double stored = row.record->read(save);
  // Keeps the earlier best, even when this play then sets a new record. The comparison below uses
  // the stored number itself, not this whole one.
  out.best_score = whole_number(stored);
  if (!measure.has_main_object) return;
  out.current_score = measure.reps;
  take(out, row.grade.by_score(state, save, out.current_score));
  if (out.current_score > stored) {
    row.record->write(save, out.current_score);
    out.new_record = true;
  }
}

void settle_time(State& state, SaveStore& save, const MinigameRow& row, const PlayMeasure& measure, Settlement& out) {
  if (!measure.has_clock) return;
  StoredTime best{row.record->read(save), row.record_fraction->read(save)};
  out.best_seconds = whole_number(best.seconds);
  out.best_milliseconds = whole_number(best.fraction);
  out.current_seconds = measure.time.seconds;
  out.current_milliseconds = measure.time.fraction;
  // The reps must equal the target exactly, 22 or 20 with pro gear. Otherwise the play's time is
  // still reported, but it earns no record and no grade from the table.
  if (row.needs_exact_lifts && (!measure.has_main_object || measure.reps != out.barbell_reps)) return;
  record_test(state, save, row, best, out);
  take(out, row.grade.by_time(state, save, {out.current_seconds, out.current_milliseconds}));
}

void pay_coins(State& state, SaveStore& save, Settlement& out) {
  bool headband = state.head_band_use == 1;
  // The grade is used directly as an index, so it must be a valid one even when the play was left
  // ungraded.
  out.max_added_coins = (headband ? play_coins_with_headband : play_coins)[out.grade];
  // The headband lasts one play: its bonus is already chosen above, so its use and its ownership
  // can both be cleared.
  if (headband) {
    state.head_band_use = 0;
    state.head_band = 0;
    save_key::owned_items[0].write(save, 0);  // item 0, the headband
    save_key::head_band_use.write(save, 0);
  }
  state.coins += out.max_added_coins;
  state.coins = save_key::coins.write(save, state.coins);
  if (state.pro_gear_use == 1) {
    state.pro_gear_use = 0;
    save_key::pro_gear_use.write(save, 0);
  }
}

double weight_step(State& state, SaveStore& save, int grade, int minigame) {
  switch (state.chosen()) {
    case 0:
      return calculate_first_character_weight(state, save, grade, minigame);
    case 1:
      return calculate_second_character_weight(state, save, grade, minigame);
    default:
      return calculate_third_character_weight(state, save, grade, minigame);
  }
}

// Counts plays in a row graded A or better and not below the state's ace grade. The third writes
// the achievement instead of the counters. A lower grade resets a run, and with no run there is
// nothing to save.
void count_ace_run(State& state, SaveStore& save, int grade) {
  if (state.achieves[11] != 0) return;
  if (grade >= state.ace_grade && grade >= grade_a) {
    state.ace_row += 1;
    if (state.ace_row >= 3) {
      save_key::achievement(11).write(save, 1);
    } else {
      save_key::ace_row.write(save, state.ace_row);
      save_key::ace_grade.write(save, state.ace_grade);
    }
  } else if (state.ace_row > 0) {
    state.ace_row = 0;
    state.ace_grade = 0;
    save_key::ace_row.write(save, 0);
    save_key::ace_grade.write(save, 0);
  }
}

// Counts plays made with the power bar active: with 5 counted, the next makes 6 and writes the
// achievement; before that the count is saved.
void count_power_bar_play(State& state, SaveStore& save) {
  if (state.power_bar_use != 1 || state.achieves[12] != 0) return;
  state.juice_games += 1;
  if (state.juice_games >= 6)
    save_key::achievement(12).write(save, 1);
  else
    save_key::juice_games.write(save, state.juice_games);
}

}  // namespace

Settlement settle_play(State& state, SaveStore& save, int minigame, const PlayMeasure& measure) {
  const MinigameRow& row = minigame_row(minigame);
  Settlement out;
  // Read here because pay_coins clears the pro gear later in this same settlement.
  out.barbell_reps = state.pro_gear_use == 1 ? 20 : 22;
  save.open();
  if (row.timed())
    settle_time(state, save, row, measure, out);
  else
    settle_score(state, save, row, measure, out);
  pay_coins(state, save, out);
  out.weight_lost = weight_step(state, save, out.grade, minigame);
  count_ace_run(state, save, out.grade);
  count_power_bar_play(state, save);
  save.close();
  return out;
}

}  // namespace quillon
