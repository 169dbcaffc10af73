#pragma once
// Date-times are days since 1970-01-01 00:00 UTC with the time of day as the
// fraction, so spans never depend on the time zone. The game only ever asks
// for "now" and for the seconds between two date-times.
#include <cstdint>
#include <functional>

namespace quillon {

constexpr double seconds_per_day = 86400.0;

inline double seconds_between(double from_days, double to_days) { return (to_days - from_days) * seconds_per_day; }

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;            // date-time in days
  virtual int64_t milliseconds() const = 0;  // a monotonic millisecond count
  virtual void advance_frame() {}            // called once per game frame
};

// Game time: starts at a given date-time and moves one second per 30 frames.
// Headless runs and tests use it so that a run is the same whenever it is made.
class FrameClock : public Clock {
 public:
  explicit FrameClock(double start_days = 0) : start_(start_days) {}
  double now() const override;
  int64_t milliseconds() const override;
  void advance_frame() override { ++frames_; }

  void set_now(double days);  // jump the date-time (forward or back)
  void shift_seconds(double seconds) { set_now(now() + seconds / seconds_per_day); }

 private:
  double start_;
  int64_t frames_ = 0;
};

// The real wall clock, for players.
class SystemClock : public Clock {
 public:
  double now() const override;
  int64_t milliseconds() const override;
};

}  // namespace quillon
