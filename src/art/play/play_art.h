#pragma once
// The pictures of the play screens, by screen; declare_play_pictures calls them all.
#include "art/groups.h"
#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "platform/render/picture.h"

namespace quillon::play_art {

void declare_frame_pictures(SpriteBank& bank);
void declare_results_pictures(SpriteBank& bank);
void declare_selector_pictures(SpriteBank& bank);
void declare_instructions_pictures(SpriteBank& bank);
// The overlay's lessons: one per mini-game (0 to 5), and 6 for the barbell with pro gear.
inline constexpr int lesson_count = 7;
std::string lesson_picture_name(int lesson);
void declare_jump_rope_pictures(SpriteBank& bank);
void declare_balance_pictures(SpriteBank& bank);
void declare_barbell_pictures(SpriteBank& bank);
void declare_punching_bag_pictures(SpriteBank& bank);
void declare_dumbbell_pictures(SpriteBank& bank);
void declare_stepper_pictures(SpriteBank& bank);

// A small scene of each mini-game (0 to 5; 6 is the barbell with pro gear),
// centred at (cx, cy) in a box about 300 by 190: the lesson and strip pictures share them.
void minigame_scene(VectorCanvas& canvas, int minigame, float cx, float cy);

// The barbell's lesson (with pro gear, its variant), under its two lines of words.
void barbell_lesson(VectorCanvas& canvas, const char* const lines[2], bool pro_gear);
// The stepper's lesson: its words on top, then the machine and the two pedal
// buttons where the overlay's hand presses them.
void stepper_lesson(VectorCanvas& canvas, const char* const lines[2]);

// A round grade badge with its letter, centred at (cx, cy).
void grade_badge(VectorCanvas& canvas, int grade, float cx, float cy, float radius);

// A mini-game's picture of a character, declared for every character and
// body state (`make(character, state)` names it with figure_picture_name) in
// `group`, so only the one that a play shows is ever made.
void declare_figure_pictures(SpriteBank& bank, const std::string& group,
                             const std::function<PictureDecl(int character, int state)>& make);

// A picture with its origin at its centre.
PictureDecl centred(std::string name, int frames, float width, float height,
                    std::function<void(VectorCanvas&, int)> draw, float raster_scale = 1);

}  // namespace quillon::play_art
