#pragma once
#include <array>
// The frame compositor: everything the game shows is drawn here, in software,
// into one premultiplied RGBA framebuffer (or an off-screen surface), with
// integer arithmetic only where pixels are decided, so every build gives the
// same bits.
//
// Sprite drawing maps each destination pixel centre back into the source and
// samples it bilinearly (8-bit fixed-point weights, texels outside the image
// count as transparent, which gives soft edges to rotated and scaled
// sprites). Unscaled, unrotated draws at whole-pixel positions copy texels
// exactly.
//
// Between begin_frame and end_frame the drawing calls are kept: when a frame
// starts with the same calls as the frames before it (the screen under a
// panel, a room's still background), the pixels they made last time are
// copied instead of drawn again. Only calls whose result depends on nothing
// but their arguments are kept (sprites, whose frames never change once made,
// images kept as they are for the renderer's life such as glyphs, and the
// shapes), and only after one of them covers the whole screen opaquely; any
// other use of the screen (a surface as the target, reading the pixels) first
// draws what is still owed, so the pixels are always those of drawing every
// call in turn.
//
// A frame that begins as the last did redraws, clipped, only the parts its
// calls change; a part that an opaque picture drawn whole-pixel hides (a
// panel) is redrawn from that picture on. A surface's calls are kept the same
// way, and calls that come again moved down or up by whole rows, giving the
// very same pixels there, are drawn once into a picture as tall as all of them
// (a list that scrolls) and shown from it at the rows they have moved by.
// A snapshot of the screen that the next frame begins with (a room frozen
// behind a panel) is not drawn at all: the screen holds it already.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/image.h"
#include "platform/render/picture.h"

namespace quillon {

struct DrawParams {
  double xscale = 1, yscale = 1;
  double angle = 0;  // degrees, counter-clockwise on screen (y grows downward)
  Rgba tint = white;
  double alpha = 1;
};

using SurfaceId = int;

// Pixels outside it are left as they are: a frame that redraws only where it changed.
struct PixelClip {
  int x0 = -(1 << 30), y0 = -(1 << 30), x1 = 1 << 30, y1 = 1 << 30;
};
constexpr SurfaceId no_surface = -1;

class Renderer {
 public:
  Renderer(int width = 640, int height = 960);

  Image& framebuffer() {
    settle();
    screen_known_ = false;  // it may be written through
    return screen_;
  }
  const Image& framebuffer() const {
    settle();
    return screen_;
  }
  int width() const { return screen_.width; }
  int height() const { return screen_.height; }
  // Clears the current target.
  void clear(Rgba color);

  // Frame index is taken modulo the frame count; (x, y) is where the origin lands.
  void draw_sprite(const Sprite& sprite, int frame, double x, double y, const DrawParams& params = {});
  // A part in design units from the sprite's top-left; (x, y) is where the part's top-left lands.
  void draw_sprite_part(const Sprite& sprite, int frame, double left, double top, double width, double height, double x,
                        double y, const DrawParams& params = {});
  // Tint interpolated over the four corners of the sprite (multiplied by params.tint).
  void draw_sprite_gradient(const Sprite& sprite, int frame, double x, double y, const DrawParams& params,
                            Rgba top_left, Rgba top_right, Rgba bottom_right, Rgba bottom_left);
  // An image with its origin at its top-left pixel.
  void draw_image(const Image& image, double x, double y, const DrawParams& params = {});
  void draw_image_gradient(const Image& image, double x, double y, const DrawParams& params, Rgba top_left,
                           Rgba top_right, Rgba bottom_right, Rgba bottom_left);
  // The general form behind all of the above: the pixel rectangle (left, top,
  // width, height) of `image`, with the pixel point (anchor_x, anchor_y)
  // placed at (x, y); `corners` (top-left, top-right, bottom-right,
  // bottom-left) may be null.
  void draw_image_part(const Image& image, int left, int top, int width, int height, double anchor_x, double anchor_y,
                       double x, double y, const DrawParams& params, const Rgba* corners = nullptr);
  // The same for an image that stays as it is, at the same address, while this renderer lives (a glyph).
  void draw_kept_image_part(const Image& image, int left, int top, int width, int height, double anchor_x,
                            double anchor_y, double x, double y, const DrawParams& params,
                            const Rgba* corners = nullptr);

  // Shapes in pixel coordinates; a rectangle covers the area from (x1, y1) to
  // (x2, y2), so whole numbers give hard pixel edges.
  void fill_rect(double x1, double y1, double x2, double y2, Rgba color, double alpha = 1);
  // The ellipse inscribed in the box; softness_px feathers its edge over that width.
  void fill_ellipse(double x1, double y1, double x2, double y2, Rgba color, double alpha = 1, double softness_px = 0);
  void draw_line(double x1, double y1, double x2, double y2, double width, Rgba color, double alpha = 1);
  // 1 (or less): shapes get hard edges; anything above: exact area coverage.
  void set_antialias(int level) { antialias_ = level; }
  int antialias() const { return antialias_; }

