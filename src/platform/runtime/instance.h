#pragma once
// An object instance of a room: the base of every object kind of the game.
// Kinds override the handlers they need; the engine calls them in its frame
// order (timers, presses, steps, drawing). Fields mirror what a 2D engine
// offers: position, start position, depth, sprite and animation, scale,
// angle, alpha, visibility and twelve frame timers.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/picture.h"
#include "platform/runtime/services.h"

namespace quillon {

class Engine;

constexpr int timer_count = 12;
constexpr int idle_timer = -1;

// Declares an object kind's name; the name is what `--dump` prints.
#define QUILLON_KIND(name_text) \
  const char* kind_name() const override { return #name_text; }

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double px, double py) const { return px >= left && px < right && py >= top && py < bottom; }
  bool overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

class Instance {
 public:
  virtual ~Instance() = default;
  virtual const char* kind_name() const = 0;

  virtual void on_create() {}
  virtual void on_step() {}
  virtual void on_draw();         // by default: its sprite, as set up
  virtual void on_press() {}      // a new press of the primary touch inside its box
  virtual void on_interrupt() {}  // the player was taken away (with the presses)
  virtual void on_alarm(int /*timer*/) {}
  virtual void on_async(const AsyncEvent& /*event*/) {}
  virtual void on_destroy() {}

  // The box that presses hit: the sprite's box, scaled, at the position.
  virtual Box box() const;
  // Where a press does something, for what presses like a player (the soak's monkey):
  // the box, or the buttons inside it of an instance that judges its presses itself.
  virtual std::vector<Box> press_areas() const { return {box()}; }

  Engine& engine() const { return *engine_; }
  void destroy();
  bool destroyed() const { return destroyed_; }
  bool active() const { return active_ && !destroyed_; }
  uint64_t id() const { return id_; }

  void draw_self() const;

  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double depth = 0;
  SpriteId sprite = no_sprite;
  double image_index = 0;
  double image_speed = 1;
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;
  double image_alpha = 1;
  Rgba image_blend{255, 255, 255, 255};
  bool visible = true;
  std::array<int, timer_count> alarm{idle_timer, idle_timer, idle_timer, idle_timer, idle_timer, idle_timer,
                                     idle_timer, idle_timer, idle_timer, idle_timer, idle_timer, idle_timer};

 private:
  friend class Engine;
  Engine* engine_ = nullptr;
  uint64_t id_ = 0;
  uint64_t order_ = 0;
  bool destroyed_ = false;
  bool active_ = true;
};

}  // namespace quillon
