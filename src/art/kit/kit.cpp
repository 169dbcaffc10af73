/*
 * Builds the colours, shapes and layered looks that pictures are drawn from. A base colour becomes
 * a tone of base, shade and light; bounds_of measures a path so that gradients fit it, and blob
 * paints outline, shading and highlight in that order. Panels and ribbons stack these pieces,
 * later layers covering the edges of earlier ones. The flattening helpers turn curves into short
 * lines sized for the canvas's current scale, so the transform must be set before they are called.
 */
#include "art/kit/kit.h"

#include <algorithm>
#include <cmath>

#include "art/kit/glyphs.h"
#include "platform/render/trig.h"

namespace quillon::kit {

Rgba darker(Rgba c, double amount) {
  // Darken towards a warm brown rather than grey so shades stay lively.
  Rgba deep = mix(c, palette::outline, 0.55);
  // An amount of 0.22 goes 0.4 of the way to deep, and from 0.55 upwards the colour no longer
  // changes. Both ends carry the alpha of c, so darkening leaves transparency alone.
  return mix(c, {deep.r, deep.g, deep.b, c.a}, amount / 0.55 > 1 ? 1 : amount / 0.55);
}

Rgba lighter(Rgba c, double amount) { return mix(c, {255, 255, 255, c.a}, amount); }

Tone tone(Rgba base) { return {base, darker(base, 0.22), lighter(base, 0.45)}; }

// The box holds the whole path but can be larger: control points count as if they lay on the
// curve, and an arc counts as its full ellipse. A notch of radius 7 cut in at x = 32 pushes the
// right side to 39.
Bounds bounds_of(const Path& path) {
  Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
  auto take = [&b](float x, float y) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  };
  const std::vector<float>& v = path.values();
  // This index must advance by exactly what each verb stored: 2 for a point, 4 for a quad, 6 for a
  // cubic or an arc, nothing for close.
  size_t at = 0;
  for (Path::Verb verb : path.verbs()) {
    switch (verb) {
      case Path::Verb::move:
      case Path::Verb::line:
        take(v[at], v[at + 1]);
        at += 2;
        break;
      case Path::Verb::quad:
        take(v[at], v[at + 1]);
        take(v[at + 2], v[at + 3]);
        at += 4;
        break;
      case Path::Verb::cubic:
        for (int k = 0; k < 3; ++k) take(v[at + 2 * k], v[at + 2 * k + 1]);
        at += 6;
        break;
      case Path::Verb::arc:
        take(v[at] - v[at + 2], v[at + 1] - v[at + 3]);
        take(v[at] + v[at + 2], v[at + 1] + v[at + 3]);
        at += 6;
        break;
      case Path::Verb::close:
        break;
    }
  }
  // The box is still inside out, so no point was taken and the path is empty.
  if (b.left > b.right) return {};
  return b;
}

namespace {

// Not std::hypot: its last bits differ between the native and the web C library.
double length(double x, double y) { return std::sqrt(x * x + y * y); }

struct Flattener {
  Path out;
  double scale, tol;
  float x = 0, y = 0, start_x = 0, start_y = 0;

