/*
 * Holds the degree-based sine, cosine and arctangent to within 1e-12 or tighter of libm over a
 * sweep of arguments, then demands exact equality at right angles, where a conversion to radians
 * leaves small residues.
 */
#include "platform/render/trig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillon {
namespace {

TEST(Trig, MatchesLibmClosely) {
  for (double d = -1000; d <= 1000; d += 0.37) {
    double r = d * 3.14159265358979323846 / 180;
    EXPECT_NEAR(sin_deg(d), std::sin(r), 1e-13) << d;
    EXPECT_NEAR(cos_deg(d), std::cos(r), 1e-13) << d;
  }
  for (double y = -3; y <= 3; y += 0.25) {
    for (double x = -3; x <= 3; x += 0.25) {
      // Steps of 0.25 are exact in binary, so the loops do meet the origin, which has no direction
      // to compare; the exact test below pins it to 0.
      if (x == 0 && y == 0) continue;
      EXPECT_NEAR(atan2_deg(y, x), std::atan2(y, x) * 180 / 3.14159265358979323846, 1e-12) << y << " " << x;
    }
  }
}

TEST(Trig, RightAnglesAreExact) {
  struct Case {
    double deg, sin, cos;
  };
  const Case cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {720, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(sin_deg(c.deg), c.sin) << c.deg;
    EXPECT_EQ(cos_deg(c.deg), c.cos) << c.deg;
  }
  EXPECT_EQ(atan2_deg(0, 1), 0);
  EXPECT_EQ(atan2_deg(1, 0), 90);
  EXPECT_EQ(atan2_deg(0, -1), 180);
  EXPECT_EQ(atan2_deg(-1, 0), -90);
  EXPECT_EQ(atan2_deg(5, 5), 45);
  EXPECT_EQ(atan2_deg(-5, -5), -135);
  EXPECT_EQ(atan2_deg(0, 0), 0);
}

}  // namespace
}  // namespace quillon
