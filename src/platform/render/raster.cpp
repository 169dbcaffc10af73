/*
 * Turns vector paths into polygons in device space, and polygon edges into signed area per pixel
 * cell. flatten walks a path's verbs and values in step and lets Flattener build the contours;
 * stroke_outline may pass those through Stroker to get closed polygons. Coverage then takes the
 * edges: add_line clips one to the area, add_piece cuts it by row and add_cells by column. reset
 * must come before the edges, because it sets the rectangle and rows they are clipped to, and it
 * relies on the cells having been left at zero by the previous sweep.
 */
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/trig.h"

namespace quillon::raster {
namespace {

constexpr double deg_per_rad = 57.295779513082320876798;
// A curve so large that it would need more chords than this gets exactly this many, and may then
// stray further than the tolerance.
constexpr int max_curve_steps = 4096;

Point apply(const Affine& m, double x, double y) { return {m.apply_x(x, y), m.apply_y(x, y)}; }

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// Largest stretch the transform gives to any direction.
double max_scale(const Affine& m) {
  // The result is the larger singular value of the 2x2 part. With t the sum of the squared
  // singular values and det their product, the squares are the roots of z * z - t * z + det * det.
  // For a = 3, d = 2, b = c = 0: t = 13, det = 6, disc = 25, and sqrt((13 + 5) / 2) = 3.
  double t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  double det = m.determinant();
  // Equal stretch in both directions makes this zero in theory; rounding may take it just below,
  // and the square root would then be NaN.
  double disc = std::max(0.0, t * t - 4 * det * det);
  return std::sqrt((t + std::sqrt(disc)) * 0.5);
}

int steps_for(double deviation_per_step_squared, double tol) {
  // Cutting a curve into n chords divides its deviation by n squared. A single chord that is 4
  // pixels off with tol 0.01 needs sqrt(400) = 20 of them.
  double n = std::ceil(std::sqrt(deviation_per_step_squared / tol));
  // The negated test also catches NaN, which must not reach the conversion to int. A straight
  // curve, with deviation 0, gets its one chord here too.
  if (!(n >= 1)) return 1;
  return int(std::min(n, double(max_curve_steps)));
}

// Chord count for an arc of `sweep_deg` on a circle of device radius r.
int arc_steps(double r, double sweep_deg, double tol) {
  double sweep = std::fabs(sweep_deg) / deg_per_rad;
  // A circle smaller than the tolerance needs no accuracy, only a few points: a full turn gives
  // ceil(6.28 / 1.5) = 5.
  if (r <= tol) return std::max(1, int(std::ceil(sweep / 1.5)));
  // A chord over an angle `step` sags by about r * step * step / 8, solved here for a sag of tol.
  // With r = 100 and tol = 0.01 the step is 0.0283 radians, so a full turn takes 223 chords.
  double step = std::sqrt(8 * tol / r);
  double n = std::ceil(sweep / step);
  n = std::max(n, std::ceil(sweep / 0.5));
  // At least one, even for a sweep of zero, since the callers divide by the count.
  return int(std::clamp(n, 1.0, double(max_curve_steps)));
}

// Builds one contour at a time in current_ and moves it to out_ when a move, a close or take ends
// it. Control points are transformed before a curve is split, so the tolerance counts in device
// pixels. quad and cubic start from the last point of current_, which therefore must not be empty
// when they are called.
class Flattener {
 public:
  Flattener(const Affine& m, double tol) : m_(m), tol_(tol) {}

