/*
 * Counts game time in frames and reads real time from the system's clocks, wall time for dates and
 * steady time for milliseconds.
 */
#include "platform/runtime/clock.h"

#include <chrono>

namespace quillon {

double FrameClock::now() const { return start_ + static_cast<double>(frames_) / (30.0 * seconds_per_day); }

// Worked out from the whole count, so rounding never adds up: frames 1, 2, 3 give 33, 66, 100.
int64_t FrameClock::milliseconds() const { return frames_ * 1000 / 30; }

void FrameClock::set_now(double days) { start_ = days - static_cast<double>(frames_) / (30.0 * seconds_per_day); }

double SystemClock::now() const {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  double seconds = std::chrono::duration<double>(since_epoch).count();
  return seconds / seconds_per_day;
}

int64_t SystemClock::milliseconds() const {
  auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
}

}  // namespace quillon
