/*
 * Gives the hub's screens their shared drawing and feedback: button bounce, touch boxes, fonts,
 * pictures by name and the passing notice. The scaled and dimmed helpers fill in DrawParams and
 * pass through draw_picture, where the name is looked up. A PressBounce keeps a scale that its
 * owner steps once a frame and hands to those helpers. A notice is an object that counts down its
 * own frames and then destroys itself.
 */
#include "hub/hub_kit.h"

#include <algorithm>

#include "art/kit/palette.h"

namespace quillon {

// After pop() the scale goes 1.2, 1.1, 1.0, 0.9, 0.8 and then 0.9, 1.0, six steps in all. Landing
// on exactly 0.8 and 1 keeps rounding errors from piling up, and the exact 1 is what lets
// running() turn false.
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
  return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

FontId display_font(Engine& engine, double cap_height) { return engine.text().add_font(Face::display, cap_height); }

void make_hub_text_soon(Engine& engine) {
  // The front screen's, then the stats screen's (its weight shaded, in digits).
  engine.make_font_soon(Face::display, small_text);
  engine.make_font_soon(Face::display, small_text + 2, "Tap to choose");
  engine.make_font_soon(Face::display, 24);
  engine.make_font_soon(Face::display, normal_text_size);
  engine.make_font_soon(Face::display, 17);
  engine.make_font_soon(Face::display, 19, "0123456789:");  // the refill clock, outlined
  engine.make_font_soon(Face::display, giant_text_size, "0123456789,. lbs");
}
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

void draw_picture_dimmed(Engine& engine, std::string_view name, int frame, double x, double y, double scale) {
  DrawParams params;
  params.xscale = params.yscale = scale;
  params.alpha = 0.6;
  params.tint = rgb(0xB4B4B4);
  draw_picture(engine, name, frame, x, y, params);
}

namespace {

constexpr int notice_frames = 75, notice_fade = 15;
constexpr double notice_x = 320, notice_y = 134;

}  // namespace

void show_notice(Engine& engine, const std::string& text) {
  // The old notice goes first, so two lines never overlap at the one fixed place.
  engine.destroy_every<hub_notice>();
  engine.create<hub_notice>(notice_x, notice_y)->text = text;
}

void hub_notice::on_create() {
  depth = -450;
  frames_left = notice_frames;
}

void hub_notice::on_step() {
  if (--frames_left <= 0) destroy();
}

void hub_notice::on_draw() {
  // Full until 15 frames are left, then down evenly: 6 left gives 6 / 15 = 0.4.
  double alpha = std::min(1.0, static_cast<double>(frames_left) / notice_fade);
  DrawParams backing;
  backing.alpha = alpha;
  draw_picture(engine(), "hub_notice_backing", 0, x, y, backing);
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  style.color = palette::cream_text;
  style.alpha = alpha;
  engine().text().draw_text(renderer(), plain_font(engine(), 20), x, y, text, style);
}

}  // namespace quillon