  void move(double x, double y) {
    finish();
    current_.points.push_back(apply(m_, x, y));
  }
  void line(double x, double y) { current_.points.push_back(apply(m_, x, y)); }
  void quad(double cx, double cy, double x, double y) {
    Point p0 = current_.points.back(), p1 = apply(m_, cx, cy), p2 = apply(m_, x, y);
    // A quarter of the second difference is how far the curve's middle lies from its chord. For
    // (0, 0), (10, 20), (20, 0) it is 40 / 4 = 10 pixels, so tol 0.01 gives 32 chords.
    double dd = length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    int n = steps_for(dd / 4, tol_);
    for (int i = 1; i < n; ++i) {
      double t = double(i) / n, u = 1 - t;
      double a = u * u, b = 2 * u * t, c = t * t;
      current_.points.push_back({a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y});
    }
    // The end point is added as it is rather than evaluated at t = 1, so the next segment starts
    // exactly there.
    current_.points.push_back(p2);
  }
  void cubic(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    Point p0 = current_.points.back(), p1 = apply(m_, c1x, c1y), p2 = apply(m_, c2x, c2y), p3 = apply(m_, x, y);
    double d1 = length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    double d2 = length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    // A cubic's second derivative is at most 6 * max(d1, d2), and a chord's error at most an
    // eighth of that: hence 0.75.
    int n = steps_for(0.75 * std::max(d1, d2), tol_);
    for (int i = 1; i < n; ++i) {
      double t = double(i) / n, u = 1 - t;
      double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      current_.points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    current_.points.push_back(p3);
  }
  // Vertices sit slightly outside the ellipse so that the chords straddle
  // it with no net loss of area (two thirds of the sag outside, one third
  // inside).
  void arc(double cx, double cy, double rx, double ry, double start, double sweep) {
    double r = std::max(std::fabs(rx), std::fabs(ry)) * max_scale(m_);
    int n = arc_steps(r, sweep, tol_);
    double step = sweep / n;
    double sag = 1 - cos_deg(step * 0.5);
    // Vertices go to `grow` times the radius, which leaves the chord middles at grow * (1 - sag).
    // For a step of 60 degrees sag is 0.134 and grow 1.098, so the middles lie at 0.951: 0.098
    // outside against 0.049 inside.
    double grow = 1 / (1 - sag * 2 / 3);
    rx *= grow;
    ry *= grow;
    double c = cos_deg(start), s = sin_deg(start);
    double cd = cos_deg(step), sd = sin_deg(step);
    // Added to the current contour without a move: if that has points already, a straight edge
    // joins the last one to the arc's start.
    current_.points.push_back(apply(m_, cx + rx * c, cy - ry * s));
    for (int i = 1; i <= n; ++i) {
      // The points between come from turning the previous one by a fixed step, which gathers
      // rounding errors. The last is worked out afresh so that a full turn ends where it began.
      if (i == n) {
        c = cos_deg(start + sweep);
        s = sin_deg(start + sweep);
      } else {
        double nc = c * cd - s * sd;
        s = s * cd + c * sd;
        c = nc;
      }
      current_.points.push_back(apply(m_, cx + rx * c, cy - ry * s));
    }
  }
  void close() {
    current_.closed = true;
    finish();
  }
  std::vector<Contour> take() {
    finish();
    return std::move(out_);
  }

 private:
  void finish() {
    if (!current_.points.empty()) out_.push_back(std::move(current_));
    // Moving the contour out copies its closed flag, so without this reset the next contour would
    // count as closed too.
    current_ = {};
  }
  Affine m_;
  double tol_;
  Contour current_;
  std::vector<Contour> out_;
};

// Consecutive points closer than this are merged before stroking.
constexpr double merge_distance = 1e-6;

// Stroker::side divides by the length of each segment, so coinciding neighbours must go. Points
// are compared with the last one kept, so a run of tiny steps still yields a point once they add
// up to more than the merge distance.
std::vector<Point> dedupe(const Contour& c) {
  std::vector<Point> out;
  for (const Point& p : c.points) {
    if (out.empty() || length(p.x - out.back().x, p.y - out.back().y) > merge_distance) out.push_back(p);
  }
  if (c.closed && out.size() > 1 &&
      length(out.front().x - out.back().x, out.front().y - out.back().y) <= merge_distance)
    out.pop_back();
  return out;
}

// Offsets only the left side of a polyline; the right side is the left side of the same points
// reversed. side walks the points, join handles each corner and arc_points adds the round parts.
class Stroker {
 public:
  // min_turn_ is half an arc step: for half_width 2 and tol 0.01 it is 0.1, a turn of nearly 6
  // degrees. A half width up to tol takes the other branch, which also keeps zero out of the
  // division.
  Stroker(double half_width, double tol)
      : hw_(half_width), tol_(tol), min_turn_(half_width > tol ? std::sqrt(8 * tol / half_width) * 0.5 : 1) {}

