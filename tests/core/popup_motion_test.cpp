// The one popup motion with the numbers of each panel: the sizes frame by
// frame from nothing to open, the frame it opens on, and the way it closes.
#include "core/popup_motion.h"

#include <gtest/gtest.h>

#include <vector>

#include "hub/hub_kit.h"
#include "minigames/instructions/instructions.h"
#include "play/results.h"
#include "play/selector.h"

namespace quillon::testing {
namespace {

// Steps a PopupMotion through opening and closing, with no room or drawing, and compares what it
// shows with literal tables. open_fully and close_fully drive the same motion one after the other
// and record scale and backdrop after each step; expect_near_all then holds those lists against
// the numbers of one shape.
struct Sizes {
  std::vector<double> scales, backdrops;
  int opened_on = 0;  // the frame whose step opened it, counted from 1
};

Sizes open_fully(PopupMotion& motion) {
  Sizes out;
  // The cap of 40 ends the loop for a motion that never opens; its 40 entries then fail the length
  // check, as the longest table has 12.
  for (int frame = 1; frame <= 40 && !motion.open(); ++frame) {
    if (motion.step()) out.opened_on = frame;
    out.scales.push_back(motion.scale());
    out.backdrops.push_back(motion.backdrop_alpha());
  }
  return out;
}

Sizes close_fully(PopupMotion& motion) {
  Sizes out;
  // The size that close() itself sets is not recorded: stats_popup jumps to 1.2 here, and its list
  // begins with the 1.0 after the first step.
  motion.close();
  for (int frame = 1; frame <= 40 && !motion.gone(); ++frame) {
    motion.step();
    out.scales.push_back(motion.scale());
    out.backdrops.push_back(motion.backdrop_alpha());
  }
  return out;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  // The lengths must agree before the loop indexes both lists; a failure leaves only this
  // function, and the caller goes on to its next check.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << ", frame " << i + 1;
}

TEST(PopupMotion, EachPanelOpensWithItsOwnNumbers) {
  struct Case {
    const char* panel;
    PopupShape shape;
    std::vector<double> scales;
    std::vector<double> backdrops;
  } cases[] = {
      {"settings panel and cards",
       hub_popup,
       {0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.05, 1},
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5}},
      {"selector, shop and achievements",
       stats_popup,
       {0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.05, 1.2, 1.15, 1.1, 1.05, 1},
       {0.02, 0.04, 0.06, 0.08, 0.1, 0.12, 0.14, 0.16, 0.18, 0.2, 0.2, 0.2}},
      {"results and its buttons", results_pop_in, {0.2, 0.4, 0.6, 0.8, 1.0, 1.1, 1}, {0, 0, 0, 0, 0, 0, 0}},
      {"instructions",
       instructions_popup,
       {0.18333, 0.33611, 0.46343, 0.56953, 0.65794, 1.1, 1},
       {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PopupMotion motion(c.shape);
    Sizes sizes = open_fully(motion);
    expect_near_all(sizes.scales, c.scales, c.panel);
    expect_near_all(sizes.backdrops, c.backdrops, c.panel);
    // The opening step is also the last one recorded, so hub_popup with its 8 sizes opens on frame
    // 8.
    EXPECT_EQ(sizes.opened_on, static_cast<int>(c.scales.size())) << c.panel;
    // Compared exactly, where the table allows 1e-4, so a remainder from adding up steps would
    // fail here.
    EXPECT_EQ(motion.scale(), 1) << c.panel << ": exactly full size once open";
    EXPECT_FALSE(motion.step()) << c.panel << ": it opens once";
  }
}

TEST(PopupMotion, EachPanelClosesWithItsOwnNumbers) {
  struct Case {
    const char* panel;
    PopupShape shape;
    std::vector<double> scales;
    std::vector<double> backdrops;
  } cases[] = {
      {"settings panel and cards", hub_popup, {0.85, 0.65, 0.45, 0.25, 0.05, 0}, {0.3, 0.1, 0, 0, 0, 0}},
      {"selector, shop and achievements", stats_popup, {1.0, 0.8, 0.6, 0.4, 0.2, 0}, {0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
      {"instructions", instructions_popup, {0.8, 0.6, 0.4, 0.2, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PopupMotion motion(c.shape);
    open_fully(motion);
    Sizes sizes = close_fully(motion);
    expect_near_all(sizes.scales, c.scales, c.panel);
    expect_near_all(sizes.backdrops, c.backdrops, c.panel);
    EXPECT_TRUE(motion.gone()) << c.panel;
  }
}

TEST(PopupMotion, ClosingTwiceOrWhileGrowingChangesNothingMore) {
  PopupMotion motion(stats_popup);
  // One step brings the scale to 0.15 only, so the 1.2 below cannot come from growing.
  motion.step();
  motion.close();
  EXPECT_TRUE(motion.closing());
  EXPECT_DOUBLE_EQ(motion.scale(), 1.2) << "it jumps to its closing size";
  // This step takes 0.2 off the closing size of 1.2; a second jump would put the scale back to
  // 1.2.
  motion.step();
  motion.close();
  EXPECT_NEAR(motion.scale(), 1.0, 1e-9) << "a second close does not jump again";
}

}  // namespace
}  // namespace quillon::testing
