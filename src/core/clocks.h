#pragma once
// The rules of the energy refill, the power bar and the daily-gift countdown.
// The hub manager and the results screen both tick these clocks, so the rules
// live here once; each function writes its keys through the save file.
#include "core/state.h"
#include "platform/save/store.h"

namespace quillon {

constexpr int refill_seconds = 300;
constexpr int catch_up_refill_seconds = 180;
constexpr int power_bar_seconds = 180;
constexpr int clock_tick_frames = 30;

// Seconds between two date-times; a clock set back counts as no time away.
double seconds_away(double from_days, double to_days);

// Refill countdown: true when the countdown should run this frame.
bool refill_should_run(const State& state);
// Marks the refill as running (writes "energy" "filling" 1 once).
void start_refill(State& state, SaveStore& save);
// One counted second; true when the timer must be started again.
bool refill_tick(State& state, SaveStore& save, double now);
// At the start of the hub, inside the open file of the full load.
void energy_catch_up(State& state, SaveStore& save, double now);

// One second of the power bar; true while it still runs. `achievement12` tells
// whether the juice achievement is unlocked.
bool power_bar_tick(State& state, SaveStore& save);

// What shows the power bar and must look again when it runs out in the hub
// (the shop's power-bar button); the hub manager tells every instance that is one.
class PowerBarWatcher {
 public:
  virtual void power_bar_ran_out() = 0;

 protected:
  ~PowerBarWatcher() = default;
};

bool daily_counting(const State& state);
// One step of the countdown with its writes, inside the caller's open file.
void decrement_daily(State& state, SaveStore& save, double now);
// One tick of the running countdown; true while it still counts.
bool daily_tick(State& state, SaveStore& save, double now);
// The countdown made up for the time the game was closed, inside the full load.
void calculate_time_difference(State& state, SaveStore& save, double now);

}  // namespace quillon
