#pragma once
// One seeded generator for the whole game (a small PCG), so a seed and the
// input of a play reproduce it exactly on every build.
#include <cstdint>

namespace quillon {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next();
  double real(double limit);                   // [0, limit)
  double real_range(double low, double high);  // [low, high)
  int whole(int limit);                        // 0 to limit, both included
  int whole_range(int low, int high);          // low to high, both included
  // Where the generator stands, for a replay's checks.
  uint64_t position() const { return state_ ^ (increment_ << 1); }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace quillon
