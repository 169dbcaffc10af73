/*
 * Records paths as verbs with their coordinates, and paints them into an image of premultiplied
 * pixels. A fill or stroke flattens its path through the current transform, turns the contours
 * into coverage in a per-thread buffer, and blends a solid colour or a gradient ramp through it.
 * Painting can be limited to a band of rows and to a work budget. Under a budget the caller
 * repeats the same sequence of drawing calls in each step, since shapes are identified by their
 * position in that sequence.
 */
#include "platform/render/vector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/pixel.h"
#include "platform/render/raster.h"
#include "platform/render/trig.h"

namespace quillon {

Affine Affine::rotation(double degrees) {
  // Counter-clockwise on screen with y down: (1, 0) turns towards (0, -1).
  double c = cos_deg(degrees), s = sin_deg(degrees);
  return {c, -s, s, c, 0, 0};
}

// The product applies m first, then this: x' = a*x + c*y + e and y' = b*x + d*y + f. With a = 2, c
// = 0, e = 10 here and m.e = 3, the new e is 16.
Affine Affine::operator*(const Affine& m) const {
  return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
          b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

Affine Affine::inverse() const {
  double det = determinant();
  // A transform that flattens the plane has no inverse; the caller gets a default Affine and no
  // error.
  if (det == 0 || !std::isfinite(det)) return {};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// Curves need a current point, so one that follows close() gets an explicit move to the last
// point, which close() has set back to the subpath's start.
void Path::ensure_started() {
  if (open_) return;
  verbs_.push_back(Verb::move);
  values_.insert(values_.end(), {last_x_, last_y_});
  start_x_ = last_x_;
  start_y_ = last_y_;
  open_ = true;
}

Path& Path::move_to(float x, float y) {
  verbs_.push_back(Verb::move);
  values_.insert(values_.end(), {x, y});
  start_x_ = last_x_ = x;
  start_y_ = last_y_ = y;
  open_ = true;
  return *this;
}

Path& Path::line_to(float x, float y) {
  // With no open subpath a line becomes a move, unlike the curves, which start from the last
  // point. add_star relies on this for its first vertex.
  if (!open_) return move_to(x, y);
  verbs_.push_back(Verb::line);
  values_.insert(values_.end(), {x, y});
  last_x_ = x;
  last_y_ = y;
  return *this;
}

Path& Path::quad_to(float cx, float cy, float x, float y) {
  ensure_started();
  verbs_.push_back(Verb::quad);
  values_.insert(values_.end(), {cx, cy, x, y});
  last_x_ = x;
  last_y_ = y;
  return *this;
}

Path& Path::cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  ensure_started();
  verbs_.push_back(Verb::cubic);
  values_.insert(values_.end(), {c1x, c1y, c2x, c2y, x, y});
  last_x_ = x;
  last_y_ = y;
  return *this;
}

Path& Path::arc(float cx, float cy, float rx, float ry, float start_deg, float sweep_deg) {
  float sx = float(cx + rx * cos_deg(start_deg)), sy = float(cy - ry * sin_deg(start_deg));
  // Inside an open subpath just the arc verb is recorded, with no line to its start;
  // add_rounded_rect leaves its straight edges to that join.
  if (!open_) move_to(sx, sy);
  verbs_.push_back(Verb::arc);
  values_.insert(values_.end(), {cx, cy, rx, ry, start_deg, sweep_deg});
  // The angles are added in double, so 270 + 90 gives exactly 360 and the end point takes an exact
  // cosine and sine.
  last_x_ = float(cx + rx * cos_deg(double(start_deg) + sweep_deg));
  last_y_ = float(cy - ry * sin_deg(double(start_deg) + sweep_deg));
  return *this;
}

Path& Path::close() {
  if (!open_) return *this;
  verbs_.push_back(Verb::close);
  open_ = false;
  last_x_ = start_x_;
  last_y_ = start_y_;
  return *this;
}

Path& Path::add_rect(float x, float y, float w, float h) {
  return move_to(x, y).line_to(x + w, y).line_to(x + w, y + h).line_to(x, y + h).close();
}

Path& Path::add_ellipse(float cx, float cy, float rx, float ry) {
  // Abandons any open subpath without closing it, so that the arc begins with its own move instead
  // of joining the earlier shape.
  open_ = false;
  return arc(cx, cy, rx, ry, 0, 360).close();
}

Path& Path::add_rounded_rect(float x, float y, float w, float h, float r) {
  // At most half the shorter side, so opposite corners cannot overlap: a 100 by 20 box asked for
  // radius 30 gets 10.
  r = std::clamp(r, 0.0f, std::min(std::fabs(w), std::fabs(h)) * 0.5f);
  if (r <= 0) return add_rect(x, y, w, h);
  open_ = false;
  // Corners run counter-clockwise on screen from the right edge: top right, top left, bottom left,
  // bottom right. Each arc ends where a straight side begins.
  arc(x + w - r, y + r, r, r, 0, 90);
  arc(x + r, y + r, r, r, 90, 90);
  arc(x + r, y + h - r, r, r, 180, 90);
  arc(x + w - r, y + h - r, r, r, 270, 90);
  return close();
}

Path& Path::add_star(float cx, float cy, float r_outer, float r_inner, int points, float rotation_deg) {
  if (points < 2) return *this;
  open_ = false;
  for (int i = 0; i < 2 * points; ++i) {
    // Vertices alternate between the radii, starting straight up when unrotated; five points make
    // ten vertices 36 degrees apart.
    double angle = 90.0 + rotation_deg + 180.0 * i / points;
    float r = i % 2 == 0 ? r_outer : r_inner;
    line_to(float(cx + r * cos_deg(angle)), float(cy - r * sin_deg(angle)));
  }
  return close();
}

Path& Path::add_polygon(const std::vector<float>& xy, bool closed) {
  if (xy.size() < 2) return *this;
  move_to(xy[0], xy[1]);
  // A trailing x without its y is ignored.
  for (size_t i = 2; i + 1 < xy.size(); i += 2) line_to(xy[i], xy[i + 1]);
  // An open polygon still ends its subpath, so a following line_to() starts a new one rather than
  // extending it.
  if (closed)
    close();
  else
    open_ = false;
  return *this;
}

void Path::clear() {
  verbs_.clear();
  values_.clear();
  open_ = false;
  start_x_ = start_y_ = last_x_ = last_y_ = 0;
}

Paint Paint::solid(Rgba color) {
  Paint p;
  p.color = color;
  return p;
}

Paint Paint::linear(float x0, float y0, float x1, float y1, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::linear;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  p.stops = std::move(stops);
  return p;
}

// The centre shares x0 and y0 with the start of a linear gradient; paint_coverage reads them
// according to kind.
Paint Paint::radial(float cx, float cy, float r, std::vector<GradientStop> stops) {
  Paint p;
  p.kind = Kind::radial;
  p.x0 = cx;
  p.y0 = cy;
  p.r = r;
  p.stops = std::move(stops);
  return p;
}

namespace {

// Reused from shape to shape to save allocations, and separate per thread so canvases on different
// threads do not mix. Its contents last until the next fill or stroke on the same thread, which
// must reset it first.
thread_local raster::Coverage scratch;

using Ramp = std::array<uint32_t, 256>;

// Premultiplied colours along the gradient, interpolated in premultiplied
// space so that fading to transparent does not darken.
Ramp make_ramp(std::vector<GradientStop> stops) {
  // With no stops the ramp stays zero, which is fully transparent.
  Ramp ramp{};
  if (stops.empty()) return ramp;
  // The sort must be stable: two stops at one offset make a hard edge, and their given order
  // decides which colour lies on which side.
  std::stable_sort(stops.begin(), stops.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
  auto channels = [](Rgba c) {
    double a = c.a / 255.0;
    return std::array<double, 4>{c.r * a, c.g * a, c.b * a, double(c.a)};
  };
  // Only moves forward, since t rises with i; it passes equal offsets together, so the last of
  // them starts the next interval.
  size_t k = 0;
  for (int i = 0; i < 256; ++i) {
    double t = i / 255.0;
    while (k + 1 < stops.size() && stops[k + 1].offset <= t) ++k;
    std::array<double, 4> c;
    if (t <= stops.front().offset) {
      c = channels(stops.front().color);
    } else if (k + 1 >= stops.size()) {
      c = channels(stops.back().color);
    } else {
      const GradientStop &s0 = stops[k], &s1 = stops[k + 1];
      double span = s1.offset - s0.offset;
      double f = span > 0 ? (t - s0.offset) / span : 1;
      auto c0 = channels(s0.color), c1 = channels(s1.color);
      for (int j = 0; j < 4; ++j) c[j] = c0[j] + (c1[j] - c0[j]) * f;
    }
    auto q = [](double v) { return uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
    uint32_t a = q(c[3]);
    // A premultiplied channel may not exceed its alpha, so rounding is capped there. Between
    // opaque red and full transparency, entry 128 has red 127 and alpha 127.
    ramp[size_t(i)] = pack(std::min(q(c[0]), a), std::min(q(c[1]), a), std::min(q(c[2]), a), a);
  }
  return ramp;
}

int ramp_index(double t) {
  // Written as a negation so that NaN also lands on the first entry.
  if (!(t > 0)) return 0;
  if (t >= 1) return 255;
  return int(t * 255 + 0.5);
}

struct Painter {
  uint32_t alpha;  // 0..255
  bool erase;

  // Coverage and alpha multiply into one weight: 128 and 128 give about 64. Erasing ignores src
  // and scales what is already in the pixel, its alpha included, by the rest of that weight.
  void put(uint32_t* dst, uint32_t src, uint32_t coverage) const {
    uint32_t c = coverage == 255 ? alpha : div255(coverage * alpha);
    if (c == 0) return;
    if (erase) {
      *dst = pixel::scale255(*dst, 255 - c);
    } else {
      pixel::blend(*dst, c == 255 ? src : pixel::scale255(src, c));
    }
  }
};

}  // namespace

VectorCanvas::VectorCanvas(Image& target) : target_(&target), rows_to_(target.height) {}

// The band is half open, and an end before first makes it empty rather than inverted.
void VectorCanvas::set_rows(int first, int end) {
  rows_from_ = std::clamp(first, 0, target_->height);
  rows_to_ = std::clamp(end, rows_from_, target_->height);
}

namespace {

// The model of what a shape costs (see Work), fitted to the timings of every
// shape of the game's pictures on a desktop core: the drawing code that makes
// its path (paid again by each later step of the same rows), then to paint it
// a fixed part, each point flattened (a stroke's outline has about twice its
// line's), and each pixel of its box in the rows painted, by the paint.
constexpr double path_cost = 1300;
constexpr double shape_cost = 450, point_cost = 40, outline_points = 2;
constexpr double pixel_cost[] = {0.5, 1.7, 3.4};  // solid, linear, radial
constexpr double clear_pixel_cost = 0.3;

double rect_pixels(const raster::PixelRect& rect, int first, int end) {
  // Counts only rows inside the band: a box over rows 10 to 30 with a band of 20 to 40 is charged
  // for ten rows.
  return double(std::max(0, std::min(rect.y1, end) - std::max(rect.y0, first))) * double(rect.x1 - rect.x0);
}

size_t point_count(const std::vector<raster::Contour>& contours) {
  size_t n = 0;
  for (const raster::Contour& c : contours) n += c.points.size();
  return n;
}

}  // namespace

// Restarts the numbering, so it belongs before the first drawing call of a step. The pointer is
// kept, not owned, and null means no budget.
void VectorCanvas::set_work(Work* work, int first) {
  work_ = work;
  first_shape_ = first;
  shape_ = -1;
  stopped_at_ = -1;
}

// Called once by each clear, fill and stroke, before any early exit, so numbers agree between
// steps. Shapes below first_shape_ are skipped but still pay for building their path. Once one
// shape has been refused, later ones are too, even cheap ones, because painting them early would
// change the stacking order.
bool VectorCanvas::next_shape() {
  ++shape_;
  if (shape_ < first_shape_) {
    if (work_) work_->pass(path_cost);
    return false;
  }
  if (stopped_at_ >= 0) return false;
  if (work_) work_->charge(path_cost);
  return true;
}

// All or nothing: a shape is either paid for in full before painting or not begun, and stopped_at_
// then holds its number.
bool VectorCanvas::afford(double cost) {
  if (!work_) return true;
  if (!work_->fits(cost)) {
    stopped_at_ = shape_;
    return false;
  }
  work_->spend(cost);
  return true;
}

void VectorCanvas::clear(Rgba color) {
  // A band 100 pixels wide and 50 rows high costs 450 + 0.3 * 5000 = 1950. Clearing overwrites
  // pixels, ignoring the state's transform, alpha and erase mode.
  if (!next_shape() || !afford(shape_cost + clear_pixel_cost * target_->width * (rows_to_ - rows_from_))) return;
  if (rows_from_ == 0 && rows_to_ == target_->height) {
    target_->clear(color);
    return;
  }
  uint32_t fill = premultiply(color);
  for (int y = rows_from_; y < rows_to_; ++y) std::fill(target_->row(y), target_->row(y) + target_->width, fill);
}

// The reach is how far ink may extend beyond the flattened line: stroke passes its half width, as
// a line just outside the band can still mark it, and fill passes 0.
raster::Rows VectorCanvas::rows(double reach) const {
  if (rows_from_ == 0 && rows_to_ == target_->height) return {};
  return {rows_from_, rows_to_, reach};
}

// Saves the transform, alpha, erase and antialias settings; the row band and the work budget are
// not part of this state.
void VectorCanvas::save() { saved_.push_back(state_); }

void VectorCanvas::restore() {
  // An unmatched restore() leaves the state as it is.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void VectorCanvas::translate(double dx, double dy) { concat(Affine::translation(dx, dy)); }
void VectorCanvas::scale(double sx, double sy) { concat(Affine::scaling(sx, sy)); }
void VectorCanvas::rotate(double degrees) { concat(Affine::rotation(degrees)); }
// Multiplying on the right makes the newest transform act first on path points: translate(10, 0)
// then scale(2, 2) sends x = 3 to 16.
void VectorCanvas::concat(const Affine& m) { state_.transform = state_.transform * m; }
// Replaces the current alpha; it does not multiply with it.
void VectorCanvas::set_alpha(double alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }

namespace {

// Nothing would be painted: the fill can be skipped before any coverage is made.
bool paints_nothing(const Paint& paint, double alpha, bool erase) {
  // Rounds just as paint_coverage does, so an alpha below about 0.002 counts as zero in both.
  if (uint32_t(alpha * 255 + 0.5) == 0) return true;
  if (erase || paint.kind != Paint::Kind::solid) return false;
  return premultiply(paint.color) == 0;
}

void paint_solid(Image& image, raster::Coverage& cov, uint32_t src, FillRule rule, bool antialias,
                 const Painter& painter) {
  // With full alpha and no erasing, fully covered pixels can be overwritten without reading the
  // destination.
  bool opaque = (src >> 24) == 255 && painter.alpha == 255 && !painter.erase;
  auto span = [&](int y, int x, int n, const uint8_t* c) {
    uint32_t* dst = image.row(y) + x;
    for (int i = 0; i < n; ++i) {
      if (opaque && c[i] == 255)
        dst[i] = src;
      else if (c[i])
        painter.put(dst + i, src, c[i]);
    }
  };
  auto run = [&](int y, int x, int n, uint8_t c) {
    uint32_t* dst = image.row(y) + x;
    if (opaque && c == 255) {
      std::fill(dst, dst + n, src);
    } else if (painter.erase) {
      // What erasing leaves depends on each destination pixel, so no shared source colour can be
      // prepared as in the branch below.
      for (int i = 0; i < n; ++i) painter.put(dst + i, src, c);
    } else {
      // Coverage is constant along a run, so the source is scaled once for the whole run.
      uint32_t a = c == 255 ? painter.alpha : div255(c * painter.alpha);
      pixel::blend_fill(dst, n, a == 255 ? src : pixel::scale255(src, a));
    }
  };
  cov.sweep(rule, antialias, span, run);
}

// Paint whose colour depends on the pixel: color_at(x, y).
template <class ColorAt>
void paint_varying(Image& image, raster::Coverage& cov, FillRule rule, bool antialias, const Painter& painter,
                   ColorAt&& color_at) {
  cov.sweep(
      rule, antialias,
      [&](int y, int x, int n, const uint8_t* c) {
        uint32_t* dst = image.row(y) + x;
        for (int i = 0; i < n; ++i) {
          if (c[i]) painter.put(dst + i, color_at(x + i, y), c[i]);
        }
      },
      [&](int y, int x, int n, uint8_t c) {
        uint32_t* dst = image.row(y) + x;
        for (int i = 0; i < n; ++i) painter.put(dst + i, color_at(x + i, y), c);
      });
}

void paint_coverage(Image& image, raster::Coverage& cov, const Paint& paint, const Affine& transform, FillRule rule,
                    bool antialias, double alpha, bool erase) {
  Painter painter{uint32_t(alpha * 255 + 0.5), erase};
  if (paint.kind == Paint::Kind::solid || erase) {
    // Erasing takes this path for gradients too; the black passed then is a filler, since Painter
    // does not read the colour when erasing.
    paint_solid(image, cov, erase ? 0xFF000000u : premultiply(paint.color), rule, antialias, painter);
    return;
  }
  Ramp ramp = make_ramp(paint.stops);
  // Gradient points are in the path's own coordinates, so device pixels are mapped back; the
  // gradient thus moves, scales and turns with the shape.
  Affine inv = transform.inverse();
  if (paint.kind == Paint::Kind::linear) {
    double gx = paint.x1 - paint.x0, gy = paint.y1 - paint.y0;
    double len2 = gx * gx + gy * gy;
    // Start and end coincide, so t is 0 everywhere and the first ramp entry fills the shape.
    if (len2 == 0) len2 = 1;
    // t as a function of device position: t = tx * X + ty * Y + t0.
    double tx = (inv.a * gx + inv.b * gy) / len2;
    double ty = (inv.c * gx + inv.d * gy) / len2;
    double t0 = ((inv.e - paint.x0) * gx + (inv.f - paint.y0) * gy) / len2;
    paint_varying(image, cov, rule, antialias, painter,
                  [&](int x, int y) { return ramp[size_t(ramp_index(tx * (x + 0.5) + ty * (y + 0.5) + t0))]; });
    return;
  }
  double r = paint.r > 0 ? paint.r : 1;
  paint_varying(image, cov, rule, antialias, painter, [&](int x, int y) {
    // Sampled at pixel centres, as in the linear case.
    double px = x + 0.5, py = y + 0.5;
    double ux = inv.apply_x(px, py) - paint.x0, uy = inv.apply_y(px, py) - paint.y0;
    // Distance over radius; beyond the radius ramp_index holds the last entry.
    return ramp[size_t(ramp_index(std::sqrt(ux * ux + uy * uy) / r))];
  });
}

}  // namespace

void VectorCanvas::fill(const Path& path, const Paint& paint, FillRule rule) {
  // next_shape() is tested first so that a fill that paints nothing still takes its number.
  if (!next_shape() || paints_nothing(paint, state_.alpha, state_.erase)) return;
  std::vector<raster::Contour> contours = raster::flatten(path, state_.transform, raster::tolerance, rows(0));
  raster::PixelRect rect;
  if (!raster::pixel_bounds(contours, target_->width, target_->height, rect)) return;
  if (rect.y1 <= rows_from_ || rect.y0 >= rows_to_) return;
  Paint::Kind kind = state_.erase ? Paint::Kind::solid : paint.kind;
  // A solid fill with 50 points and a 100 by 20 box inside the band costs 450 + 2000 + 1000 =
  // 3450, on top of the path cost already charged.
  if (!afford(shape_cost + point_cost * double(point_count(contours)) +
              pixel_cost[int(kind)] * rect_pixels(rect, rows_from_, rows_to_)))
    return;
  scratch.reset(rect, rows_from_, rows_to_);
  scratch.add_contours(contours);
  paint_coverage(*target_, scratch, paint, state_.transform, rule, state_.antialias, state_.alpha, state_.erase);
}

void VectorCanvas::stroke(const Path& path, float width, const Paint& paint) {
  const Affine& m = state_.transform;
  // The width scales by the square root of the area factor, the same in every direction: scale(4,
  // 1) doubles the stroke all round rather than stretching the pen.
  double half = 0.5 * width * std::sqrt(std::fabs(m.determinant()));
  // The negated test drops zero, negative and NaN widths, after the shape has been counted.
  if (!next_shape() || !(half > 0) || paints_nothing(paint, state_.alpha, state_.erase)) return;
  std::vector<raster::Contour> line = raster::flatten(path, m, raster::tolerance, rows(half));
  if (work_) {
    // Decided before the outline is made, which is most of a stroke's work.
    raster::PixelRect around;
    raster::pixel_bounds(line, target_->width, target_->height, around);  // empty for a flat line: grown below
    // The extra pixel leaves room for partly covered edges; a half width of 1.5 grows the box by
    // 3.
    int grow = int(std::ceil(half)) + 1;
    around = {std::max(0, around.x0 - grow), std::max(0, around.y0 - grow), std::min(target_->width, around.x1 + grow),
              std::min(target_->height, around.y1 + grow)};
    Paint::Kind kind = state_.erase ? Paint::Kind::solid : paint.kind;
    // Each point is priced three times, once for the line and twice for the outline it will
    // produce.
    if (!line.empty() && !afford(shape_cost + point_cost * (1 + outline_points) * double(point_count(line)) +
                                 pixel_cost[int(kind)] * rect_pixels(around, rows_from_, rows_to_)))
      return;
  }
  std::vector<raster::Contour> outline = raster::stroke_outline(line, half);
  raster::PixelRect rect;
  if (!raster::pixel_bounds(outline, target_->width, target_->height, rect)) return;
  if (rect.y1 <= rows_from_ || rect.y0 >= rows_to_) return;
  scratch.reset(rect, rows_from_, rows_to_);
  scratch.add_contours(outline);
  // A stroke's outline can overlap itself at joins and crossings; the nonzero rule keeps those
  // parts filled, where even-odd could leave holes.
  paint_coverage(*target_, scratch, paint, m, FillRule::nonzero, state_.antialias, state_.alpha, state_.erase);
}

}  // namespace quillon
