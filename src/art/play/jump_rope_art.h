#pragma once
// The jumper's pictures and the rope share one description of the jump: the
// pose of every frame, how high it lifts the figure and where its hands are,
// so the rope always hangs from the grips the pictures show.
#include "art/characters/rig.h"

namespace quillon {

inline constexpr const char* jump_rope_group = "Jump_Rope";  // the room's pictures
// The jumper's pictures, standing and jumping, are figure pictures:
// figure_picture_name(rope_jump_picture, character, body state).
inline constexpr const char* rope_stand_picture = "rope_stand";
inline constexpr const char* rope_jump_picture = "rope_jump";
inline constexpr float rope_jump_scale = 0.6f;  // the figure's size in the room
inline constexpr int rope_jump_frames = 14;

// Frame -1 is the standing pose; the pose carries the frame's lift.
Pose rope_jump_pose(int frame);
// How far the feet are off the mat, in whole room pixels. The pictures stand
// on the mat: whoever draws a frame raises it by this much.
double rope_jump_lift(int frame);

struct RopeEnds {
  double left_x, left_y, right_x, right_y;  // room pixels from the jumper's feet
};
RopeEnds rope_jump_ends(int character, int body_state, int frame);

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* jump_rope_title = "Jump Rope";
inline constexpr const char* jump_rope_card_picture = "jump_rope_card";
// The instructions overlay's lesson, as the row names it.
inline constexpr const char* jump_rope_lesson_picture = "jump_rope_lesson";

}  // namespace quillon