  void begin(float nx, float ny) {
    out.move_to(nx, ny);
    x = start_x = nx;
    y = start_y = ny;
  }
  // The error of an evenly cut curve falls with the square of the number of pieces, hence the
  // root. A deviation of 4 px with a tolerance of 0.25 gives 4 lines.
  int steps(double device_deviation) const {
    double n = std::ceil(std::sqrt(std::max(0.0, device_deviation) / tol));
    return int(std::clamp(n, 1.0, 256.0));
  }
  void to(float nx, float ny) {
    out.line_to(nx, ny);
    x = nx;
    y = ny;
  }
  void quad(float cx, float cy, float ex, float ey) {
    // A quarter of this second difference is how far the middle of the curve lies from its chord.
    double dd = length(x - 2 * cx + ex, y - 2 * cy + ey) * scale / 4;
    int n = steps(dd);
    // The start point is kept aside because to() moves x and y while the formula still needs it.
    float x0 = x, y0 = y;
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      to(float(u * u * x0 + 2 * u * t * cx + t * t * ex), float(u * u * y0 + 2 * u * t * cy + t * t * ey));
    }
  }
  void cubic(float c1x, float c1y, float c2x, float c2y, float ex, float ey) {
    double d1 = length(x - 2 * c1x + c2x, y - 2 * c1y + c2y), d2 = length(c1x - 2 * c2x + ex, c1y - 2 * c2y + ey);
    int n = steps(0.75 * std::max(d1, d2) * scale);
    float x0 = x, y0 = y;
    for (int i = 1; i <= n; ++i) {
      double t = double(i) / n, u = 1 - t;
      double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      to(float(a * x0 + b * c1x + c * c2x + d * ex), float(a * y0 + b * c1y + c * c2y + d * ey));
    }
  }
  void arc(float cx, float cy, float rx, float ry, float start, float sweep) {
    double r = std::max(std::fabs(rx), std::fabs(ry)) * scale;
    // A chord over an angle a misses the circle by about r * a * a / 8; this solves for a, in
    // degrees. With r = 200 px and a tolerance of 0.25 the step is 5.7 degrees, 63 lines for a
    // full circle.
    double step = r > tol ? std::sqrt(8 * tol / r) * 57.29577951308232 : 90;
    int n = int(std::clamp(std::ceil(std::fabs(sweep) / std::min(step, 30.0)), 1.0, 512.0));
    // Corners sit a little outside the curve so that the chords lose no area.
    double sag = 1 - cos_deg(double(sweep) / n / 2);
    // The gap between arc and chord averages two thirds of its deepest point. At 30 degrees a step
    // the radii grow by about 2.3%.
    double grow = 1 / (1 - sag * 2 / 3);
    rx = float(rx * grow);
    ry = float(ry * grow);
    // Turning a unit vector step by step: two trig calls per arc, not per point.
    double c = cos_deg(start), s = sin_deg(start), cd = cos_deg(double(sweep) / n), sd = sin_deg(double(sweep) / n);
    for (int i = 0; i <= n; ++i) {
      // The last point is computed afresh, so rounding gathered over the turns cannot shift the
      // arc's end.
      if (i == n) {
        c = cos_deg(double(start) + sweep);
        s = sin_deg(double(start) + sweep);
      }
      to(float(cx + rx * c), float(cy - ry * s));
      double nc = c * cd - s * sd;
      s = s * cd + c * sd;
      c = nc;
    }
  }
};

}  // namespace

Path flat(const Path& path, double pixels_per_unit, double tol) {
  Flattener f{Path{}, std::max(pixels_per_unit, 1e-6), tol};
  const std::vector<float>& v = path.values();
  size_t k = 0;
  bool open = false;
  for (Path::Verb verb : path.verbs()) {
    switch (verb) {
      case Path::Verb::move:
        f.begin(v[k], v[k + 1]);
        open = true;
        k += 2;
        break;
      case Path::Verb::line:
        f.to(v[k], v[k + 1]);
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
      case Path::Verb::arc: {
        float sx = float(v[k] + v[k + 2] * cos_deg(v[k + 4])), sy = float(v[k + 1] - v[k + 3] * sin_deg(v[k + 4]));
        // Without an open subpath the arc starts its own; otherwise a line joins it to the current
        // point.
        if (!open) f.begin(sx, sy);
        open = true;
        f.arc(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
        k += 6;
        break;
      }
      case Path::Verb::close:
        f.out.close();
        f.x = f.start_x;
        f.y = f.start_y;
        open = false;
        break;
    }
  }
  // A member of a local is not moved implicitly, so a plain return would copy the path.
  return std::move(f.out);
}

// The root turns an area scale into a length scale: 4 across by 1 down counts as 2. Mirroring
// makes the determinant negative, hence fabs.
double pixels_per_unit(const VectorCanvas& canvas) { return std::sqrt(std::fabs(canvas.transform().determinant())); }

void fill_flat(VectorCanvas& canvas, const Path& path, const Paint& paint) {
  canvas.fill(flat(path, pixels_per_unit(canvas)), paint);
}
void fill_flat(VectorCanvas& canvas, const Path& path, Rgba color) { fill_flat(canvas, path, Paint::solid(color)); }
void stroke_flat(VectorCanvas& canvas, const Path& path, float width, const Paint& paint) {
  canvas.stroke(flat(path, pixels_per_unit(canvas)), width, paint);
}
void stroke_flat(VectorCanvas& canvas, const Path& path, float width, Rgba color) {
  stroke_flat(canvas, path, width, Paint::solid(color));
}

Path ellipse(float cx, float cy, float rx, float ry) {
  Path p;
  p.add_ellipse(cx, cy, rx, ry);
  return p;
}

Path circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }

