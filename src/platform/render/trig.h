#pragma once
// Sine, cosine and arc tangent in degrees from plain arithmetic, so that every
// build and the web give the same bits (libm's differ in the last place).
// Accurate to about 1e-15 for arguments up to a few thousand degrees.
// Multiples of 90 degrees give exact results.

namespace quillon {

double sin_deg(double degrees);
double cos_deg(double degrees);
// Angle of (x, y) in degrees, in (-180, 180]; 0 when both are zero.
double atan2_deg(double y, double x);

}  // namespace quillon
