#include "hub/hub_kit.h"

#include "hub/hub_cards.h"

namespace quillon {

void PressBounce::step() {
  if (popping_) {
    scale_ -= 0.1;
    if (reached_at_most(scale_, 0.8)) {
      scale_ = 0.8;
      popping_ = false;
    }
    return;
  }
  if (scale_ < 1) scale_ = reached_at_least(scale_ + 0.1, 1) ? 1 : scale_ + 0.1;
}

bool PopupMotion::step() {
  switch (phase_) {
    case Phase::growing:
      backdrop_ = std::min(0.5, backdrop_ + 0.1);
      scale_ += 0.2;
      if (reached_at_least(scale_, 1.2)) phase_ = Phase::settling;
      return false;
    case Phase::settling:
      backdrop_ = std::min(0.5, backdrop_ + 0.1);
      scale_ -= 0.15;
      if (!reached_at_most(scale_, 1)) return false;
      scale_ = 1;
      phase_ = Phase::open;
      return true;
    case Phase::open:
      backdrop_ = std::min(0.5, backdrop_ + 0.1);
      return false;
    case Phase::closing:
      backdrop_ = std::max(0.0, backdrop_ - 0.2);
      // The first closing frame also takes the 1.2 jump back below 1.
      scale_ -= first_closing_frame_ && scale_ > 1 ? 0.35 : 0.2;
      first_closing_frame_ = false;
      if (reached_at_most(scale_, 0)) {
        scale_ = 0;
        phase_ = Phase::gone;
      }
      return false;
    case Phase::gone:
      return false;
  }
  return false;
}

void PopupMotion::close() {
  if (phase_ == Phase::closing || phase_ == Phase::gone) return;
  scale_ = 1.2;
  phase_ = Phase::closing;
  first_closing_frame_ = true;
}

Box centred_box(double x, double y, double width, double height) {
  return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

bool kind_exists(const Engine& engine, std::string_view kind) {
  for (Instance* instance : engine.all())
    if (instance->kind_name() == kind) return true;
  return false;
}

bool hub_card_open(Engine& engine) {
  if (sponsor_card* card = engine.first<sponsor_card>(); card && card->showing()) return true;
  return engine.exists<reset_confirm>() || engine.exists<credits_card>() || engine.exists<records_card>();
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
