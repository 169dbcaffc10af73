#pragma once
// What the dumbbell's code and its pictures must agree on: the sign size (the
// live zone is measured from it), the lift animations' frames and the belt's
// tread, which moves by whole phases as the conveyor runs.
#include "art/characters/rig.h"

namespace quillon {

inline constexpr float dumbbell_sign_size = 96;  // width and height of a sign picture
inline constexpr float dumbbell_lifter_scale = 0.6f;

// The three lifts, in the order of their picture names.
enum class DumbbellLift { left = 0, right = 1, up = 2 };
inline constexpr const char* dumbbell_lift_names[3] = {"dumbbell_lift_left", "dumbbell_lift_right", "dumbbell_lift_up"};
// A lift's frame advances two at a time, so only even frames are ever shown:
// each picture holds those, picture frame = animation frame / 2 (0 to 10).
inline constexpr int dumbbell_lift_pictures = 6;
Pose dumbbell_lift_pose(DumbbellLift lift, int picture_frame);

// A sign of `kind` (0 rest, 1 right, 2 left, 3 up, 4 spare) centred at (cx, cy), `size` across.
void draw_dumbbell_sign(VectorCanvas& canvas, int kind, float cx, float cy, float size);

// The belt's cleats repeat every tread_period pixels, drawn in tread_phases steps.
inline constexpr int dumbbell_tread_period = 48;
inline constexpr int dumbbell_tread_phases = 8;

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* dumbbell_title = "Dumbbell";
inline constexpr const char* dumbbell_card_picture = "dumbbell_card";
// The instructions overlay's lesson, as the row names it.
inline constexpr const char* dumbbell_lesson_picture = "dumbbell_lesson";

}  // namespace quillon
