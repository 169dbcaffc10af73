#pragma once
// The punching-bag room's geometry, shared by its pictures and its objects:
// where the boxer, the bag, the pads and the meter stand, and on which frame
// of each punch the glove meets the bag.
#include "art/characters/rig.h"

namespace quillon {

inline constexpr int punch_left_frames = 10;  // frames 0 to 9
inline constexpr int punch_right_frames = 8;  // frames 0 to 7
inline constexpr int punch_left_contact = 4;  // the glove reaches the bag
inline constexpr int punch_right_contact = 3;
inline constexpr float boxer_scale = 0.62f;  // the figure's size in the room

// The boxer's feet, the bags' hooks, and the pads' and meter's centres, in room pixels.
inline constexpr double boxer_x = 320, boxer_y = 745;
inline constexpr double left_bag_x = 109, right_bag_x = 531, bag_hook_y = -10;
inline constexpr double pad_width = 290, pad_height = 190;
inline constexpr double left_pad_x = 164, right_pad_x = 476, pad_y = 848;
inline constexpr double meter_x = 320, meter_y = 196;
inline constexpr double meter_width = 440, meter_height = 54;
// The bag's picture, from its hook: where the leather starts and ends.
inline constexpr double bag_width = 150, bag_top = 340, bag_bottom = 620, chain_width = 40;

// The boxer's pictures by name, for figure_picture_name.
inline constexpr const char* boxer_idle_name = "punch_idle";
inline constexpr const char* boxer_left_name = "punch_left";
inline constexpr const char* boxer_right_name = "punch_right";

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* punching_bag_title = "Punching Bag";
inline constexpr const char* punching_bag_card_picture = "punching_bag_card";
// The instructions overlay's lesson, as the row names it.
inline constexpr const char* punching_bag_lesson_picture = "punching_bag_lesson";

}  // namespace quillon
