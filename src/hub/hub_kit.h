#pragma once
// Small pieces every hub screen uses: the press bounce and popup motion of
// buttons and panels, touch boxes, drawing pictures by name, the hub's text
// sizes, and the one question every press asks first: is a card in the way?
#include <string>
#include <string_view>

#include "core/game.h"

namespace quillon {

// Sizes move by steps such as 0.1 or 0.15 that binary doubles never hit
// exactly, so limits are compared with a tolerance far below any step.
constexpr double scale_tolerance = 1e-6;
inline bool reached_at_least(double value, double limit) { return value >= limit - scale_tolerance; }
inline bool reached_at_most(double value, double limit) { return value <= limit + scale_tolerance; }

// The shrink-and-bounce of a pressed button, as a scale around 1.
class PressBounce {
 public:
  explicit PressBounce(double scale = 1) : scale_(scale) {}
  // Drops to `scale` and grows back by 0.1 a frame.
  void drop(double scale) {
    scale_ = scale;
    popping_ = false;
  }
  // Jumps to 1.2, shrinks by 0.1 a frame to 0.8, then grows back to 1.
  void pop() {
    scale_ = 1.2;
    popping_ = true;
  }
  void step();
  double scale() const { return scale_; }
  bool running() const { return popping_ || scale_ < 1; }

 private:
  double scale_;
  bool popping_ = false;
};

// A popup's size: grows from 0 past 1.2, settles back to 1 and is then open;
// closing jumps to 1.2 and shrinks away. The backdrop fades in and out with it.
class PopupMotion {
 public:
  enum class Phase { growing, settling, open, closing, gone };
  // One frame; true on the frame the popup becomes open.
  bool step();
  void close();
  Phase phase() const { return phase_; }
  bool open() const { return phase_ == Phase::open; }
  double scale() const { return scale_; }
  double backdrop_alpha() const { return backdrop_; }

 private:
  Phase phase_ = Phase::growing;
  double scale_ = 0;
  double backdrop_ = 0;
  bool first_closing_frame_ = false;
};

// A box of the given size centred on a point.
Box centred_box(double x, double y, double width, double height);

// Does an instance of the kind of this name exist? Lets the hub respect
// panels of other areas (the shop, the achievements, the gift dialog) by the
// names they are known by, without depending on their code.
bool kind_exists(const Engine& engine, std::string_view kind);

// True while a hub card (the sponsor card of a rewarded video, the reset
// question, the credits or the records) covers the screen: every press under
// it does nothing.
bool hub_card_open(Engine& engine);

// Cap heights of the hub's texts.
constexpr double small_text = 20, normal_text_size = 26, big_text_size = 40, giant_text_size = 64;

FontId display_font(Engine& engine, double cap_height);
FontId plain_font(Engine& engine, double cap_height);

// Draws a picture by name; nothing when it is missing.
void draw_picture(Engine& engine, std::string_view name, int frame, double x, double y, const DrawParams& params = {});
// Draws a picture scaled by `scale` around its origin, at `alpha`.
void draw_picture_scaled(Engine& engine, std::string_view name, int frame, double x, double y, double scale,
                         double alpha = 1);

}  // namespace quillon
