/*
 * Steps the button bounce and turns names, sizes and points into pictures, fonts and touch boxes
 * for the hub's screens.
 */
#include "hub/hub_kit.h"

namespace quillon {

// After pop() the scale falls from 1.2 through 1.1, 1 and 0.9 to 0.8, then climbs back. Both ends
// are set exactly, so rounding cannot keep running() true.
void PressBounce::step() {
  if (popping_) {
    scale_ -= 0.1;
    if (at_most(scale_, 0.8)) {
      scale_ = 0.8;
      popping_ = false;
    }
    return;
  }
  if (scale_ < 1) scale_ = at_least(scale_ + 0.1, 1) ? 1 : scale_ + 0.1;
}

Box centred_box(double x, double y, double width, double height) {
  // Left, top, right, bottom: 176 by 84 around (216, 572) gives 128, 530, 304, 614.
  return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

FontId display_font(Engine& engine, double cap_height) { return engine.text().add_font(Face::display, cap_height); }
FontId plain_font(Engine& engine, double cap_height) { return engine.text().add_font(Face::plain, cap_height); }

void draw_picture(Engine& engine, std::string_view name, int frame, double x, double y, const DrawParams& params) {
  SpriteId id = engine.sprites().find(name);
  if (id != no_sprite) engine.renderer().draw_sprite(engine.sprites().get(id), frame, x, y, params);
}

void draw_picture_scaled(Engine& engine, std::string_view name, int frame, double x, double y, double scale,
                         double alpha) {
  DrawParams params;
  params.xscale = params.yscale = scale;
  params.alpha = alpha;
  draw_picture(engine, name, frame, x, y, params);
}

}  // namespace quillon
