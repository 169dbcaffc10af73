#pragma once
// Saved values are doubles, and a damaged save file can hold any of them far
// outside what an int can take; the play screens count in ints, so they take
// saved values through here.
#include <algorithm>
#include <cmath>

namespace quillon {

constexpr double whole_number_limit = 1e9;

// Towards zero, as a cast would, but held within +-1e9.
inline int whole_number(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -whole_number_limit, whole_number_limit));
}

}  // namespace quillon
