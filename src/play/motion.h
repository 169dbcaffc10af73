#pragma once
// The small motions the play screens share: sizes that step towards a limit
// (compared with the tolerance of the popup motion) and coordinates that ease
// towards a target.
#include <cmath>

#include "core/popup_motion.h"

namespace quillon {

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