Path rounded_rect(float x, float y, float w, float h, float r) {
  Path p;
  // Half the shorter side is the largest radius that fits, so an oversized r gives pill ends.
  p.add_rounded_rect(x, y, w, h, std::min(r, std::min(w, h) / 2));
  return p;
}

namespace {

// Angle of a screen vector in the arc convention (counter-clockwise on screen).
double screen_angle(double x, double y) { return atan2_deg(-y, x); }

}  // namespace

Path capsule(float x1, float y1, float r1, float x2, float y2, float r2) {
  double dx = x2 - x1, dy = y2 - y1;
  double d = std::sqrt(dx * dx + dy * dy);
  // One circle lies inside the other, so no tangent joins them and the larger circle is the whole
  // shape. This also keeps d above zero and s below 1 for the divisions and the root that follow.
  if (d <= std::fabs(r1 - r2) + 1e-3) return r1 >= r2 ? circle(x1, y1, r1) : circle(x2, y2, r2);
  double ux = dx / d, uy = dy / d, vx = -uy, vy = ux;
  // s and c are the parts of the tangent's normal along and across the axis. Radii 10 and 4 at a
  // distance of 10 give 0.6 and 0.8; the same normal serves both ends.
  double s = (r1 - r2) / d, c = std::sqrt(1 - s * s);
  double px = s * ux + c * vx, py = s * uy + c * vy;  // normal of one tangent side
  double mx = s * ux - c * vx, my = s * uy - c * vy;  // and of the other
  double a_plus = screen_angle(px, py), a_minus = screen_angle(mx, my);
  // Each end cap turns from one side to the other the long way round its own end.
  auto sweep_through = [](double from, double to, double dir_x, double dir_y) {
    // The 720 keeps the remainder positive. If the middle of the sweep faces away from the wanted
    // direction, the turn goes the other way round. For radii 10 and 4 at a distance of 10, the
    // small cap turns about 106 degrees and the large one 254.
    double sweep = std::fmod(to - from + 720.0, 360.0);
    double mid = from + sweep / 2;
    double mx = cos_deg(mid), my = -sin_deg(mid);
    if (mx * dir_x + my * dir_y < 0) sweep -= 360;
    return sweep;
  };
  Path p;
  p.move_to(float(x1 + r1 * px), float(y1 + r1 * py));
  p.line_to(float(x2 + r2 * px), float(y2 + r2 * py));
  p.arc(x2, y2, r2, r2, float(a_plus), float(sweep_through(a_plus, a_minus, ux, uy)));
  p.line_to(float(x1 + r1 * mx), float(y1 + r1 * my));
  p.arc(x1, y1, r1, r1, float(a_minus), float(sweep_through(a_minus, a_plus, -ux, -uy)));
  p.close();
  return p;
}

Paint shade_paint(const Tone& t, const Bounds& b) {
  return Paint::linear(0, b.top, 0, b.bottom, {{0, t.base}, {0.52f, t.base}, {1, t.shade}});
}

Paint highlight_paint(const Tone& t, const Bounds& b) {
  // A box of 100 by 50 gets a glow of radius 21 centred at 34, 13 from its top left corner.
  float r = std::max(4.0f, 0.42f * std::min(b.width(), b.height()));
  float cx = b.left + 0.34f * b.width(), cy = b.top + 0.26f * b.height();
  return Paint::radial(cx, cy, r, {{0, faded(t.light, 0.95)}, {0.45f, faded(t.light, 0.75)}, {1, faded(t.light, 0)}});
}

void outline(VectorCanvas& canvas, const Path& shape, float width, Rgba color) {
  // The stroke straddles the edge, so only its outer half shows once the shape is filled. Call
  // this before the fill, or the inner half covers it.
  if (width > 0) canvas.stroke(shape, 2 * width, color);
}

void blob(VectorCanvas& canvas, const Path& shape, const Tone& t, float outline_width, bool highlight) {
  Bounds b = bounds_of(shape);
  outline(canvas, shape, outline_width);
  canvas.fill(shape, shade_paint(t, b));
  if (highlight) canvas.fill(shape, highlight_paint(t, b));
}

void soft_shadow(VectorCanvas& canvas, float cx, float cy, float rx, float ry, double alpha) {
  if (rx <= 0 || ry <= 0) return;
  canvas.save();
  canvas.translate(cx, cy);
  // Squashing a circle makes the gradient elliptical along with the shape. The check above keeps
  // rx from being zero here.
  canvas.scale(1, ry / rx);
  Rgba dark = palette::outline;
  canvas.fill(
      circle(0, 0, rx),
      Paint::radial(0, 0, rx, {{0, faded(dark, alpha)}, {0.55f, faded(dark, alpha * 0.8)}, {1, faded(dark, 0)}}));
  canvas.restore();
}

