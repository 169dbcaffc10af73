#include "core/clocks.h"

#include <cmath>

#include "core/save_keys.h"
#include "platform/runtime/clock.h"

namespace quillon {

namespace {

void end_refill(State& state, SaveStore& save) {
  state.energy = max_energy;
  state.energy_filling = 0;
  state.energy_date = 0;
  state.energy_seconds = 0;
  save_key::energy.write(save, max_energy);
  save_key::energy_filling.write(save, 0);
  save_key::energy_seconds.write(save, 0);
  save_key::energy_date.write(save, 0);
}

bool daily_at_zero(const State& state) {
  return !(state.daily_hours > 0 || state.daily_minutes > 0 || state.daily_seconds > 0);
}

void daily_step(State& state) {
  if (state.daily_seconds > 0) state.daily_seconds -= 1;
  if (state.daily_seconds <= 0) {
    if (state.daily_minutes > 0) {
      state.daily_minutes -= 1;
      state.daily_seconds = 59;
    } else if (state.daily_hours > 0) {
      state.daily_hours -= 1;
      state.daily_minutes = 59;
      state.daily_seconds = 59;
    }
  }
}

// A full countdown takes 84,960 steps; a save file can hold no longer one,
// so more steps than this only come from a damaged file and must not hang the start.
constexpr double max_catch_up_steps = 200000;

}  // namespace

double seconds_away(double from_days, double to_days) {
  // Days carry about a microsecond of rounding at today's dates; without this
  // a span of exactly 61 s could read 61.0000001 and count one step too many.
  double span = std::round(seconds_between(from_days, to_days) * 1000) / 1000;
  return std::isfinite(span) && span > 0 ? span : 0;
}

bool refill_should_run(const State& state) {
  return state.power_bar_use == 0 && (state.energy <= 0 || state.energy_filling == 1);
}

void start_refill(State& state, SaveStore& save) {
  if (state.energy_filling != 0) return;
  state.energy_filling = 1;
  save.open();
  save_key::energy_filling.write(save, 1);
  save.close();
}

bool refill_tick(State& state, SaveStore& save, double now) {
  if (state.power_bar_use != 0) return false;
  state.energy_seconds += 1;
  save.open();
  if (state.energy_seconds >= refill_seconds || state.energy >= max_energy) {
    end_refill(state, save);
    save.close();
    return false;
  }
  state.energy_date = now;
  save_key::energy_seconds.write(save, state.energy_seconds);
  save_key::energy_date.write(save, now);
  save.close();
  return true;
}

void energy_catch_up(State& state, SaveStore& save, double now) {
  if (state.energy_filling != 1) return;
  // A countdown that never counted a second has no date: the span is then the whole epoch.
  double away = seconds_away(state.energy_date, now);
  if (away >= catch_up_refill_seconds) {
    end_refill(state, save);
  } else {
    state.energy_seconds += away;
    save_key::energy_seconds.write(save, state.energy_seconds);
  }
}

bool power_bar_tick(State& state, SaveStore& save) {
  state.power_bar_timer -= 1;
  save.open();
  if (state.power_bar_timer > 0) {
    save_key::power_bar_timer.write(save, state.power_bar_timer);
    save.close();
    return true;
  }
  state.power_bar_timer = 0;
  state.power_bar_use = 0;
  if (state.achieves[12] == 0 && state.juice_games > 0) {
    state.juice_games = 0;
    save_key::juice_games.write(save, 0);
  }
  state.power_bar = 0;
  save_key::owned_items[2].write(save, 0);  // item 2, the power bar
  save_key::power_bar_use.write(save, 0);
  save_key::power_bar_timer.write(save, 0);
  save.close();
  return false;
}

bool daily_counting(const State& state) { return !daily_at_zero(state); }

void decrement_daily(State& state, SaveStore& save, double now) {
  daily_step(state);
  state.daily_time = now;
  save_key::daily_time.write(save, now);
  save_key::daily_hours.write(save, state.daily_hours);
  save_key::daily_minutes.write(save, state.daily_minutes);
  save_key::daily_seconds.write(save, state.daily_seconds);
}

bool daily_tick(State& state, SaveStore& save, double now) {
  save.open();
  decrement_daily(state, save, now);
  save.close();
  return !daily_at_zero(state);
}

void calculate_time_difference(State& state, SaveStore& save, double now) {
  if (daily_at_zero(state)) return;
  double steps = std::ceil(seconds_away(state.daily_time, now));
  if (steps > max_catch_up_steps) steps = max_catch_up_steps;
  for (double step = 0; step < steps && !daily_at_zero(state); ++step) decrement_daily(state, save, now);
}

}  // namespace quillon