  void contour(const Contour& c) {
    std::vector<Point> pts = dedupe(c);
    if (pts.empty()) return;
    if (pts.size() == 1) {
      dot(pts[0]);
    } else if (c.closed && pts.size() > 2) {
      // A ring: the two outlines run in opposite directions, so their windings cancel in the hole
      // and the nonzero rule leaves it empty.
      Contour outer, inner;
      side(pts, true, outer.points);
      std::reverse(pts.begin(), pts.end());
      side(pts, true, inner.points);
      outer.closed = inner.closed = true;
      out_.push_back(std::move(outer));
      out_.push_back(std::move(inner));
    } else {
      // One loop: the left side and the cap at the end, then the same from the reversed points,
      // which ends with the cap at the start. A closed contour of two points comes here as well.
      Contour loop;
      side(pts, false, loop.points);
      std::reverse(pts.begin(), pts.end());
      side(pts, false, loop.points);
      loop.closed = true;
      out_.push_back(std::move(loop));
    }
  }
  std::vector<Contour> take() { return std::move(out_); }

 private:
  struct Dir {
    double x, y, len;
  };

  void dot(Point p) {
    Contour circle;
    arc_points(p, {hw_, 0}, 360, circle.points);
    circle.closed = true;
    out_.push_back(std::move(circle));
  }

  // Offset points turning `sweep_deg` around `centre` from centre + from;
  // the first point is included, the last is not.
  void arc_points(Point centre, Point from, double sweep_deg, std::vector<Point>& out) const {
    int n = arc_steps(hw_, sweep_deg, tol_);
    double c = cos_deg(sweep_deg / n), s = sin_deg(sweep_deg / n);
    double x = from.x, y = from.y;
    for (int i = 0; i < n; ++i) {
      out.push_back({centre.x + x, centre.y + y});
      double nx = x * c - y * s;
      y = x * s + y * c;
      x = nx;
    }
  }

  // The left side of the polyline, in its direction (normals (-dy, dx)),
  // with joins; for an open one, followed by the end cap.
  void side(const std::vector<Point>& p, bool closed, std::vector<Point>& out) const {
    size_t n = p.size();
    size_t segments = closed ? n : n - 1;
    std::vector<Dir> d(segments);
    for (size_t i = 0; i < segments; ++i) {
      Point a = p[i], b = p[(i + 1) % n];
      double len = length(b.x - a.x, b.y - a.y);
      d[i] = {(b.x - a.x) / len, (b.y - a.y) / len, len};
    }
    auto normal = [this](const Dir& dir) { return Point{-dir.y * hw_, dir.x * hw_}; };
    if (closed) {
      // Corner i lies between segments i - 1 and i. Adding n first keeps the unsigned index from
      // wrapping at i = 0, where the incoming segment is the last one.
      for (size_t i = 0; i < n; ++i) join(p[i], d[(i + n - 1) % n], d[i], out);
      return;
    }
    Point n0 = normal(d[0]);
    out.push_back({p[0].x + n0.x, p[0].y + n0.y});
    for (size_t i = 1; i + 1 < n; ++i) join(p[i], d[i - 1], d[i], out);
    Point ne = normal(d[segments - 1]);
    // Turning by -180 degrees passes in front of the end: for direction (1, 0) the offset (0, hw_)
    // goes through (hw_, 0). The point left out at the end of the arc is the first one the
    // reversed side adds.
    arc_points(p[n - 1], ne, -180, out);
  }

  void join(Point at, const Dir& in, const Dir& outd, std::vector<Point>& out) const {
    Point a{-in.y * hw_, in.x * hw_}, b{-outd.y * hw_, outd.x * hw_};
    double cross = in.x * outd.y - in.y * outd.x;
    double dot = in.x * outd.x + in.y * outd.y;
    if (cross > 0) {
      // Inner side: the two offset edges cross; use the crossing if it
      // lies on both edges, else go through the centre line.
      double half_tan = cross / (1 + dot);
      // sin / (1 + cos) is the tangent of half the turn. At a right angle cross is 1 and dot 0, so
      // the crossing lies hw_ back along the incoming edge.
      double reach = hw_ * half_tan;
      if (dot > -0.999 && reach <= in.len && reach <= outd.len) {
        out.push_back({at.x + a.x - in.x * reach, at.y + a.y - in.y * reach});
      } else {
        out.push_back({at.x + a.x, at.y + a.y});
        out.push_back(at);
        out.push_back({at.x + b.x, at.y + b.y});
      }
      return;
    }
    out.push_back({at.x + a.x, at.y + a.y});
    // A turn smaller than one arc step (the usual case along a flattened
    // curve) needs no points between the two offsets.
    if (dot > 0 && -cross < min_turn_) {
      out.push_back({at.x + b.x, at.y + b.y});
      return;
    }
    // arc_points adds this same offset as its own first point.
    out.pop_back();
    // On an exact reversal the sign of a zero cross would decide between 180 and -180; only the
    // negative turn goes round the outside of the tip.
    double sweep = dot < 0 && cross == 0 ? -180 : atan2_deg(cross, dot);
    arc_points(at, a, sweep, out);
    out.push_back({at.x + b.x, at.y + b.y});
  }