void panel(VectorCanvas& canvas, float x, float y, float w, float h) {
  float b = panel_border;
  canvas.fill(rounded_rect(x, y, w, h, panel_corner), palette::panel_border);
  canvas.fill(rounded_rect(x + b, y + b, w - 2 * b, h - 2 * b, panel_corner - b), palette::panel_shadow);
  // The inner shadow falls from the top border: the cream starts a little lower.
  float drop = std::min(10.0f, h * 0.05f);
  // The strip of shadow left showing is 5% of the height, at most 10, which is reached at a height
  // of 200.
  canvas.fill(rounded_rect(x + b, y + b + drop, w - 2 * b, h - 2 * b - drop, panel_corner - b), palette::panel_fill);
}

void ribbon(VectorCanvas& canvas, float cx, float cy, float w, float h, Rgba color, std::string_view title) {
  Tone t = tone(color);
  float tail = h * 0.55f, fold = h * 0.22f;
  for (int side : {-1, 1}) {
    // The tails reach past w on both sides, by about 0.3 of h each, so callers must leave room for
    // them. The band drawn later hides their inner edges.
    float edge = cx + side * (w / 2 - tail * 0.35f), end = cx + side * (w / 2 + tail * 0.55f);
    Path back;
    back.add_polygon({edge, cy - h / 2 + fold, end, cy - h / 2 + fold, end - side * tail * 0.45f, cy + fold * 0.6f, end,
                      cy + h / 2 + fold, edge, cy + h / 2 + fold});
    canvas.fill(back, t.shade);
    Path crease;
    crease.add_polygon({edge, cy + h / 2, edge, cy + h / 2 + fold, edge - side * tail * 0.7f, cy + h / 2});
    canvas.fill(crease, darker(color, 0.45));
  }
  Path band = rounded_rect(cx - w / 2 + tail * 0.15f, cy - h / 2, w - tail * 0.3f, h, h * 0.18f);
  blob(canvas, band, t, 0, false);
  canvas.fill(rounded_rect(cx - w / 2 + tail * 0.15f + 8, cy - h / 2 + 5, w - tail * 0.3f - 16, h * 0.22f, h * 0.11f),
              faded(t.light, 0.7));
  if (!title.empty()) {
    float cap = h * 0.44f;
    // Titles are only ever narrowed: one of 400 units in a room of 300 is drawn at 0.75 of its
    // width.
    float room = w - tail * 0.3f - h * 0.6f;
    float width = text_width(Face::display, title, cap);
    LabelStyle style;
    style.xscale = width > room ? room / width : 1;
    label(canvas, title, cx, cy, cap, style);
  }
}

void popup_panel(VectorCanvas& canvas, float x, float y, float w, float h, std::string_view title, Rgba color) {
  if (title.empty()) {
    panel(canvas, x, y, w, h);
    return;
  }
  // A card 476 high gets the full 76, and its panel starts 30.4 lower so that the ribbon straddles
  // the top border.
  float rh = std::min(76.0f, h * 0.3f);
  panel(canvas, x, y + rh * 0.4f, w, h - rh * 0.4f);
  float tw = text_width(Face::display, title, rh * 0.44f);
  // The ribbon follows its title between 55% and 86% of the panel's width; at the upper limit
  // ribbon() may squeeze the letters.
  float rw = std::min(w * 0.86f, std::max(w * 0.55f, tw + rh * 1.6f));
  // Taking 0.6 of rh off the width makes room for the tails, about 0.26 of rh on each side.
  ribbon(canvas, x + w / 2, y + rh / 2, rw - rh * 0.6f, rh * 0.86f, color, title);
}

Rgba grade_color(int grade) {
  // The order must match the letters in grade_char, from 0 for F to 4 for S. Grades outside that
  // range take the nearest end.
  static constexpr Rgba colors[] = {palette::grade_f, palette::grade_c, palette::grade_b, palette::grade_a,
                                    palette::grade_s};
  return colors[std::clamp(grade, 0, 4)];
}

Rgba grade_outline(int grade) { return grade >= 4 ? palette::grade_s_outline : darker(grade_color(grade), 0.5); }

char grade_char(int grade) { return "FCBAS"[std::clamp(grade, 0, 4)]; }

}  // namespace quillon::kit