  // Off-screen surfaces. The id of a freed surface goes to a later one; after
  // lose_surfaces() (a lost context) no surface exists, drawing into one is
  // ignored and the lost ids are never given out again, so a user still
  // holding one never finds another's surface under it.
  SurfaceId surface_create(int width, int height);
  bool surface_exists(SurfaceId id) const;
  void surface_free(SurfaceId id);
  // Later drawing goes to the surface; targets nest. False if it does not exist.
  bool surface_set_target(SurfaceId id);
  void surface_reset_target();
  void surface_clear(SurfaceId id, Rgba color);
  // A surface that nothing was drawn into since it was made shows nothing: no call is kept.
  void draw_surface(SurfaceId id, double x, double y, const DrawParams& params = {});
  const Image* surface_image(SurfaceId id) const;
  void lose_surfaces();
  // Every surface id given out so far is below this.
  SurfaceId surface_limit() const { return SurfaceId(surfaces_.size()); }

  // A copy of the screen framebuffer as a one-frame sprite with origin 0, 0.
  SpriteId snapshot(SpriteBank& bank, std::string name) const;

  // Where drawing goes now: the framebuffer or a surface.
  Image& target();

  // A game frame's drawing: see above. Outside them every call draws at once.
  void begin_frame();
  void end_frame();
  // How many calls of the last frame were not drawn in full (copied, or outside what changed).
  size_t calls_copied() const { return copied_; }
  // Off: every call is drawn as it comes (what the kept calls must give, for the tests).
  void set_keeping(bool on) {
    settle();
    keeping_ = on;
  }

 private:
  // A kept call: what it draws is decided by its arguments alone.
  struct Call {
    enum class Kind : uint8_t { clear, image, rect, ellipse, line } kind = Kind::clear;
    const Image* image = nullptr;
    std::shared_ptr<const Image> keep;  // a sprite's frame, alive while the call is kept
    int left = 0, top = 0, width = 0, height = 0;
    double v[5]{};  // anchor x, y, then x, y; or x1, y1, x2, y2 and a width or softness
    DrawParams params;
    bool has_corners = false;
    Rgba corners[4]{};
    Rgba color{};
    double alpha = 1;
    int antialias = 0;
    double area_so_far = 0;  // pixels the frame's calls up to this one may touch
    bool opaque = false;     // a cover: an opaque picture, drawn whole
    PixelClip box;           // every pixel it may touch
    // A surface's copy: the copy before it and the pixels that differ from it.
    const Image* changed_from = nullptr;
    std::vector<PixelClip> changed;

    bool same(const Call& o) const {
      if (kind != o.kind || image != o.image || left != o.left || top != o.top || width != o.width ||
          height != o.height || has_corners != o.has_corners || !(color == o.color) || alpha != o.alpha ||
          antialias != o.antialias)
        return false;
      for (int i = 0; i < 5; ++i)
        if (v[i] != o.v[i]) return false;
      if (params.xscale != o.params.xscale || params.yscale != o.params.yscale || params.angle != o.params.angle ||
          !(params.tint == o.params.tint) || params.alpha != o.params.alpha)
        return false;
      for (int i = 0; i < 4; ++i)
        if (has_corners && !(corners[i] == o.corners[i])) return false;
      return true;
    }
  };
  // A rectangle, ellipse or line: two corners' coordinates and a width or softness.
  static Call shape_call(Call::Kind kind, std::array<double, 5> values, Rgba color, double alpha);
  Image& current_target();
  // Draws what is owed, and draws every later call of this frame at once.
  void settle() const { const_cast<Renderer*>(this)->settle_now(); }
  void settle_now();
  void pay();
  // Past the frame's first cover when it is a snapshot of the screen as the screen still holds it; else 0.
  size_t calls_after_shot() const;
  void keep_copy_after(size_t i);
  // Draws, clipped, only where this frame's calls differ from the last's; false when that cannot be done.
  bool redraw_changes();
  static bool moved_pixels_only(const Call& now, const Call& before);
  PixelClip clip_of(const Image& dst) const;
  static void snap_to_whole_pixel(Call& call);
  void issue(Call call);
  // Every pixel a call may touch on a w x h target lies in `box`; `covers`: it alone decides every
  // one; `area`: about how many it touches. False when it touches none.
  bool measure(const Call& call, double w, double h, PixelClip& box, bool& covers, double& area);
  void run(const Call& call);
  // `opaque`: every pixel of the image is known to be opaque.
  void image_part(const Image& image, int left, int top, int width, int height, double anchor_x, double anchor_y,
                  double x, double y, const DrawParams& params, const Rgba* corners, bool opaque = false);
  // The same into `dst`, whose row 0 stands for row `first_row` of the target.
  void image_part_into(Image& dst, int first_row, const Image& image, int left, int top, int width, int height,
                       double anchor_x, double anchor_y, double x, double y, const DrawParams& params,
                       const Rgba* corners, bool opaque = false);
  void sprite_part(const Sprite& sprite, int frame, int left, int top, int width, int height, double anchor_x,
                   double anchor_y, double x, double y, const DrawParams& params, const Rgba* corners);
  void rect(double x1, double y1, double x2, double y2, Rgba color, double alpha);
  void ellipse(double x1, double y1, double x2, double y2, Rgba color, double alpha, double softness_px);
  void line(double x1, double y1, double x2, double y2, double width, Rgba color, double alpha);
  bool opaque(const std::shared_ptr<const Image>& image);
  // The columns [x0, x1) of the part whose every pixel the call alone decides (an opaque picture
  // copied there); false when they are not half of its width.
  bool hidden_columns(const Call& call, const PixelClip& part, int& x0, int& x1);
  // Each row's widest run of opaque pixels, worked out once per picture.
  const std::vector<std::pair<int, int>>& opaque_runs(const std::shared_ptr<const Image>& image);
  void fill_shape(const Path& path, Rgba color, double alpha);

