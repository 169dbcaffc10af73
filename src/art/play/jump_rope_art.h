#pragma once
// The jumper's pictures and the rope share one description of the jump: the
// pose of every frame, how high it lifts the figure and where its hands are,
// so the rope always hangs from the grips the pictures show.
#include "art/characters/rig.h"

namespace quillon {

inline constexpr float rope_jump_scale = 0.6f;  // the figure's size in the room
inline constexpr int rope_jump_frames = 14;
inline constexpr double rope_jump_body = 0;  // the characters as they start

// Frame -1 is the standing pose; the pose carries the frame's lift.
Pose rope_jump_pose(int frame);
// How far the feet are off the mat, in whole room pixels. The pictures stand
// on the mat: whoever draws a frame raises it by this much.
double rope_jump_lift(int frame);

struct RopeEnds {
  double left_x, left_y, right_x, right_y;  // room pixels from the jumper's feet
};
RopeEnds rope_jump_ends(int character, int frame);

}  // namespace quillon
