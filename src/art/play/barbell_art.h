#pragma once
// What the barbell room's pictures and its objects share: the lift's frame
// count and the size the lifter is drawn at, and the track's length, so the
// track picture spans exactly the handle's travel.
#include "art/characters/rig.h"

namespace quillon {

inline constexpr int barbell_lift_frames = 11;     // bar at the thighs (0) to overhead (10)
inline constexpr float barbell_lift_scale = 0.6f;  // the figure's size in the room
inline constexpr const char* barbell_lift_picture = "barbell_lift";

// The handle's centre travels this far down its track; below `deep` (from
// the top) a lift has gone deep enough to count on the way back up.
inline constexpr float barbell_track_travel = 309;
inline constexpr float barbell_track_deep = 257;
inline constexpr float barbell_handle_size = 112;

// The pose and face of each lift frame.
Pose barbell_lift_pose(int frame);
Expression barbell_lift_expression(int frame);

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* barbell_title = "Barbell";
inline constexpr const char* barbell_card_picture = "barbell_card";
// The instructions overlay's lesson (and with pro gear), as the row names it.
inline constexpr const char* barbell_lesson_picture = "barbell_lesson";
inline constexpr const char* barbell_pro_gear_lesson_picture = "barbell_pro_gear_lesson";

}  // namespace quillon
