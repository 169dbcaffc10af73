/*
 * Holds the helpers that the games' art code uses to build a PictureDecl, and the one entry point
 * that declares the play pictures in a SpriteBank. A helper fills in or adjusts the declaration
 * and passes it on by move. Drawing is only stored as a function, so what it captures must outlive
 * the call that made it.
 */
#include <cmath>

#include "art/pictures.h"
#include "art/play/play_art.h"

namespace quillon {

namespace play_art {

PictureDecl centred(std::string name, int frames, float width, float height,
                    std::function<void(VectorCanvas&, int)> draw, float raster_scale) {
  PictureDecl decl;
  decl.name = std::move(name);
  decl.frames = frames;
  decl.width = width;
  decl.height = height;
  // Only the origin is central: draw still works from the top left corner, so a 360 by 72 picture
  // has its middle at (180, 36).
  decl.origin_x = width / 2;
  decl.origin_y = height / 2;
  decl.raster_scale = raster_scale;
  decl.draw = std::move(draw);
  return decl;
}

PictureDecl on_pixel_grid(PictureDecl decl) {
  const float grid = figure_pixel_grid;
  // With a grid of 5, an origin of 12 shifts by 3 to 15, and a width of 23 becomes 26, then 30. An
  // origin already on the grid shifts by 0.
  float shift_x = std::ceil(decl.origin_x / grid) * grid - decl.origin_x;
  float shift_y = std::ceil(decl.origin_y / grid) * grid - decl.origin_y;
  decl.origin_x += shift_x;
  decl.origin_y += shift_y;
  decl.width = std::ceil((decl.width + shift_x) / grid) * grid;
  decl.height = std::ceil((decl.height + shift_y) / grid) * grid;
  // The art moves by the same shift as the origin, so it stays put relative to it.
  decl.draw = [draw = std::move(decl.draw), shift_x, shift_y](VectorCanvas& canvas, int frame) {
    canvas.save();
    canvas.translate(shift_x, shift_y);
    draw(canvas, frame);
    canvas.restore();
  };
  return decl;
}

void declare_figure_pictures(SpriteBank& bank, const std::string& group,
                             const std::function<PictureDecl(int character, int state)>& make) {
  for (int character = 0; character < 3; ++character)
    for (int state = 0; state < 6; ++state) {
      PictureDecl decl = make(character, state);
      // Set after make returns, so these replace any group or figure it chose.
      decl.group = group;
      decl.figure = Figure{character, state};
      bank.declare(std::move(decl));
    }
}

void grade_badge(VectorCanvas& canvas, int grade, float cx, float cy, float radius) {
  Rgba color = kit::grade_color(grade);
  kit::soft_shadow(canvas, cx, cy + radius * 0.9f, radius * 0.8f, radius * 0.18f, 0.25);
  // The face on top covers 0.88 of the radius, leaving a rim of 6 at radius 50.
  canvas.fill(kit::circle(cx, cy, radius), kit::grade_outline(grade));
  kit::blob(canvas, kit::circle(cx, cy, radius * 0.88f), kit::tone(kit::lighter(color, 0.55)));
  canvas.stroke(kit::circle(cx, cy, radius * 0.72f), radius * 0.05f, faded(color, 0.6));
  kit::LabelStyle style;
  style.fill = color;
  style.fill_bottom = kit::darker(color, 0.18);
  style.outline = kit::grade_outline(grade);
  style.outline_width = radius * 0.1f;
  style.gloss = true;
  char letter[2] = {kit::grade_char(grade), 0};
  kit::label(canvas, letter, cx, cy, radius * 0.95f, style);
}

}  // namespace play_art

void declare_play_pictures(SpriteBank& bank) {
  {
    // The braces end this Grouping before the hub's begins, and the mini-games' calls come after
    // both.
    SpriteBank::Grouping play(bank, picture_groups::play);
    play_art::declare_frame_pictures(bank);
    play_art::declare_results_pictures(bank);
    play_art::declare_instructions_pictures(bank);
  }
  {
    // The selector opens over the stats screen.
    SpriteBank::Grouping hub(bank, picture_groups::hub);
    play_art::declare_selector_pictures(bank);
  }
  play_art::declare_jump_rope_pictures(bank);
  play_art::declare_balance_pictures(bank);
  play_art::declare_barbell_pictures(bank);
  play_art::declare_punching_bag_pictures(bank);
  play_art::declare_dumbbell_pictures(bank);
  play_art::declare_stepper_pictures(bank);
}

}  // namespace quillon
