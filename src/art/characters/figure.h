#pragma once
// Inside the rig: the skeleton of one figure in one pose, shared by the
// drawing, the hand positions and the bounds so that they always agree.
//
// Coordinates are the figure's own: the middle of the hips at (0, 0), y down,
// before the figure is set on the ground (ground_shift) and squashed.
#include "art/characters/rig.h"
#include "platform/render/vector.h"

namespace quillon::figure {

inline constexpr double outline_width = 8;
inline constexpr double thigh_length = 150, shin_length = 138, upper_arm_length = 108, forearm_length = 98;
inline constexpr double shoe_drop = 20, shoe_half_height = 19;

struct Limb {
  Point2 root, joint, end;  // shoulder, elbow, hand centre; or hip, knee, ankle
  double scale = 1;         // the fist's size, or the knee cap's
};

struct Build {
  int character = 0;
  double body = 0, fat = 1;
  bool girl = true;
  double torso_height = 0, shoulder_half = 0, chest_half = 0, belly_half = 0, hip_half = 0;
  double upper_arm_r = 0, forearm_r = 0, hand_r = 0, thigh_r = 0, shin_r = 0;
  double head_rx = 0, head_ry = 0;
  double lean = 0, head_angle = 0;
  Point2 head, neck;
  Limb arm[2], leg[2];
  double ground_shift = 0, squash = 0;
};

// Positive degrees turn the top of the figure towards the screen's right.
Point2 rotated(Point2 p, double degrees);

Build build(int character, double body, const Pose& pose);
// A point of the figure in picture coordinates (from the origin on the ground).
Point2 to_origin(const Build& b, Point2 local);
// Sets the canvas so that the figure's own coordinates land where to_origin puts them.
void apply_placement(VectorCanvas& canvas, const Build& b);

// Closes the eyes of a figure already drawn in that pose (0 open .. 1 shut):
// a blink costs a few small shapes instead of a whole figure.
void draw_blink(VectorCanvas& canvas, int character, double body, const Pose& pose, double blink);

}  // namespace quillon::figure
