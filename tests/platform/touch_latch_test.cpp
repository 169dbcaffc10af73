/*
 * Checks the path of touches and keys from page events to game frames. Events gather in a
 * TouchLatch between frames, take() hands them over as one FrameInput, and Input turns successive
 * frames into pressed, held and released. Further tests cover the numbering of touches as fingers
 * 0 and 1 and the scaling of page points to room points.
 */
#include "platform/runtime/touch_latch.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Feeds the latch's frames to the engine's own input, as the page does.
struct Frames {
  TouchLatch latch;
  Input input;
  // Each call takes one frame from the latch and returns the same Input object, so a reference
  // kept from an earlier call shows the newest frame. Check it before calling next() again.
  const Input& next() {
    input.advance(latch.take());
    return input;
  }
};

// Down, move and up all come before the first take(), yet the press has to last one frame, at the
// moved position, with the release held over to the second.
TEST(TouchLatch, ATapBetweenTwoFramesIsStillAPressAndThenARelease) {
  Frames f;
  f.latch.down(0, 100, 200);
  f.latch.move(0, 104, 203);
  f.latch.up(0);
  const Input& first = f.next();
  EXPECT_TRUE(first.pressed(0));
  EXPECT_DOUBLE_EQ(first.x(0), 104);
  EXPECT_DOUBLE_EQ(first.y(0), 203);
  EXPECT_TRUE(f.next().released(0));
  EXPECT_FALSE(f.next().held(0));
}

TEST(TouchLatch, AHeldTouchStaysHeldAndFollowsTheFinger) {
  Frames f;
  f.latch.down(0, 10, 10);
  EXPECT_TRUE(f.next().pressed(0));
  f.latch.move(0, 30.25, 40.5);
  const Input& moved = f.next();
  EXPECT_TRUE(moved.held(0));
  EXPECT_FALSE(moved.pressed(0));
  EXPECT_DOUBLE_EQ(moved.x(0), 30.25);
  EXPECT_DOUBLE_EQ(moved.y(0), 40.5);
  f.latch.up(0);
  EXPECT_TRUE(f.next().released(0));
}

TEST(TouchLatch, TwoFingersAreIndependent) {
  Frames f;
  f.latch.down(0, 1, 1);
  f.next();
  f.latch.down(1, 500, 900);
  f.latch.up(1);
  const Input& input = f.next();
  EXPECT_TRUE(input.held(0));
  EXPECT_FALSE(input.pressed(0));
  EXPECT_TRUE(input.pressed(1));
  EXPECT_DOUBLE_EQ(input.x(1), 500);
  EXPECT_TRUE(f.next().released(1));
  // Reads the input directly, because another next() would move on a frame.
  EXPECT_TRUE(f.input.held(0));
}

TEST(TouchLatch, AKeyTappedBetweenFramesCounts) {
  Frames f;
  f.latch.key(Key::up, true);
  f.latch.key(Key::up, false);
  EXPECT_TRUE(f.next().key_pressed(Key::up));
  EXPECT_FALSE(f.next().key_held(Key::up));
  f.latch.key(Key::down, true);
  f.next();
  EXPECT_TRUE(f.next().key_held(Key::down));
}

TEST(TouchLatch, LettingGoReleasesEverythingHeld) {
  Frames f;
  f.latch.down(0, 5, 5);
  f.latch.down(1, 6, 6);
  f.latch.key(Key::down, true);
  f.next();
  f.latch.release_all();
  const Input& input = f.next();
  EXPECT_TRUE(input.released(0));
  EXPECT_TRUE(input.released(1));
  EXPECT_FALSE(input.key_held(Key::down));
}

TEST(TouchLatch, FingersBeyondTheSecondAreIgnored) {
  TouchLatch latch;
  latch.down(2, 1, 1);
  latch.down(-1, 1, 1);
  latch.move(5, 1, 1);
  FrameInput input = latch.take();
  EXPECT_FALSE(input.fingers[0].down);
  EXPECT_FALSE(input.fingers[1].down);
}

// Touch identifiers are arbitrary numbers. A claim gives the lowest free slot, or the slot that
// touch already has, and a release leaves the other finger's number alone: once 17 lets go, 23
// gets slot 0 while 4 stays in slot 1.
TEST(FingerSlots, TheFirstTouchIsFingerZeroAndTheSecondFingerOne) {
  FingerSlots slots;
  EXPECT_EQ(slots.claim(17), 0);
  EXPECT_EQ(slots.claim(4), 1);
  EXPECT_EQ(slots.claim(99), std::nullopt);  // a third finger
  EXPECT_EQ(slots.claim(17), 0);             // the same touch again
  EXPECT_EQ(slots.find(4), 1);
  EXPECT_EQ(slots.release(17), 0);
  EXPECT_EQ(slots.find(17), std::nullopt);
  EXPECT_EQ(slots.find(4), 1);  // the second finger keeps its slot
  EXPECT_EQ(slots.claim(23), 0);
  EXPECT_EQ(slots.release(99), std::nullopt);
  slots.clear();
  EXPECT_EQ(slots.find(4), std::nullopt);
}

// The box's corner is subtracted before scaling: (195, 304.5) gives 195 * 640 / 390 = 320 and
// 292.5 * 960 / 585 = 480.
TEST(ToRoom, MapsTheViewBoxOntoTheRoomWithoutRounding) {
  const ViewBox phone{0, 12, 390, 585};  // a 390 px wide phone, canvas a little below the top
  struct Case {
    double page_x, page_y, room_x, room_y;
  } cases[] = {
      {0, 12, 0, 0},
      {390, 597, 640, 960},
      {195, 304.5, 320, 480},
      {0.5, 12.25, 0.5 * 640 / 390, 0.25 * 960 / 585},
      {-10, 0, -10.0 * 640 / 390, -12.0 * 960 / 585},  // in the bars, outside the room
  };
  for (const Case& c : cases) {
    RoomPoint p = to_room(phone, c.page_x, c.page_y);
    EXPECT_NEAR(p.x, c.room_x, 1e-9) << c.page_x;
    EXPECT_NEAR(p.y, c.room_y, 1e-9) << c.page_y;
  }
  // With no width or height there is nothing to divide by, so the point comes back as it was.
  RoomPoint none = to_room(ViewBox{0, 0, 0, 0}, 3, 4);  // a canvas not laid out yet
  EXPECT_EQ(none.x, 3);
  EXPECT_EQ(none.y, 4);
}

}  // namespace
}  // namespace quillon
