#pragma once
// The small motions the play screens share: sizes that step towards a limit
// and coordinates that ease towards a target. Sizes move by steps such as 0.1
// or 0.15, which binary doubles never hit exactly, so limits are compared with
// a tolerance far below any step.
#include <cmath>

namespace quillon {

constexpr double size_tolerance = 1e-6;

inline bool at_least(double value, double limit) { return value >= limit - size_tolerance; }
inline bool at_most(double value, double limit) { return value <= limit + size_tolerance; }

// Moves `value` by 1/divisor of its distance to `target`, or onto it once
// within half a pixel; true when it is there.
inline bool ease_towards(double& value, double target, double divisor) {
  if (std::abs(target - value) < 0.5) {
    value = target;
    return true;
  }
  value += (target - value) / divisor;
  return false;
}

// The press bounce of buttons: back to full size by 0.1 a frame.
inline void grow_back(double& scale) {
  if (scale < 1) scale = at_least(scale + 0.1, 1) ? 1 : scale + 0.1;
}

}  // namespace quillon