  double hw_, tol_;
  double min_turn_;  // sine of the smallest turn that gets arc points
  std::vector<Contour> out_;
};

// flatten advances by its own constants and may_touch by these; the two must agree, or the values
// after a skipped contour would be read from the wrong place.
size_t values_of(Path::Verb verb) {
  switch (verb) {
    case Path::Verb::move:
    case Path::Verb::line:
      return 2;
    case Path::Verb::quad:
      return 4;
    case Path::Verb::cubic:
    case Path::Verb::arc:
      return 6;
    case Path::Verb::close:
      break;
  }
  return 0;
}

// Whether the contour that starts at verb `i` (values from `k`) may touch the
// rows; `next` and `next_k` are set to where the following contour starts.
// Curves stay within their control points, and an arc's chords within its
// ellipse grown by a quarter (they sit a little outside it).
bool may_touch(const Path& path, const Affine& m, const Rows& rows, size_t i, size_t k, size_t& next, size_t& next_k) {
  const std::vector<Path::Verb>& verbs = path.verbs();
  const std::vector<float>& v = path.values();
  double top = 1e300, bottom = -1e300;
  bool bounded = true;
  for (next = i, next_k = k; next < verbs.size() && (next == i || verbs[next] != Path::Verb::move); ++next) {
    Path::Verb verb = verbs[next];
    if (verb == Path::Verb::arc) {
      double y = m.apply_y(v[next_k], v[next_k + 1]);
      // The half height of the transformed ellipse, with the margin for grown vertices. The widest
      // step arc_steps gives a tiny arc is 1.5 radians, where Flattener::arc grows the radius by
      // about 1.22, still below 1.25.
      double half = 1.25 * std::hypot(m.b * v[next_k + 2], m.d * v[next_k + 3]);
      top = std::min(top, y - half);
      bottom = std::max(bottom, y + half);
      if (!(std::fabs(v[next_k + 5]) <= 720)) bounded = false;
    } else {
      for (size_t j = next_k; j < next_k + values_of(verb); j += 2) {
        double y = m.apply_y(v[j], v[j + 1]);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    next_k += values_of(verb);
  }
  // What cannot be bounded counts as touching: flattening a contour in vain costs only time, while
  // skipping one wrongly would lose pixels.
  if (!bounded || !(top <= bottom) || !std::isfinite(top) || !std::isfinite(bottom)) return true;
  // One row to spare. For rows [100, 200) and a reach of 2.5, a contour is kept if its bottom is
  // beyond 96.5 and its top before 203.5.
  double reach = rows.reach + 1;
  return bottom + reach > rows.first && top - reach < rows.end;
}

}  // namespace

std::vector<Contour> flatten(const Path& path, const Affine& m, double tol, const Rows& rows) {
  Flattener f(m, tol);
  const std::vector<Path::Verb>& verbs = path.verbs();
  const std::vector<float>& v = path.values();
  // With the default rows nothing can be skipped, so the scan for bounds is saved.
  bool every_row = rows.first <= -(1 << 30) && rows.end >= (1 << 30);
  size_t k = 0;
  for (size_t i = 0; i < verbs.size(); ++i) {
    Path::Verb verb = verbs[i];
    size_t next = 0, next_k = 0;
    if (verb == Path::Verb::move && !every_row && !may_touch(path, m, rows, i, k, next, next_k)) {
      // One less than the next contour's verb, because the loop's own increment follows.
      i = next - 1;
      k = next_k;
      continue;
    }
    switch (verb) {
      case Path::Verb::move:
        f.move(v[k], v[k + 1]);
        k += 2;
        break;
      case Path::Verb::line:
        f.line(v[k], v[k + 1]);
        k += 2;
        break;
      case Path::Verb::quad:
        f.quad(v[k], v[k + 1], v[k + 2], v[k + 3]);
        k += 4;
        break;
      case Path::Verb::cubic:
        f.cubic(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
        k += 6;
        break;
      case Path::Verb::arc:
        f.arc(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
        k += 6;
        break;
      case Path::Verb::close:
        f.close();
        break;
    }
  }
  return f.take();
}

std::vector<Contour> stroke_outline(const std::vector<Contour>& contours, double half_width, double tol) {
  Stroker s(half_width, tol);
  if (half_width <= 0) return {};
  for (const Contour& c : contours) s.contour(c);
  return s.take();
}

bool pixel_bounds(const std::vector<Contour>& contours, int width, int height, PixelRect& out) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Contour& c : contours) {
    for (const Point& p : c.points) {
      // One point that is not finite rejects the whole shape, before it can reach the conversions
      // to int below.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  if (x0 > x1) return false;
  // Clamped while still a double, since converting an out-of-range value to int is undefined.
  // Points from x = 2.3 to 5.1 give [2, 6); a shape wholly left of the surface gives [0, 0),
  // reported as empty.
  out.x0 = int(std::clamp(std::floor(x0), 0.0, double(width)));
  out.y0 = int(std::clamp(std::floor(y0), 0.0, double(height)));
  out.x1 = int(std::clamp(std::ceil(x1), 0.0, double(width)));
  out.y1 = int(std::clamp(std::ceil(y1), 0.0, double(height)));
  return out.x0 < out.x1 && out.y0 < out.y1;
}

void Coverage::reset(const PixelRect& rect, int rows_from, int rows_to) {
  rect_ = rect;
  width_ = rect.x1 - rect.x0;
  height_ = rect.y1 - rect.y0;
  // Rows count from the rectangle's top: for y0 = 10, y1 = 50, the band [20, 30) becomes [10, 20).
  // A band that misses the rectangle becomes empty, never negative.
  row_from_ = std::clamp(rows_from - rect.y0, 0, height_);
  row_to_ = std::clamp(rows_to - rect.y0, row_from_, height_);
  // Two extra cells, because an edge at x = width writes to cells width and width + 1.
  stride_ = width_ + 2;
  // Cells for the rows covered only: a band of a tall shape needs no more.
  size_t rows = size_t(row_to_ - row_from_);
  size_t cells = size_t(stride_) * rows;
  if (cells_.size() < cells) cells_.resize(cells, 0.0f);
  // A minimum above the maximum marks a row that no edge has touched, which sweep passes over.
  row_min_.assign(rows, stride_);
  row_max_.assign(rows, -1);
  if (out_.size() < size_t(stride_)) out_.resize(size_t(stride_));
}

void Coverage::add_contours(const std::vector<Contour>& contours) {
  for (const Contour& c : contours) {
    size_t n = c.points.size();
    if (n < 2) continue;
    for (size_t i = 0; i + 1 < n; ++i) add_line(c.points[i], c.points[i + 1]);
    // The closing edge is added whatever the contour's closed flag says: only a closed polygon
    // brings the running sum back to zero on its right.
    add_line(c.points[n - 1], c.points[0]);
  }
}

// Clips to the accumulator's rows, then splits at its left and right edges:
// what lies left of the area still covers everything to its right, so it
// becomes a vertical edge at x = 0; what lies right only matters to the
// running sum's end, so it becomes a vertical edge at x = width.
void Coverage::add_line(Point a, Point b) {
  double x0 = a.x - rect_.x0, y0 = a.y - rect_.y0, x1 = b.x - rect_.x0, y1 = b.y - rect_.y0;
  if (y0 == y1) return;
  // Edges are handled top to bottom; dir remembers the original direction as the sign of the
  // winding.
  double dir = 1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dir = -1;
  }
  double h = height_, w = width_;
  if (y1 <= 0 || y0 >= h) return;
  if (y0 >= 0 && y1 <= h && x0 >= 0 && x0 <= w && x1 >= 0 && x1 <= w) {
    add_piece(x0, y0, x1, y1, dir);
    return;
  }
  double dxdy = (x1 - x0) / (y1 - y0);
  double ya = std::max(y0, 0.0), yb = std::min(y1, h);
  double xa = x0 + (ya - y0) * dxdy, xb = x0 + (yb - y0) * dxdy;
  // Ends that were not cut keep their exact x, free of the rounding in the interpolation.
  if (ya == y0) xa = x0;
  if (yb == y1) xb = x1;

  // Heights where the edge is split. For w = 10, an edge from (-5, 0) to (15, 20) gives 0, 5, 15
  // and 20: upright at x = 0, then the slanted part, then upright at x = 10.
  double cuts[4] = {ya, 0, 0, 0};
  int count = 1;
  for (double edge : {0.0, w}) {
    if ((xa < edge && xb > edge) || (xa > edge && xb < edge)) {
      double y = ya + (edge - xa) / (xb - xa) * (yb - ya);
      cuts[count++] = std::clamp(y, ya, yb);
    }
  }
  cuts[count++] = yb;
  // The left border is tested first, so an edge running leftwards finds its crossings in reverse
  // order.
  if (count == 4 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
  double slope = (xb - xa) / (yb - ya);
  for (int i = 0; i + 1 < count; ++i) {
    double ys = cuts[i], ye = cuts[i + 1];
    if (ye <= ys) continue;
    double xs = xa + (ys - ya) * slope, xe = xa + (ye - ya) * slope;
    if (i == 0) xs = xa;
    if (i + 2 == count) xe = xb;
    add_piece(std::clamp(xs, 0.0, w), ys, std::clamp(xe, 0.0, w), ye, dir);
  }
}

void Coverage::add_piece(double xa, double ya, double xb, double yb, double dir) {
  double dxdy = (xb - xa) / (yb - ya);
  int r0 = std::max(int(ya), row_from_);
  // An edge ending exactly on a row boundary does not enter the next row: from 1.5 to 3 it covers
  // rows 1 and 2.
  int r1 = std::min(row_to_ - 1, int(std::ceil(yb)) - 1);
  for (int r = r0; r <= r1; ++r) {
    double ys = std::max(ya, double(r)), ye = std::min(yb, double(r + 1));
    if (ye <= ys) continue;
    double xs = ys == ya ? xa : xa + (ys - ya) * dxdy;
    double xe = ye == yb ? xb : xa + (ye - ya) * dxdy;
    double w = width_;
    // Rounding in the interpolation may put x slightly outside, and add_cells uses it as an index.
    add_cells(r, std::clamp(xs, 0.0, w), std::clamp(xe, 0.0, w), (ye - ys) * dir);
  }
}

void Coverage::add_cells(int row, double xs, double xe, double d) {
  size_t at = size_t(row - row_from_);
  float* cells = cells_.data() + at * size_t(stride_);
  if (xs > xe) std::swap(xs, xe);
  int i0 = int(xs), i1 = int(xe);
  // An edge ending exactly on a column boundary stays in the column before it: from 2.5 to 4 it
  // covers columns 2 and 3.
  if (i1 > i0 && double(i1) == xe) --i1;
  row_min_[at] = std::min(row_min_[at], i0);
  // The cell after the last column is written too, and sweep clears only up to this maximum.
  row_max_[at] = std::max(row_max_[at], i1 + 1);
  if (i0 == i1) {
    // `mid` is the edge's mean distance from the cell's left side. An upright edge at x = 2.25
    // with d = 1 gives 0.75 to cell 2 and 0.25 to cell 3, so the sum is 1 from there on.
    double mid = (xs + xe) * 0.5 - i0;
    cells[i0] += float(d * (1 - mid));
    cells[i0 + 1] += float(d * mid);
    return;
  }
  // Height per unit of width, shared out by column. From 0.5 to 2 with d = 0.75, k is 0.5: column
  // 0 takes a height of 0.25 and column 1 takes 0.5.
  double k = d / (xe - xs);
  for (int i = i0; i <= i1; ++i) {
    double a = std::max(xs, double(i)), b = std::min(xe, double(i + 1));
    double part = k * (b - a);
    double mid = (a + b) * 0.5 - i;
    cells[i] += float(part * (1 - mid));
    cells[i + 1] += float(part * mid);
  }
}

}  // namespace quillon::raster
