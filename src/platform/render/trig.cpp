/*
 * Computes sine, cosine and arc tangent in degrees from truncated series, with floor and fabs as
 * the only library arithmetic. sin_deg and cos_deg pass the angle's magnitude to reduce(), then
 * pick a polynomial and sign by quadrant. The reduction stays in degrees until its last step, so a
 * multiple of 90 leaves a remainder of exactly 0. atan2_deg turns its arguments into a ratio in
 * [0, 1] for atan_unit and unfolds the octant afterwards.
 */
#include "platform/render/trig.h"

#include <cmath>

namespace quillon {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad_per_deg = pi / 180;
constexpr double deg_per_rad = 180 / pi;

// Up to 18! the product fits a double's 53 bits exactly, so the division is the one rounding step.
constexpr double inverse_factorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return 1 / f;
}

// Taylor series on |x| <= pi/4; the first dropped term is below 1e-18.
double sin_poly(double x) {
  double x2 = x * x;
  // Horner's scheme from the highest power inward; the leading x is added last, so the small
  // correction costs little precision.
  double p = -inverse_factorial(17);
  p = p * x2 + inverse_factorial(15);
  p = p * x2 - inverse_factorial(13);
  p = p * x2 + inverse_factorial(11);
  p = p * x2 - inverse_factorial(9);
  p = p * x2 + inverse_factorial(7);
  p = p * x2 - inverse_factorial(5);
  p = p * x2 + inverse_factorial(3);
  return x - x * x2 * p;
}

double cos_poly(double x) {
  double x2 = x * x;
  double p = inverse_factorial(18);
  p = p * x2 - inverse_factorial(16);
  p = p * x2 + inverse_factorial(14);
  p = p * x2 - inverse_factorial(12);
  p = p * x2 + inverse_factorial(10);
  p = p * x2 - inverse_factorial(8);
  p = p * x2 + inverse_factorial(6);
  p = p * x2 - inverse_factorial(4);
  p = p * x2 + inverse_factorial(2);
  return 1 - x2 * p;
}

// |degrees| split into a quadrant count and a remainder in [-45, 45].
struct Reduced {
  int quadrant;
  double radians;
};

Reduced reduce(double degrees) {
  // Subtracts whole turns; rounding can leave exactly 360, which the next line folds to 0.
  double d = degrees - 360 * std::floor(degrees / 360);
  if (d >= 360) d -= 360;
  double q = std::floor((d + 45) / 90);
  double r = d - 90 * q;
  // The mask wraps the last eighth of a turn: 315 gives q = 4, so quadrant 0 with remainder -45.
  return {int(q) & 3, r * rad_per_deg};
}

// atan on [0, 1], in radians.
double atan_unit(double t) {
  constexpr double tan15 = 0.26794919243112270;  // 2 - sqrt(3)
  constexpr double sqrt3 = 1.7320508075688772;
  double base = 0;
  // Uses atan(t) = 30 degrees + atan((t*sqrt3 - 1) / (t + sqrt3)) to bring t within tan 15 of
  // zero, where the series converges fast; t = 1 becomes about 0.268.
  if (t > tan15) {
    t = (t * sqrt3 - 1) / (t + sqrt3);
    base = pi / 6;
  }
  double t2 = t * t;
  double p = 1.0 / 27;
  for (int n = 25; n >= 3; n -= 2) p = 1.0 / n - t2 * p;
  p = 1 - t2 * p;
  return base + t * p;
}

}  // namespace

double sin_deg(double degrees) {
  // Infinity minus itself is NaN, and NaN stays NaN.
  if (!std::isfinite(degrees)) return degrees - degrees;
  double sign = degrees < 0 ? -1 : 1;
  Reduced r = reduce(std::fabs(degrees));
  double s;
  switch (r.quadrant) {
    case 0:
      s = sin_poly(r.radians);
      break;
    case 1:
      s = cos_poly(r.radians);
      break;
    case 2:
      s = -sin_poly(r.radians);
      break;
    default:
      s = -cos_poly(r.radians);
      break;
  }
  return sign * s;
}

double cos_deg(double degrees) {
  if (!std::isfinite(degrees)) return degrees - degrees;
  Reduced r = reduce(std::fabs(degrees));
  switch (r.quadrant) {
    case 0:
      return cos_poly(r.radians);
    case 1:
      return -sin_poly(r.radians);
    case 2:
      return -cos_poly(r.radians);
    default:
      return sin_poly(r.radians);
  }
}

double atan2_deg(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double ax = std::fabs(x), ay = std::fabs(y);
  if (ax == 0 && ay == 0) return 0;
  double a;
  // Exactly 45 without rounding, and two infinities never reach the division.
  if (ax == ay) {
    a = 45;
  } else if (ay < ax) {
    a = atan_unit(ay / ax) * deg_per_rad;
  } else {
    // Swapping the ratio keeps it within atan_unit's range: x = 1, y = 2 gives 90 - 26.57 = 63.43.
    a = 90 - atan_unit(ax / ay) * deg_per_rad;
  }
  if (x < 0) a = 180 - a;
  return y < 0 ? -a : a;
}

}  // namespace quillon
