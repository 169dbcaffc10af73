#pragma once
// The pictures of the play screens, by screen; declare_play_pictures calls them all.
#include <span>

#include "art/groups.h"
#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "platform/render/picture.h"

namespace quillon::play_art {

void declare_frame_pictures(SpriteBank& bank);
void declare_results_pictures(SpriteBank& bank);
void declare_selector_pictures(SpriteBank& bank);
void declare_instructions_pictures(SpriteBank& bank);
void declare_jump_rope_pictures(SpriteBank& bank);
void declare_balance_pictures(SpriteBank& bank);
void declare_barbell_pictures(SpriteBank& bank);
void declare_punching_bag_pictures(SpriteBank& bank);
void declare_dumbbell_pictures(SpriteBank& bank);
void declare_stepper_pictures(SpriteBank& bank);

// A small scene of each mini-game, centred at (cx, cy) in a box about 300 by
// 190: its selector card shows it, and some of the lessons.
void jump_rope_scene(VectorCanvas& canvas, float cx, float cy);
void barbell_scene(VectorCanvas& canvas, float cx, float cy);
void balance_scene(VectorCanvas& canvas, float cx, float cy);
void punching_bag_scene(VectorCanvas& canvas, float cx, float cy);
void stepper_scene(VectorCanvas& canvas, float cx, float cy);
void dumbbell_scene(VectorCanvas& canvas, float cx, float cy);

// A mini-game's card on the selector's strip: its sky, its scene and its title.
struct SelectorCard {
  const char* title;
  Rgba sky_top, sky_bottom;
  void (*scene)(VectorCanvas& canvas, float cx, float cy);
};
// The card's picture, in the hub's group (the selector opens over the stats
// screen), 411 by 392 with its origin at its centre.
PictureDecl selector_card_picture(std::string name, SelectorCard card);
// The badge of a locked game, frame = the grade every earlier game needs.
inline constexpr const char* selector_lock_picture = "minigame_lock";

// A lesson of the instructions overlay, named by its game's row: a picture
// 460 by 400 with its origin at its centre, in its room's group.
PictureDecl lesson_picture(std::string name, std::string group, std::function<void(VectorCanvas&)> draw);
// A lesson's lines of words, centred, from `first_y` down by `spacing`.
void lesson_words(VectorCanvas& canvas, std::span<const char* const> lines, float first_y, float spacing);
// The cream card a lesson's scene stands on, from `top`, `height` tall with its shadow.
void lesson_card(VectorCanvas& canvas, float top, float height);

// A round grade badge with its letter, centred at (cx, cy).
void grade_badge(VectorCanvas& canvas, int grade, float cx, float cy, float radius);

// A mini-game's picture of a character, declared for every character and
// body state (`make(character, state)` names it with figure_picture_name) in
// `group`, so only the one that a play shows is ever made.
void declare_figure_pictures(SpriteBank& bank, const std::string& group,
                             const std::function<PictureDecl(int character, int state)>& make);

// Edges on this grid land on whole pixels at the size the mini-games draw
// their figures, so a figure is copied to the screen pixel for pixel.
inline constexpr float figure_pixel_grid = 5;
// Moves a picture's origin onto that grid by giving it a little more room
// above and to the left, and its size out to the grid.
PictureDecl on_pixel_grid(PictureDecl decl);

// A picture with its origin at its centre.
PictureDecl centred(std::string name, int frames, float width, float height,
                    std::function<void(VectorCanvas&, int)> draw, float raster_scale = 1);

}  // namespace quillon::play_art