  // The kept calls: this frame's, the last frame's, and those the copy was made after.
  std::vector<Call> calls_, last_calls_, copy_calls_;
  Image copy_;
  // A snapshot taken of the screen since the last frame ended, while the screen is untouched.
  mutable std::weak_ptr<const Image> shot_;
  bool framing_ = false, open_ = false, owing_ = false, same_as_last_ = true;
  // Whole: every call of the frame kept. Known: the screen holds what the last frame's calls drew.
  bool whole_ = false, screen_known_ = false, deferring_ = false, clipping_ = false, keeping_ = true;
  static constexpr size_t no_cover = size_t(-1);
  size_t first_cover_ = no_cover;
  PixelClip clip_;
  size_t copy_wanted_ = 0, copied_ = 0, matched_ = 0;
  double area_ = 0;
  // What was worked out of a recent picture, once (not keeping it alive for it).
  template <class T>
  struct Seen {
    const Image* image;
    std::weak_ptr<const Image> alive;
    T value;
  };
  template <class T, class Work>
  static const T& seen(std::vector<Seen<T>>& seen, const std::shared_ptr<const Image>& image, Work work);
  std::vector<Seen<bool>> opaque_;  // of full-screen pictures
  std::vector<Seen<std::vector<std::pair<int, int>>>> runs_;

  Image screen_;
  std::vector<Image> surfaces_;  // indexed by id
  std::vector<bool> surface_alive_;
  std::vector<bool> surface_blank_;  // made and never a target nor cleared to a colour: all clear
  std::vector<SurfaceId> freed_surfaces_;
  // What each surface held when last drawn on the screen in a frame.
  struct Shown {
    std::shared_ptr<const Image> copy;
  };
  std::vector<Shown> shown_;
  // A surface's calls from its clear to where it is next shown, kept like the screen's:
  // drawn the same as the time before, they start from the copy of what they made.
  struct Stream {
    bool open = false, owing = false, same_as_last = true;
    std::vector<Call> calls, last_calls, copy_calls;
    Image copy;
    size_t matched = 0, copy_wanted = 0;
    double area = 0;
    // A list that scrolls: its calls since the clear (those off the surface too) and the last
    // frame's; and, once they come again moved by whole rows, what they draw kept in a picture
    // as tall as all of them, shown at the rows they have moved by while they stay so.
    Rgba cleared{};
    std::vector<Call> drawn, last_drawn;
    std::vector<Call> tall_calls;
    Image tall;
    int tall_top = 0, shift = 0;
    bool shifting = false;
  };
  std::vector<Stream> streams_;
  Stream* open_stream(SurfaceId id);
  void run_into(SurfaceId id, const Call& call);
  void record(SurfaceId id, Call call);
  void keep_in_stream(SurfaceId id, Call call);
  // True when `now` draws the very pixels `then` drew, `rows` lower.
  static bool moved_down(const Call& now, const Call& then, int& rows);
  // Every pixel an image call may touch, wherever it lies.
  static void image_extent(const Call& call, double& x0, double& y0, double& x1, double& y1);
  static void image_bounds(const Call& call, PixelClip& box);
  void make_tall(SurfaceId id);
  void show_tall(SurfaceId id);
  void stop_shifting(SurfaceId id);
  void keep_stream_copy(SurfaceId id, size_t i);
  void pay_stream(SurfaceId id);
  void close_stream(SurfaceId id);
  std::vector<SurfaceId> target_stack_;
  int antialias_ = 8;
};

}  // namespace quillon
