#pragma once
// Small pieces every hub screen uses: the press bounce of buttons, touch
// boxes, drawing pictures by name and the hub's text sizes. The popup motion
// and the modal rule that every press obeys come from core.
#include <string>
#include <string_view>

#include "core/game.h"
#include "core/modal.h"
#include "core/popup_motion.h"

namespace quillon {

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

// The motion of the settings panel and the cards: up by 0.2 to 1.2, back by
// 0.15 to 1; closing from 1.2, by 0.35 in its first frame and 0.2 after; the
// backdrop to 0.5 by 0.1, and away by 0.2 while closing.
constexpr PopupShape hub_popup{.peak = 1.2,
                               .grow_by = 0.2,
                               .settle_by = 0.15,
                               .close_from = 1.2,
                               .first_close_by = 0.35,
                               .close_by = 0.2,
                               .backdrop_peak = 0.5,
                               .backdrop_by = 0.1,
                               .backdrop_close_by = 0.2};

// The motion of the stats screen's three popups (the selector, the shop and
// the achievements): up by 0.15 to 1.2, back by 0.05 to 1; closing from 1.2
// by 0.2 a frame; the backdrop to 0.2 by 0.02, kept while the popup shrinks away.
constexpr PopupShape stats_popup{.peak = 1.2,
                                 .grow_by = 0.15,
                                 .settle_by = 0.05,
                                 .close_from = 1.2,
                                 .first_close_by = 0.2,
                                 .close_by = 0.2,
                                 .backdrop_peak = 0.2,
                                 .backdrop_by = 0.02};

// A box of the given size centred on a point.
Box centred_box(double x, double y, double width, double height);

// Cap heights of the hub's texts.
constexpr double small_text = 20, normal_text_size = 26, big_text_size = 40, giant_text_size = 64;

FontId display_font(Engine& engine, double cap_height);
// The hub's text sizes, made behind the splash: a big size takes a slow phone
// tens of milliseconds, too long for the frame that first shows it.
void make_hub_text_soon(Engine& engine);
FontId plain_font(Engine& engine, double cap_height);

// Draws a picture by name; nothing when it is missing.
void draw_picture(Engine& engine, std::string_view name, int frame, double x, double y, const DrawParams& params = {});
// Draws a picture scaled by `scale` around its origin, at `alpha`.
void draw_picture_scaled(Engine& engine, std::string_view name, int frame, double x, double y, double scale,
                         double alpha = 1);
// A button that takes no press (yet, or here) looks dimmed: faded and greyed.
void draw_picture_dimmed(Engine& engine, std::string_view name, int frame, double x, double y, double scale = 1);

// A short line over the hub that fades after a moment ("Not available in this
// version"); a new one replaces the one showing.
class hub_notice : public Object {
 public:
  QUILLON_KIND(hub_notice)
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  std::string text;
  int frames_left = 0;
};
void show_notice(Engine& engine, const std::string& text);

}  // namespace quillon
