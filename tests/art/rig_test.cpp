// The rig: where the hands are, how far the figure reaches, and animations
// that land on their key poses.
#include "art/characters/rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace quillon {
namespace {

// Checks that the rig's answers agree with its drawing: hands_of, figure_bounds and draw_character
// are asked about the same character, body and pose, and the pixels settle it. Most tests walk
// key_poses(); where pixels are needed, draw() makes an image just large enough for the bounds and
// hands those bounds back, and alpha_at() needs the same bounds to find a figure point in that
// image. Later tests turn poses into pictures through character_animation and rasterize_picture,
// or draw on a canvas of their own. Figure coordinates have x = 0 down the middle of the standing
// figure and y growing downwards from the ground, so raised things have negative y.
struct NamedPose {
  const char* name;
  Pose pose;
};

std::vector<NamedPose> key_poses() {
  return {{"stand", poses::stand()},
          {"idle", poses::idle(0.4)},
          {"jump_crouch", poses::jump_crouch()},
          {"jump_air", poses::jump_air()},
          {"jump_land", poses::jump_land()},
          {"barbell_down", poses::barbell_down()},
          {"barbell_mid", poses::barbell_mid()},
          {"barbell_up", poses::barbell_up()},
          {"punch_guard", poses::punch_guard()},
          {"punch_left", poses::punch(Side::left)},
          {"punch_right", poses::punch(Side::right)},
          {"step_up_left", poses::step_up(Side::left)},
          {"step_up_right", poses::step_up(Side::right)},
          {"step_down", poses::step_down()},
          {"lean_left", poses::lean(Side::left)},
          {"lean_right", poses::lean(Side::right)},
          {"fall_left", poses::fall(Side::left)},
          {"fall_right", poses::fall(Side::right)},
          {"dumbbell_rest", poses::dumbbell_rest()},
          {"dumbbell_left", poses::dumbbell_lift(Side::left)},
          {"dumbbell_right", poses::dumbbell_lift(Side::right)},
          {"dumbbell_up", poses::dumbbell_up()},
          {"cheer", poses::cheer()}};
}

// The figure drawn at full size into its own bounds; returns the offset of its origin.
Image draw(int character, double body, const Pose& pose, FigureBounds& box, Expression e = Expression::neutral) {
  // The two extra pixels and the shift by one leave a clear rim round the bounds. With left -100.5
  // and right 100.5 the image is 203 wide and the bounds run from x = 1 to 202, so columns 0 and
  // 202 stay empty unless paint leaves the bounds.
  box = figure_bounds(character, body, pose);
  Image image = Image::make(int(std::ceil(box.right - box.left)) + 2, int(std::ceil(box.bottom - box.top)) + 2);
  VectorCanvas canvas(image);
  canvas.translate(1 - box.left, 1 - box.top);
  draw_character(canvas, character, body, pose, e);
  return image;
}

uint8_t alpha_at(const Image& image, const FigureBounds& box, Point2 p) {
  // The same shift as in draw(): a point at box.left falls in column 1. A point outside the image
  // reads as clear, so a misplaced hand fails the test rather than reading past the pixels.
  int x = int(std::floor(p.x - box.left + 1)), y = int(std::floor(p.y - box.top + 1));
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  return alpha_of(image.at(x, y));
}

TEST(Rig, HandsAreWhereTheFistsAreDrawn) {
  for (int c = 0; c < 3; ++c)
    for (double body : {0.0, 2.5, 5.0})
      for (const NamedPose& p : key_poses()) {
        FigureBounds box;
        Image image = draw(c, body, p.pose, box);
        HandPositions hands = hands_of(c, body, p.pose);
        for (Point2 hand : {hands.left, hands.right}) {
          EXPECT_GT(hand.x, box.left) << p.name;
          EXPECT_LT(hand.x, box.right) << p.name;
          EXPECT_GT(hand.y, box.top) << p.name;
          EXPECT_LT(hand.y, box.bottom) << p.name;
          // Full alpha, not merely some: the hand's point must lie inside solid paint, not on a
          // soft rim or beside the figure.
          EXPECT_EQ(alpha_at(image, box, hand), 255) << p.name << " character " << c << " body " << body;
        }
      }
}

TEST(Rig, HandsAreOnTheirOwnSides) {
  for (int c = 0; c < 3; ++c) {
    HandPositions rest = hands_of(c, 2, poses::stand());
    EXPECT_LT(rest.left.x, 0);
    EXPECT_GT(rest.right.x, 0);
    // Standing is symmetric, so the two hands mirror each other about x = 0.
    EXPECT_NEAR(rest.left.x, -rest.right.x, 1e-9);
    // Raised hands are above the head's middle; a curl lifts only its own side.
    HandPositions up = hands_of(c, 2, poses::barbell_up());
    EXPECT_LT(up.left.y, -560);
    HandPositions curl = hands_of(c, 2, poses::dumbbell_lift(Side::right));
    // Smaller y is higher: the curling hand must rise more than 100 units, while the other may
    // shift by up to 30.
    EXPECT_LT(curl.right.y, rest.right.y - 100);
    EXPECT_NEAR(curl.left.y, rest.left.y, 30);
  }
}

TEST(Rig, DrawingStaysInsideItsBounds) {
  for (int c = 0; c < 3; ++c)
    for (double body : {0.0, 5.0})
      for (const NamedPose& p : key_poses())
        for (Expression e : {Expression::neutral, Expression::effort, Expression::ouch, Expression::happy}) {
          FigureBounds box;
          Image image = draw(c, body, p.pose, box, e);
          // Any paint on the outermost pixels has crossed the clear rim that draw() leaves, which
          // means figure_bounds came out too small for this pose or expression.
          bool edge = false;
          for (int x = 0; x < image.width; ++x)
            edge = edge || alpha_of(image.at(x, 0)) || alpha_of(image.at(x, image.height - 1));
          for (int y = 0; y < image.height; ++y)
            edge = edge || alpha_of(image.at(0, y)) || alpha_of(image.at(image.width - 1, y));
          EXPECT_FALSE(edge) << p.name << " character " << c << " body " << body;
        }
}

TEST(Rig, FeetStandOnTheGroundUnlessRisen) {
  for (int c = 0; c < 3; ++c) {
    for (const NamedPose& p : key_poses()) {
      // A risen pose moves the bottom up by its rise, lessened by its squash; adding that back
      // gives the sole's depth as if standing. With rise 200 and squash 0, a bottom of -190 gives
      // 10, and 6 to 14 passes.
      FigureBounds box = figure_bounds(c, 1, p.pose);
      // The sole's outline ends a few units below the ground line.
      EXPECT_NEAR(box.bottom + p.pose.rise * (1 - p.pose.squash), 10, 4) << p.name;
    }
  }
  // The loop above cancels the rise, so it would also accept a jump that never leaves the ground;
  // this one asks for a real height.
  EXPECT_LT(figure_bounds(0, 1, poses::jump_air()).bottom, -100);
}

TEST(Rig, HeavierIsWiderAndEveryStateDiffers) {
  for (int c = 0; c < 3; ++c) {
    // Starts wider than any figure so that state 0 passes; from then on each state must be
    // strictly narrower than the one before it.
    double last = 1e9;
    for (int state = 0; state <= 5; ++state) {
      FigureBounds b = figure_bounds(c, state, poses::stand());
      EXPECT_LT(b.right - b.left, last) << "character " << c << " state " << state;
      last = b.right - b.left;
    }
  }
}

TEST(Rig, BlendRunsFromOnePoseToTheOther) {
  Pose a = poses::jump_crouch(), b = poses::jump_air();
  Pose mid = blend(a, b, 0.5);
  EXPECT_DOUBLE_EQ(blend(a, b, 0).rise, a.rise);
  EXPECT_DOUBLE_EQ(blend(a, b, 1).rise, b.rise);
  // Halfway is the plain average of both poses; blend itself adds no easing.
  EXPECT_DOUBLE_EQ(mid.hip[0], (a.hip[0] + b.hip[0]) / 2);
  EXPECT_DOUBLE_EQ(ease_in_out(0), 0);
  EXPECT_DOUBLE_EQ(ease_in_out(1), 1);
  EXPECT_DOUBLE_EQ(ease_in_out(0.5), 0.5);
  // A straight line would pass the three checks above; only a slow start gives less than 0.1 here.
  EXPECT_LT(ease_in_out(0.1), 0.1);
}

TEST(Rig, AnimationLandsOnItsKeyPoses) {
  std::vector<KeyPose> keys{{poses::jump_crouch(), Expression::effort},
                            {poses::jump_air(), Expression::happy},
                            {poses::jump_land(), Expression::neutral}};
  // Character 2 at body state 3, nine frames at a quarter of full size.
  PictureDecl d = character_animation("test_jump", 2, 3, keys, 9, 0.25f);
  Sprite s = rasterize_picture(d);
  ASSERT_EQ(s.frames.size(), 9u);
  // Key i lands on frame i * (frames - 1) / (keys - 1): 0, 4 and 8.
  for (int k = 0; k < 3; ++k) {
    Image expected = Image::make(s.frames[0].width, s.frames[0].height);
    VectorCanvas canvas(expected);
    // Scale comes before translate so that the origin is given in figure units: an origin_x of 200
    // lands on pixel 50. The other way round it would land on pixel 200 and no hash would match.
    canvas.scale(0.25);
    canvas.translate(d.origin_x, d.origin_y);
    draw_character(canvas, 2, 3, keys[size_t(k)].pose, keys[size_t(k)].expression);
    EXPECT_EQ(image_hash(s.frames[size_t(k * 4)]), image_hash(expected)) << "key " << k;
  }
  // Frame 2 lies midway between the first two keys, so it must be a drawing of its own and not a
  // key held over.
  EXPECT_NE(image_hash(s.frames[2]), image_hash(s.frames[0]));
  EXPECT_NE(image_hash(s.frames[2]), image_hash(s.frames[4]));
}

TEST(Rig, HeldPropsFitThePicture) {
  for (Held held : {Held::rope, Held::barbell, Held::dumbbells}) {
    AnimationOptions o;
    o.extras.held = held;
    // Three keys over five frames land on frames 0, 2 and 4, with blends between them. The
    // picture's size must leave room for the prop in all of these, not just for the body.
    PictureDecl d = character_animation(
        "test_held", 1, 0, {{poses::barbell_down()}, {poses::barbell_up()}, {poses::dumbbell_lift(Side::left)}}, 5,
        0.3f, o);
    Sprite s = rasterize_picture(d);
    for (const Image& f : s.frames) {
      bool edge = false;
      for (int x = 0; x < f.width; ++x) edge = edge || alpha_of(f.at(x, 0)) || alpha_of(f.at(x, f.height - 1));
      for (int y = 0; y < f.height; ++y) edge = edge || alpha_of(f.at(0, y)) || alpha_of(f.at(f.width - 1, y));
      EXPECT_FALSE(edge) << int(held);
    }
  }
}

TEST(Rig, PropCallbackGetsTheHands) {
  Pose pose = poses::dumbbell_lift(Side::left);
  HandPositions expected = hands_of(0, 4, pose);
  CharacterExtras extras;
  // Counted because the expectations inside the callback would pass unnoticed if it were never
  // called.
  int calls = 0;
  extras.prop = [&](VectorCanvas&, Point2 l, Point2 r) {
    ++calls;
    // The hands arrive in figure units, equal to those of hands_of, although the canvas is scaled
    // and shifted.
    EXPECT_NEAR(l.x, expected.left.x, 1e-9);
    EXPECT_NEAR(l.y, expected.left.y, 1e-9);
    EXPECT_NEAR(r.x, expected.right.x, 1e-9);
    EXPECT_NEAR(r.y, expected.right.y, 1e-9);
  };
  Image image = Image::make(200, 300);
  VectorCanvas canvas(image);
  canvas.scale(0.4);
  // Puts the figure's origin at pixel (100, 288) of the 200 by 300 image: 250 and 720 times 0.4.
  canvas.translate(250, 720);
  draw_character(canvas, 0, 4, pose, Expression::effort, extras);
  EXPECT_EQ(calls, 1);
}

TEST(Rig, SameInputsSamePixels) {
  FigureBounds box;
  // Two fresh images must match, so a drawing may not depend on chance or on what an earlier one
  // left behind. Body 1.5 lies between two whole states.
  Image a = draw(1, 1.5, poses::punch(Side::right), box, Expression::effort);
  Image b = draw(1, 1.5, poses::punch(Side::right), box, Expression::effort);
  EXPECT_EQ(image_hash(a), image_hash(b));
}

}  // namespace
}  // namespace quillon
