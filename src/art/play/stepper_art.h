#pragma once
// The stepper room's geometry, shared by the pictures and the objects that
// draw them: where the machine and the character stand, where the two pedal
// buttons lie, and how many frames each step animation has.
#include <string>

namespace quillon {

inline constexpr float stepper_scale = 0.6f;  // the figure's size in the room
// Every step animation has this many frames; frame 9 is the top of a step.
inline constexpr int stepper_frames = 12;
inline constexpr int stepper_top_frame = 9;

// The character's ground point: its feet on the machine's pressed pedal.
inline constexpr double stepper_x = 320, stepper_y = 680;

// The pedal buttons the player presses, centred on their positions.
inline constexpr double left_pedal_x = 166, right_pedal_x = 471, pedal_y = 860;
inline constexpr double pedal_width = 250, pedal_height = 156;

inline constexpr const char* left_pedal_picture = "left_pedal";
inline constexpr const char* right_pedal_picture = "right_pedal";
inline constexpr const char* stepper_machine_picture = "stepper_machine";

enum class StepAnimation { idle = 0, step_up = 1, step_down = 2 };
// "step_idle", "step_up" or "step_down": with figure_picture_name, one per character and body state.
const char* step_animation_name(StepAnimation animation);

// The game's title, on its selector card and in the records, and the card.
inline constexpr const char* stepper_title = "Stepper";
inline constexpr const char* stepper_card_picture = "stepper_card";
// The instructions overlay's lesson, as the row names it.
inline constexpr const char* stepper_lesson_picture = "stepper_lesson";

}  // namespace quillon
