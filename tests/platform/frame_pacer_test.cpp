/*
 * Feeds a FramePacer the real time between display refreshes and checks how many
 * thirtieth-of-a-second game frames each call asks for. The pacer carries unused time from call to
 * call, so each test starts a fresh one and the order of its calls matters. Random jitter uses
 * fixed seeds, which makes a failure repeatable.
 */
#include "platform/runtime/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace quillon {
namespace {

// Game frames run over `seconds` of real time shown at `hertz`, one call per refresh.
int frames_over(double seconds, double hertz, double jitter_seconds = 0, unsigned seed = 1) {
  FramePacer pacer;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> wobble(-jitter_seconds, jitter_seconds);
  int frames = 0;
  int refreshes = static_cast<int>(std::lround(seconds * hertz));
  for (int i = 0; i < refreshes; ++i) frames += pacer.advance(1.0 / hertz + wobble(random));
  return frames;
}

TEST(FramePacer, RunsThirtyGameFramesASecondAtEveryDisplayRate) {
  for (double hertz : {30.0, 48.0, 60.0, 75.0, 90.0, 120.0, 144.0, 240.0}) {
    SCOPED_TRACE(hertz);
    EXPECT_NEAR(frames_over(10, hertz), 300, 1);
    // At 240 Hz, 2400 wobbles add up to a drift of a frame or so, hence the wider tolerance.
    EXPECT_NEAR(frames_over(10, hertz, 0.0015), 300, 3);
  }
}

TEST(FramePacer, SixtyHertzAlternatesBetweenNoFrameAndOne) {
  FramePacer pacer;
  std::vector<int> runs;
  for (int i = 0; i < 8; ++i) runs.push_back(pacer.advance(1.0 / 60));
  EXPECT_EQ(runs, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
}

// Refreshes here last 32.5 to 34.1 ms, so a slightly short one must still give its frame, not 0
// now and 2 later.
TEST(FramePacer, AJitteryThirtyHertzDisplayRunsOneFramePerRefresh) {
  FramePacer pacer;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> wobble(-0.0008, 0.0008);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(pacer.advance(1.0 / 30 + wobble(random)), 1) << "refresh " << i;
}

TEST(FramePacer, AStallComesBackAsAQuarterSecondAtMost) {
  FramePacer pacer;
  EXPECT_EQ(pacer.advance(5.0), 7);  // 0.25 s: seven frames and half of the next
  EXPECT_EQ(pacer.advance(1.0 / 60), 1);
  EXPECT_EQ(pacer.advance(1.0 / 60), 0);
  EXPECT_EQ(pacer.advance(1.0 / 60), 1);
}

TEST(FramePacer, ClockGoingBackOrBrokenRunsNothing) {
  FramePacer pacer;
  EXPECT_EQ(pacer.advance(-3), 0);
  EXPECT_EQ(pacer.advance(std::nan("")), 0);
  // Exactly one frame shows that neither the negative time nor the NaN stayed in the carried time.
  EXPECT_EQ(pacer.advance(1.0 / 30), 1);
}

}  // namespace
}  // namespace quillon
