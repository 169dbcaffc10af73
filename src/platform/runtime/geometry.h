#pragma once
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

inline double lengthdir_x(double length, double direction) { return length * cos_deg(direction); }
inline double lengthdir_y(double length, double direction) { return -length * sin_deg(direction); }

}  // namespace quillon
