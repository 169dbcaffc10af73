// Animated pictures from key poses. The picture is sized to the union of the
// figure's bounds over all its frames, with the origin at the ground point
// (or a fixed height above it), so frames never jump against each other.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "art/characters/figure.h"
#include "art/characters/rig.h"

namespace quillon {
namespace {

struct FrameLook {
  Pose pose;
  Expression expression = Expression::neutral;
  double blink = 0;
};

FrameLook look_at(const std::vector<KeyPose>& keys, int frames, const AnimationOptions& o, double frame) {
  FrameLook out;
  if (keys.empty()) return out;
  if (keys.size() == 1) {
    out.pose = keys[0].pose;
    out.expression = keys[0].expression;
    return out;
  }
  size_t segments = o.loop ? keys.size() : keys.size() - 1;
  double total = 0;
  for (size_t i = 0; i < segments; ++i) total += 1 + std::max(0.0, keys[i].hold);
  double span = o.loop ? frames : std::max(1, frames - 1);
  double u = std::clamp(frame / span, 0.0, 1.0) * total;
  size_t i = 0;
  for (; i + 1 < segments; ++i) {
    double length = 1 + std::max(0.0, keys[i].hold);
    if (u < length) break;
    u -= length;
  }
  double t = std::clamp(u - std::max(0.0, keys[i].hold), 0.0, 1.0);
  if (o.easing) t = ease_in_out(t);
  const KeyPose& a = keys[i];
  const KeyPose& b = keys[(i + 1) % keys.size()];
  out.pose = blend(a.pose, b.pose, t);
  out.expression = t < 0.5 ? a.expression : b.expression;
  return out;
}

// A blink late in a loop: half shut, shut, shut, half shut.
double blink_at(int frame, int frames) {
  int start = frames * 13 / 16;
  static constexpr double shut[] = {0.5, 1, 1, 0.5};
  int k = frame - start;
  return k >= 0 && k < 4 ? shut[k] : 0;
}

// Pictures that share a cache may be made on two threads at once.
struct Cache {
  std::mutex lock;
  std::vector<Image> images;
  int served = 0, expected = 0;  // frames drawn so far, and by all pictures sharing the cache
};

PictureDecl animation(std::string name, int character, double body, std::vector<KeyPose> keys, int frames,
                      float raster_scale, const AnimationOptions& options, int sharing) {
  frames = std::max(1, frames);
  FigureBounds box{1e9, 1e9, -1e9, -1e9};
  for (int f = 0; f < frames; ++f) {
    box = united(box, figure_bounds(character, body, look_at(keys, frames, options, f).pose, options.extras.held));
  }
  // Two pixels of room all round for the anti-aliased edge, whatever the scale.
  FigureBounds room = grown_onto_grid(box, options.margin + 2 / raster_scale, 1);
  double left = room.left, top = room.top, right = room.right, bottom = room.bottom;

  PictureDecl d;
  d.name = std::move(name);
  d.frames = frames;
  d.width = float(right - left);
  d.height = float(bottom - top);
  d.origin_x = float(-left);
  d.origin_y = float(-top - options.origin_above_ground);
  d.raster_scale = raster_scale;
  d.speed = options.speed;
  // A figure costs its shapes far more than its pixels, and copies of one drawing copy the canvas.
  d.in_bands = false;
  int distinct = options.distinct_frames > 0 && options.distinct_frames < frames ? options.distinct_frames : frames;
  auto cache = std::make_shared<Cache>();
  cache->images.resize(size_t(distinct));
  cache->expected = frames * std::max(1, sharing);
  d.draw = [=, keys = std::move(keys)](VectorCanvas& canvas, int frame) {
    int group = int(int64_t(frame) * distinct / frames);
    double at = distinct == frames ? frame : double(group) * frames / distinct;
    FrameLook look = look_at(keys, frames, options, at);
    canvas.save();
    canvas.translate(-left, -top);
    if (distinct == frames) {
      draw_character(canvas, character, body, look.pose, look.expression, options.extras);
    } else {
      // Frames of one group are copies of one drawing, made by the first of
      // them. A frame made over several steps copies or draws as its first
      // step decided (the copy may come or go meanwhile).
      enum { undecided, draws, copies };
      std::lock_guard hold(cache->lock);
      Image& kept = cache->images[size_t(group)];
      int& way = canvas.note();
      if (way == undecided)
        way = kept.width == canvas.image().width && kept.height == canvas.image().height ? copies : draws;
      if (way == draws) {
        draw_character(canvas, character, body, look.pose, look.expression, options.extras);
        if (!canvas.stopped()) kept = canvas.image();
      } else if (!canvas.resumed()) {
        canvas.image().pixels = kept.pixels;
      }
    }
    double blink = options.blink ? blink_at(frame, frames) : 0;
    if (blink > 0 && look.expression == Expression::neutral)
      figure::draw_blink(canvas, character, body, look.pose, blink);
    canvas.restore();
    if (canvas.stopped()) return;  // the frame is not made yet
    std::lock_guard hold(cache->lock);
    if (++cache->served >= cache->expected) {
      cache->images.assign(size_t(distinct), Image{});
      cache->served = 0;
    }
  };
  return d;
}

}  // namespace

PictureDecl character_animation(std::string name, int character, double body, std::vector<KeyPose> keys, int frames,
                                float raster_scale, const AnimationOptions& options) {
  return animation(std::move(name), character, body, std::move(keys), frames, raster_scale, options, 1);
}

SpriteId declare_character_animation(SpriteBank& bank, std::string name, int character, double body,
                                     std::vector<KeyPose> keys, int frames, float raster_scale,
                                     const AnimationOptions& options) {
  return bank.declare(
      character_animation(std::move(name), character, body, std::move(keys), frames, raster_scale, options));
}

std::vector<PictureDecl> idle_loops(int character, double body, float raster_scale,
                                    const std::vector<IdleName>& names) {
  std::vector<KeyPose> keys;
  for (int k = 0; k < 8; ++k) keys.push_back({poses::idle(k / 8.0), Expression::neutral, 0});
  AnimationOptions o;
  o.loop = true;
  o.easing = false;
  o.blink = true;
  // A breath moves the figure by a pixel or two: eight drawings of it are as
  // smooth to the eye as sixty-four, at an eighth of the start-up cost.
  o.distinct_frames = 8;
  std::vector<PictureDecl> out;
  if (names.empty()) return out;
  PictureDecl first =
      animation(names[0].name, character, body, std::move(keys), idle_frames, raster_scale, o, int(names.size()));
  for (const IdleName& n : names) {
    PictureDecl d = first;
    d.name = n.name;
    d.origin_y = first.origin_y - n.origin_above_ground;
    out.push_back(std::move(d));
  }
  return out;
}

PictureDecl idle_loop(std::string name, int character, double body, float raster_scale, float origin_above_ground) {
  return idle_loops(character, body, raster_scale, {{std::move(name), origin_above_ground}}).front();
}

std::string body_picture_name(int character, int state) {
  return "body_c" + std::to_string(character) + "_s" + std::to_string(state);
}

std::string figure_picture_name(std::string_view what, int character, int state) {
  return std::string(what) + "_c" + std::to_string(character) + "_s" + std::to_string(state);
}

}  // namespace quillon
