#pragma once
// Plane geometry in room pixels, where y grows downward: distances and
// directions between points, with directions in degrees counter-clockwise
// from the positive x axis as they appear on screen. The angles go through
// our own trigonometry (trig.h), so they come out the same on every build.
#include <cmath>

#include "platform/render/trig.h"

namespace quillon {

inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Degrees counter-clockwise from the positive x axis, on a screen whose y grows downward.
inline double point_direction(double x1, double y1, double x2, double y2) {
  double degrees = atan2_deg(y1 - y2, x2 - x1);
  return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace quillon
