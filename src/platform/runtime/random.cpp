/*
 * Real and whole draws advance one shared 64-bit state through next(), so the order of calls
 * decides what each one returns.
 */
#include "platform/runtime/random.h"

namespace quillon {

void Random::reseed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd, or the state would not run through its full period.
  increment_ = (seed << 1u) | 1u;
  next();
  state_ += seed;
  next();
}

uint32_t Random::next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  return (shifted >> rotation) | (shifted << ((-rotation) & 31u));
}

double Random::real(double limit) {
  // 53 random bits give every double in [0, 1) the same chance.
  uint64_t bits = (static_cast<uint64_t>(next()) << 21) ^ (next() >> 11);
  return static_cast<double>(bits & ((1ULL << 53) - 1)) / 9007199254740992.0 * limit;
}

double Random::real_range(double low, double high) { return low + real(high - low); }

// A draw is scaled by limit + 1 and its high half kept: with limit 9, a draw of 2^31 gives 5. A
// limit of zero or less gives 0 without a draw.
int Random::whole(int limit) {
  if (limit <= 0) return 0;
  uint64_t span = static_cast<uint64_t>(limit) + 1;
  return static_cast<int>((static_cast<uint64_t>(next()) * span) >> 32);
}

int Random::whole_range(int low, int high) {
  if (high < low) return low;
  return low + whole(high - low);
}

}  // namespace quillon
