#pragma once
// Vector drawing for the art: paths of lines, curves and arcs, filled or
// stroked with solid or gradient paint through our own anti-aliased coverage
// rasterizer (signed-area accumulation: exact area coverage per pixel).
//
// Angles in this layer are degrees and turn counter-clockwise on screen (y
// grows downward), the same way as a sprite's draw angle.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/image.h"

namespace quillon {

namespace raster {
struct Rows;
}

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotation(double degrees);

  // The transform that applies `inner` first and then this one.
  Affine operator*(const Affine& inner) const;
  Affine inverse() const;  // identity if singular
  double determinant() const { return a * d - b * c; }
  double apply_x(double x, double y) const { return a * x + c * y + e; }
  double apply_y(double x, double y) const { return b * x + d * y + f; }
};

class Path {
 public:
  enum class Verb : uint8_t { move, line, quad, cubic, arc, close };

  Path& move_to(float x, float y);
  Path& line_to(float x, float y);
  Path& quad_to(float cx, float cy, float x, float y);
  Path& cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
  // An elliptical arc around (cx, cy) from start_deg, turning sweep_deg
  // (positive: counter-clockwise on screen). Joined to the current point by a
  // line; starts a new contour if there is none.
  Path& arc(float cx, float cy, float rx, float ry, float start_deg, float sweep_deg);
  Path& close();

  // Closed shapes, each its own contour.
  Path& add_rect(float x, float y, float w, float h);
  Path& add_ellipse(float cx, float cy, float rx, float ry);
  Path& add_circle(float cx, float cy, float r) { return add_ellipse(cx, cy, r, r); }
  Path& add_rounded_rect(float x, float y, float w, float h, float r);
  // Outer points every 360/points degrees; rotation 0 puts one straight up.
  Path& add_star(float cx, float cy, float r_outer, float r_inner, int points, float rotation_deg = 0);
  // Joins the points by lines; closed unless `closed` is false.
  Path& add_polygon(const std::vector<float>& xy, bool closed = true);

  bool empty() const { return verbs_.empty(); }
  void clear();
  const std::vector<Verb>& verbs() const { return verbs_; }
  const std::vector<float>& values() const { return values_; }

 private:
  void ensure_started();
  std::vector<Verb> verbs_;
  std::vector<float> values_;  // per verb: move/line 2, quad 4, cubic 6, arc 6, close 0
  bool open_ = false;
  float start_x_ = 0, start_y_ = 0, last_x_ = 0, last_y_ = 0;
};

struct GradientStop {
  float offset;  // 0..1
  Rgba color;
};

struct Paint {
  enum class Kind : uint8_t { solid, linear, radial };
  Kind kind = Kind::solid;
  Rgba color = white;
  // linear: from (x0, y0) to (x1, y1); radial: centre (x0, y0), radius r.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
  std::vector<GradientStop> stops;

  static Paint solid(Rgba color);
  static Paint linear(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops);
  static Paint radial(float cx, float cy, float r, std::vector<GradientStop> stops);
};

enum class FillRule { nonzero, even_odd };

// What one step of making a picture may still do. Costs are a model of the
// work (points flattened, pixels painted) in about nanoseconds of a desktop
// core, the same on every machine, so that a picture takes the same steps
// everywhere. The first thing a step does is done whatever it costs, so that
// every step gets on; after that, what does not fit waits for the next step.
struct Work {
  explicit Work(double budget) : left(budget), passing_left(budget / 2) {}

  double left;
  bool started = false;

  bool fits(double cost) const { return !started || cost <= left; }
  void spend(double cost) {
    left -= cost;
    started = true;
  }
  // Work that goes on whatever is decided.
  void charge(double cost) { left -= cost; }
  // The drawing code run again up to where the last step stopped: counted up
  // to half a step, so that a drawing of many shapes still gets on.
  void pass(double cost) {
    double counted = std::min(cost, passing_left);
    passing_left -= counted;
    left -= counted;
  }
  bool spent() const { return started && left <= 0; }

 private:
  double passing_left;
};

// Draws into an image it does not own. Coordinates go through the current
// transform; paint coordinates are in the same user space as the path.
class VectorCanvas {
 public:
  explicit VectorCanvas(Image& target);

  Image& image() { return *target_; }

  void save();
  void restore();
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void scale(double s) { scale(s, s); }
  void rotate(double degrees);
  void concat(const Affine& m);
  const Affine& transform() const { return state_.transform; }
  // Multiplies every later fill and stroke (saved and restored with the transform).
  void set_alpha(double alpha);
  double alpha() const { return state_.alpha; }
  // false: coverage snapped to 0 or 1 (hard edges).
  void set_antialias(bool on) { state_.antialias = on; }
  // Subsequent fills and strokes remove coverage instead of painting.
  void set_erase(bool on) { state_.erase = on; }

  // Only the target's pixel rows [first, end) are painted (and cleared) from
  // now on. Every pixel comes out as when the whole target is drawn, so a
  // picture can be made a band of rows at a time, each band drawing it all.
  void set_rows(int first, int end);

  // Only the shapes (fills, strokes and clears) from the `first`-th on are
  // painted, those before being in the target already, and none from the
  // first that `work` cannot pay for: a frame can be made over several steps,
  // each drawing all of it and painting the shapes after the last step's.
  void set_work(Work* work, int first = 0);
  bool resumed() const { return first_shape_ > 0; }  // an earlier step painted the first shapes
  bool stopped() const { return stopped_at_ >= 0; }  // a later step paints the rest
  int stopped_at() const { return stopped_at_; }     // the first shape left for it
  // A drawing that decides something at its first step keeps it here for its
  // later steps of the same frame (0 at the first).
  int& note() { return note_; }

  void clear(Rgba color = transparent);
  void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::nonzero);
  void fill(const Path& path, Rgba color, FillRule rule = FillRule::nonzero) { fill(path, Paint::solid(color), rule); }
  // Round joins and caps; width in user units.
  void stroke(const Path& path, float width, const Paint& paint);
  void stroke(const Path& path, float width, Rgba color) { stroke(path, width, Paint::solid(color)); }

 private:
  // The rows painted, for the rasterizer to skip the shapes that miss them.
  raster::Rows rows(double reach) const;
  // Whether the next shape is one to paint: false for those an earlier step
  // painted and once this step has stopped.
  bool next_shape();
  // Whether `work` pays for the shape now, at this cost; if not, the step stops here.
  bool afford(double cost);

  struct State {
    Affine transform;
    double alpha = 1;
    bool antialias = true;
    bool erase = false;
  };
  Image* target_;
  int rows_from_ = 0, rows_to_;
  Work* work_ = nullptr;
  int first_shape_ = 0, shape_ = -1, stopped_at_ = -1;
  int note_ = 0;
  State state_;
  std::vector<State> saved_;
};

}  // namespace quillon
