#pragma once
// The balancer's pictures are cut at the ankles: the body turns about that
// point while the shoes, a picture of their own, stay planted on the spot.
namespace quillon {

inline constexpr float balance_scale = 0.6f;  // the figure's size in the room
// The turning point above the ground, in design units: the top of the shoes.
inline constexpr float balance_ankle_height = 44;

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* balance_title = "Balance";
inline constexpr const char* balance_card_picture = "balance_card";
// The instructions overlay's lesson, as the row names it.
inline constexpr const char* balance_lesson_picture = "balance_lesson";

}  // namespace quillon
