// Drawing one figure from its skeleton. The looks of the three characters are
// a table of colours and switches; the parts below read it.
#include <algorithm>
#include <cmath>

#include "art/characters/figure.h"
#include "art/characters/rig.h"
#include "art/kit/kit.h"
#include "platform/render/trig.h"

namespace quillon {
namespace figure {
namespace {

// Paints one character onto a vector canvas. draw_character builds a skeleton from the character,
// body and pose, picks a row of colours and switches, and lays the parts down back to front: hair
// tail and neck, legs, torso, arms, held things, fists, head. Later parts hide the raw ends of
// earlier ones, so the order of calls is part of the picture. Limb, fist and head positions are in
// the placed frame of the figure, and only torso and head turn the canvas further, between save
// and restore. draw_blink rebuilds the same skeleton and repaints just the eyes over a finished
// figure.
enum class Hair { ponytail, short_black, curls };

// One row of the looks table. The rows fill it by position, so a field added or moved here must be
// added or moved in all three rows as well; two swapped switches would still compile.
struct Look {
  Rgba skin, hair, top, bottom, shoe_accent;
  Hair hair_style;
  bool bare_shoulders;  // a tank top
  bool sleeves;         // a t-shirt
  // Besides the shin this also moves the hem: torso puts it higher for long legs than for shorts.
  bool shorts;          // bare shins below the knee
  // Some of these reach further than their names: beard lowers the mouth and raises the cheeks,
  // and lashes gives a larger eye and a shallower neckline.
  bool beard, freckles, lashes, side_stripe;
};

// Indexed by Build::character without a range check, so that value has to be 0, 1 or 2.
const Look looks[3] = {
    {palette::skin, palette::girl_hair, palette::girl_top, palette::girl_leggings, palette::girl_top, Hair::ponytail,
     true, false, false, false, false, true, false},
    {palette::skin_tan, palette::man_hair, palette::man_top, palette::man_shorts, palette::man_top, Hair::short_black,
     true, false, true, true, false, false, false},
    {palette::skin_fair, palette::man2_hair, palette::man2_shirt, palette::man2_pants, palette::man2_shirt, Hair::curls,
     false, true, false, false, true, false, true},
};

// The width of outline that stays visible. Grown copies are larger by this much on each side;
// strokes use twice as much because the fill hides their inner half.
constexpr float line = float(outline_width);

float fx(double v) { return float(v); }

// A smooth closed curve through the points (Catmull-Rom turned into cubics).
Path smooth_loop(const std::vector<Point2>& pts, double tension = 1.0) {
  // Fewer than three points enclose nothing and give an empty path.
  Path p;
  size_t n = pts.size();
  if (n < 3) return p;
  p.move_to(fx(pts[0].x), fx(pts[0].y));
  for (size_t i = 0; i < n; ++i) {
    // Adding n before taking 1 away keeps the unsigned index from wrapping below zero at i = 0.
    const Point2& p0 = pts[(i + n - 1) % n];
    const Point2& p1 = pts[i];
    const Point2& p2 = pts[(i + 1) % n];
    const Point2& p3 = pts[(i + 2) % n];
    // The curve leaves p1 parallel to the line from p0 to p2 and reaches p2 parallel to the line
    // from p1 to p3. With tension 1, neighbours 60 apart put the control point 10 away from its
    // point; with tension 0 the control points fall on the ends and the sides become straight.
    double k = tension / 6;
    p.cubic_to(fx(p1.x + (p2.x - p0.x) * k), fx(p1.y + (p2.y - p0.y) * k), fx(p2.x - (p3.x - p1.x) * k),
               fx(p2.y - (p3.y - p1.y) * k), fx(p2.x), fx(p2.y));
  }
  p.close();
  return p;
}

// The right half's points mirrored into a whole loop, top middle first.
std::vector<Point2> mirrored(const std::vector<Point2>& right_half) {
  std::vector<Point2> all(right_half);
  // Walks back up from the bottom, so the left side continues the loop in the same turning
  // direction. The test lowers i before the body uses it, which lets an unsigned counter stop
  // after index 0.
  for (size_t i = right_half.size(); i-- > 0;) {
    // Points on the middle line are their own mirror image. Adding them again would put two equal
    // points next to each other and spoil the tangents in smooth_loop. The torso's 8 points, 2 of
    // them on the line, become 14.
    if (right_half[i].x == 0) continue;
    all.push_back({-right_half[i].x, right_half[i].y});
  }
  return all;
}

// A limb's colour across its width: light on the upper left, shade on the lower right.
Paint limb_paint(Point2 a, Point2 b, double r, Rgba base) {
  kit::Tone t = kit::tone(base);
  double dx = b.x - a.x, dy = b.y - a.y, d = std::sqrt(dx * dx + dy * dy);
  // The unit normal of the line from a to b. When both points coincide there is no direction to
  // divide by, so the gradient runs along x instead.
  double nx = d > 0 ? -dy / d : 1, ny = d > 0 ? dx / d : 0;
  if (nx - ny < 0) {
    nx = -nx;
    ny = -ny;
  }
  Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  return Paint::linear(fx(m.x - nx * r), fx(m.y - ny * r), fx(m.x + nx * r), fx(m.y + ny * r),
                       {{0, t.light}, {0.3f, t.base}, {0.62f, t.base}, {1, t.shade}});
}

// Shapes are filled as straight-line paths (see kit::flat), and simple
// shapes get their outline as a grown copy filled underneath rather than a
// stroke, which costs twice as much to rasterize.
void fill(VectorCanvas& c, const Path& p, const Paint& paint) { kit::fill_flat(c, p, paint); }
void fill(VectorCanvas& c, const Path& p, Rgba color) { kit::fill_flat(c, p, color); }
void stroke(VectorCanvas& c, const Path& p, float width, Rgba color) { kit::stroke_flat(c, p, width, color); }

// The stroke must come first: it lies half inside the path, and the fill then covers that half,
// leaving one line width outside.
void outlined(VectorCanvas& c, const Path& p, const Paint& paint) {
  stroke(c, p, 2 * line, palette::outline);
  fill(c, p, paint);
}

void outlined(VectorCanvas& c, const Path& p, Rgba color) { outlined(c, p, Paint::solid(color)); }

// Copies the contours of one path onto the end of another. The numbers of all verbs lie in one
// flat list, so k has to move on by exactly what each verb owns: 2 for move and line, 4 for quad,
// 6 for cubic and arc, none for close. One wrong step would shift the coordinates of every verb
// after it. A new verb needs its own case here.
void append(Path& to, const Path& from) {
  const std::vector<float>& v = from.values();
  size_t k = 0;
  for (Path::Verb verb : from.verbs()) {
    switch (verb) {
      case Path::Verb::move:
        to.move_to(v[k], v[k + 1]);
        k += 2;
        break;
      case Path::Verb::line:
        to.line_to(v[k], v[k + 1]);
        k += 2;
        break;
      case Path::Verb::quad:
        to.quad_to(v[k], v[k + 1], v[k + 2], v[k + 3]);
        k += 4;
        break;
      case Path::Verb::cubic:
        to.cubic_to(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
        k += 6;
        break;
      case Path::Verb::arc:
        to.arc(v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4], v[k + 5]);
        k += 6;
        break;
      case Path::Verb::close:
        to.close();
        break;
    }
  }
}

// grow widens both radii but leaves the end points in place, so the larger copy stands out evenly
// all round and can serve as the outline.
Path capsule_path(Point2 a, double ra, Point2 b, double rb, double grow = 0) {
  return kit::capsule(fx(a.x), fx(a.y), fx(ra + grow), fx(b.x), fx(b.y), fx(rb + grow));
}

void capsule_part(VectorCanvas& c, Point2 a, double ra, Point2 b, double rb, const Paint& paint) {
  fill(c, capsule_path(a, ra, b, rb, line), palette::outline);
  fill(c, capsule_path(a, ra, b, rb), paint);
}

// Both radii grow by the line width, and the dark copy goes down first so that only its rim stays
// in sight.
void ellipse_part(VectorCanvas& c, double cx, double cy, double rx, double ry, const Paint& paint) {
  fill(c, kit::ellipse(fx(cx), fx(cy), fx(rx + line), fx(ry + line)), palette::outline);
  fill(c, kit::ellipse(fx(cx), fx(cy), fx(rx), fx(ry)), paint);
}

void ellipse_part(VectorCanvas& c, double cx, double cy, double rx, double ry, Rgba color) {
  ellipse_part(c, cx, cy, rx, ry, Paint::solid(color));
}

// One limb (two capsules joined at the joint), outlined and filled as one shape.
void limb(VectorCanvas& c, Point2 a, double ra, Point2 j, double rj, Point2 e, double re, Rgba color) {
  // Outlining and filling the two halves one after the other would draw the second outline across
  // the first half at the joint. So both outlines go down together, then both fills.
  Path outer = capsule_path(a, ra, j, rj, line);
  Path whole = capsule_path(a, ra, j, rj);
  // Contours of one path fill as their union (nonzero), so the joint is painted once.
  Path lower_outer = capsule_path(j, rj, e, re, line), lower = capsule_path(j, rj, e, re);
  append(outer, lower_outer);
  append(whole, lower);
  fill(c, outer, palette::outline);
  // One gradient serves both halves. It is laid across the straight line from a to e and takes no
  // notice of where the joint bends.
  fill(c, whole, limb_paint(a, e, std::max(ra, rj), color));
}

// t is not clamped, and leg relies on that: 1.04 gives a hem slightly past the knee.
Point2 lerp(Point2 a, Point2 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Side 0 is shifted towards negative x and side 1 towards positive x, so the feet turn outwards.
// With fat 1 and an ankle at x = 100 on side 1, w is 43 and cx is 110, so the body of the shoe
// runs from 67 to 153.
void shoe(VectorCanvas& c, const Build& b, const Look& look, int s, bool pro) {
  double sign = s == 0 ? -1 : 1;
  Point2 ankle = b.leg[s].end;
  double w = 38 + 5 * b.fat, cx = ankle.x + sign * 10, cy = ankle.y + shoe_drop;
  Path body = kit::rounded_rect(fx(cx - w), fx(cy - shoe_half_height), fx(2 * w), fx(2 * shoe_half_height), 18);
  Path toe = kit::ellipse(fx(cx + sign * 6), fx(cy - 4), fx(w * 0.75), fx(shoe_half_height + 2));
  fill(c,
       kit::rounded_rect(fx(cx - w - line), fx(cy - shoe_half_height - line), fx(2 * (w + line)),
                         fx(2 * (shoe_half_height + line)), 18 + line),
       palette::outline);
  // The dark copy of the toe goes under both fills. Drawn after the body's fill it would leave a
  // line between body and toe.
  fill(c, kit::ellipse(fx(cx + sign * 6), fx(cy - 4), fx(w * 0.75 + line), fx(shoe_half_height + 2 + line)),
       palette::outline);
  fill(c, body, palette::sneaker);
  fill(c, toe, Paint::linear(0, fx(cy - 22), 0, fx(cy + 8), {{0, white}, {1, palette::sneaker_sole}}));
  fill(c, kit::rounded_rect(fx(cx - w + 3), fx(cy + 5), fx(2 * w - 6), 10, 5), palette::sneaker_sole);
  // Pro gear replaces the character's own accent colour and widens the stripe from 6 to 8.
  Rgba accent = pro ? palette::energy : look.shoe_accent;
  Path stripe;
  stripe.move_to(fx(cx - sign * w * 0.55), fx(cy - 2));
  stripe.quad_to(fx(cx), fx(cy - 14), fx(cx + sign * w * 0.45), fx(cy - 4));
  stroke(c, stripe, pro ? 8 : 6, accent);
}

void leg(VectorCanvas& c, const Build& b, const Look& look, int s, bool pro) {
  const Limb& l = b.leg[s];
  double knee_r = b.thigh_r * 0.82 * l.scale;
  if (look.shorts) {
    // Bare shin and a white sock under grey shorts that end below the knee.
    limb(c, l.joint, b.shin_r * 1.05, lerp(l.joint, l.end, 0.5), b.shin_r * 0.9, l.end, b.shin_r * 0.8, look.skin);
    // The sock covers the last 22 % of the shin. It is wider than the shin there, 0.9 against at
    // most 0.9 tapering to 0.8, so no skin shows beside it.
    Point2 sock = lerp(l.joint, l.end, 0.78);
    capsule_part(c, sock, b.shin_r * 0.9, l.end, b.shin_r * 0.9, Paint::solid(white));
    // The shorts are painted after the shin so that their hem lies over the top of it and hides
    // the rounded end at the knee.
    Point2 hem = lerp(l.root, l.joint, 1.04);
    capsule_part(c, l.root, b.thigh_r * 1.08, hem, b.thigh_r * 0.96, limb_paint(l.root, hem, b.thigh_r, look.bottom));
  } else {
    limb(c, l.root, b.thigh_r, l.joint, knee_r, l.end, b.shin_r * 0.78, look.bottom);
    if (look.side_stripe) {
      // The stripe runs down the outer side of each leg. Its offsets are shares of the local
      // radius below 1, which keep it on the cloth as the leg narrows.
      double sign = s == 0 ? -1 : 1;
      Path stripe;
      stripe.move_to(fx(l.root.x + sign * b.thigh_r * 0.72), fx(l.root.y + 10));
      stripe.line_to(fx(l.joint.x + sign * knee_r * 0.72), fx(l.joint.y));
      stripe.line_to(fx(l.end.x + sign * b.shin_r * 0.55), fx(l.end.y - 14));
      stroke(c, stripe, 7, faded(white, 0.9));
    }
  }
  // Last, so that the shoe covers the rounded end of the shin or trouser leg at the ankle.
  shoe(c, b, look, s, pro);
}

// The hips and the torso, drawn in the torso's own turned frame.
// The loop pushed out by `by` along its normals: its outline when filled underneath.
std::vector<Point2> grown(const std::vector<Point2>& pts, double by) {
  // Each point moves along the normal of the line between its two neighbours. At the top middle
  // the neighbours lie left and right, the tangent is (1, 0), and the point moves straight up by
  // the full amount. Neighbours that coincide give no direction, so that point stays where it is.
  std::vector<Point2> out(pts.size());
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2& a = pts[(i + n - 1) % n];
    const Point2& b = pts[(i + 1) % n];
    double tx = b.x - a.x, ty = b.y - a.y, d = std::sqrt(tx * tx + ty * ty);
    // The loops run clockwise on screen, so (ty, -tx) points outward.
    out[i] = d > 0 ? Point2{pts[i].x + ty / d * by, pts[i].y - tx / d * by} : pts[i];
  }
  return out;
}

// Light at the top, shade at the bottom, in one fill.
Paint body_paint(Rgba base, double top, double bottom) {
  kit::Tone t = kit::tone(base);
  return Paint::linear(0, fx(top), 0, fx(bottom), {{0, t.light}, {0.2f, t.base}, {0.62f, t.base}, {1, t.shade}});
}

// The hips and the torso, drawn in the torso's own turned frame.
void torso(VectorCanvas& c, const Build& b, const Look& look) {
  // In this frame y = 0 is at the hips and the shoulders are near -h; the caller has already
  // turned the canvas by the lean.
  double h = b.torso_height, f = b.fat;
  // With a height of 200 and no fat the hem lies at -4 for shorts and at -12 otherwise. Fat lowers
  // it by up to 8 when f is 1. The hips, the waist line and the hem line below all hang on this
  // value, so they move together.
  double hem_y = -h * (look.shorts ? 0.02 : 0.06) + 8 * f;
  std::vector<Point2> body = mirrored({{0, -h - 6},
                                       {b.shoulder_half * 0.55, -h - 3},
                                       {b.shoulder_half, -h + 22},
                                       {b.chest_half, -h * 0.64},
                                       {b.belly_half, -h * 0.3},
                                       {b.hip_half, 0},
                                       {b.hip_half * 0.86, 30},
                                       {0, 36}});
  // The outline is a grown loop filled underneath, which must use the same points as the body or
  // the rim would vary in width.
  fill(c, smooth_loop(grown(body, line)), palette::outline);
  fill(c, smooth_loop(body), body_paint(look.top, -h - 6, hem_y));

  // Hips: shorts or leggings from the hem down.
  Path hips = smooth_loop({{b.belly_half * 0.98, hem_y - 10},
                           {b.hip_half * 1.01, 0},
                           {b.hip_half * 0.87, 30},
                           {0, 37},
                           {-b.hip_half * 0.87, 30},
                           {-b.hip_half * 1.01, 0},
                           {-b.belly_half * 0.98, hem_y - 10},
                           {0, hem_y + 4}});
  // The hips get no outline of their own. They are a touch larger than the torso loop, 1.01
  // against 1 at the sides and 37 against 36 at the bottom, so they hide the colour of the top
  // there and still leave the torso's dark rim showing.
  fill(c, hips, kit::shade_paint(kit::tone(look.bottom), kit::bounds_of(hips)));
  Path waist;
  waist.move_to(fx(-b.belly_half * 0.98), fx(hem_y - 8));
  waist.quad_to(0, fx(hem_y + 14), fx(b.belly_half * 0.98), fx(hem_y - 8));
  stroke(c, waist, line * 0.9f, palette::outline);

  if (look.bare_shoulders) {
    // A tank top: skin shows in the scoop between its straps.
    double strap = b.shoulder_half * 0.42, dip = -h + h * (look.lashes ? 0.22 : 0.26);
    // dip is the height of the control points, not of the lowest skin: the curve gets three
    // quarters of the way there. With h = 200 and no lashes dip is -148, the ends are at -208, and
    // the scoop bottoms out at -163.
    Path scoop;
    scoop.move_to(fx(-strap), fx(-h - 8));
    scoop.cubic_to(fx(-strap), fx(dip), fx(strap), fx(dip), fx(strap), fx(-h - 8));
    scoop.close();
    fill(c, scoop, look.skin);
    // A separate open path: stroking the closed scoop would also draw a line across the neck.
    Path edge;
    edge.move_to(fx(-strap), fx(-h - 6));
    edge.cubic_to(fx(-strap), fx(dip), fx(strap), fx(dip), fx(strap), fx(-h - 6));
    stroke(c, edge, line * 0.9f, palette::outline);
  } else {
    Path collar;
    collar.move_to(-32, fx(-h - 5));
    collar.quad_to(0, fx(-h + 26), 32, fx(-h - 5));
    stroke(c, collar, 7, palette::outline);
  }
  Path hem;
  hem.move_to(fx(-b.belly_half * 0.97), fx(hem_y - 12));
  hem.quad_to(0, fx(hem_y + 12), fx(b.belly_half * 0.97), fx(hem_y - 12));
  stroke(c, hem, line * 0.9f, palette::outline);
  // A round belly shows its curve through the cloth.
  if (f > 0.2) {
    // The highlight fades in so that neighbouring body states do not jump: nothing at f = 0.2,
    // full strength of 0.45 from f = 0.7 on.
    kit::Tone t = kit::tone(look.top);
    fill(c, kit::ellipse(fx(-b.belly_half * 0.28), fx(-h * 0.36), fx(b.belly_half * 0.36), fx(h * 0.16)),
         faded(t.light, 0.45 * std::min(1.0, (f - 0.2) * 2)));
  }
  if (f > 0.35) {
    // The fold fades in as well, from f = 0.35 to full at about 0.8. A quadratic curve reaches
    // half way to its control point, so the crease sags by 17 times f.
    Path fold;
    fold.move_to(fx(-b.belly_half * 0.55), fx(-h * 0.12));
    fold.quad_to(0, fx(-h * 0.12 + 34 * f), fx(b.belly_half * 0.55), fx(-h * 0.12));
    stroke(c, fold, 6, faded(kit::darker(look.top, 0.5), std::min(1.0, (f - 0.35) * 2.2)));
  }
}

void arm(VectorCanvas& c, const Build& b, const Look& look, int s, bool pro) {
  const Limb& a = b.arm[s];
  // The arm stops at the wrist without a hand. fist draws the hand later, once whatever is held
  // has been painted.
  limb(c, a.root, b.upper_arm_r, a.joint, b.forearm_r * 1.05, a.end, b.forearm_r * 0.85 * a.scale, look.skin);
  if (look.sleeves) {
    // The sleeve ends 55 % of the way to the elbow and is wider than the arm under it, so it has
    // to be painted after the arm.
    Point2 cuff = lerp(a.root, a.joint, 0.55);
    capsule_part(c, {a.root.x, a.root.y - 4}, b.upper_arm_r * 1.22, cuff, b.upper_arm_r * 1.12,
                 limb_paint(a.root, cuff, b.upper_arm_r, look.top));
  }
  if (pro) {
    // The wristband lies between 62 % and 82 % of the forearm. Its radius follows the arm's scale,
    // as the wrist and the fist do, so the three keep their proportions.
    Point2 w0 = lerp(a.joint, a.end, 0.62), w1 = lerp(a.joint, a.end, 0.82);
    capsule_part(c, w0, b.forearm_r * 1.12 * a.scale, w1, b.forearm_r * 1.1 * a.scale, Paint::solid(palette::energy));
  }
}

void fist(VectorCanvas& c, const Build& b, const Look& look, int s) {
  const Limb& a = b.arm[s];
  double r = b.hand_r * a.scale;
  ellipse_part(c, a.end.x, a.end.y, r, r,
               limb_paint({a.end.x - r, a.end.y - r}, {a.end.x + r, a.end.y + r}, r, look.skin));
  Path knuckles;
  knuckles.arc(fx(a.end.x), fx(a.end.y + r * 0.1), fx(r * 0.55), fx(r * 0.45), 200, 140);
  stroke(c, knuckles, 5, faded(palette::outline, 0.55));
}

// Draws what is held at the two fist points. It runs after the arms and before the fists, so the
// hands close over the grips, bar or handles.
void held_prop(VectorCanvas& c, Held held, Point2 l, Point2 r) {
  switch (held) {
    case Held::nothing:
      break;
    case Held::rope:
      for (Point2 p : {l, r}) {
        Path grip = kit::capsule(fx(p.x), fx(p.y - 42), 13, fx(p.x), fx(p.y + 40), 13);
        outlined(c, grip,
                 Paint::linear(fx(p.x - 13), 0, fx(p.x + 13), 0,
                               {{0, palette::primary_light}, {0.5f, palette::primary}, {1, palette::primary_dark}}));
      }
      break;
    case Held::barbell: {
      // Drawn along the bar, from the middle between the fists: a steel bar
      // with a big red bumper, a blue plate and a collar on each side.
      double dx = r.x - l.x, dy = r.y - l.y, half = std::sqrt(dx * dx + dy * dy) / 2;
      // After this move and turn the fists lie on the x axis at -half and +half, and everything on
      // the bar can be placed with plain x offsets. The matching restore keeps the turn away from
      // the fists and head.
      c.save();
      c.translate(fx((l.x + r.x) / 2), fx((l.y + r.y) / 2));
      c.rotate(-atan2_deg(dy, dx));
      // The bar reaches 119 past each fist, not counting its round caps: fists 300 apart give ends
      // at -269 and 269.
      Path bar = kit::capsule(fx(-half - 119), 0, 8, fx(half + 119), 0, 8);
      outlined(c, bar, Paint::linear(0, -8, 0, 8, {{0, white}, {0.4f, palette::steel}, {1, palette::iron_light}}));
      const Rgba bumper = rgb(0xE5484D), plate = rgb(0x3B7FD9);
      for (double side : {-1.0, 1.0}) {
        // Places one disc by its distance outward from the fist, so the same four calls serve both
        // ends and follow the grip width. Only the position is mirrored: the pale streak stays
        // near the left edge of each disc, as if lit from one side.
        auto along = [&](double from_hand, double width, double height, Rgba color, float corner) {
          double cx = side * (half + from_hand);
          Path p = kit::rounded_rect(fx(cx - width / 2), fx(-height / 2), fx(width), fx(height), corner);
          outlined(c, p, limb_paint({cx, -height / 2}, {cx, height / 2}, width / 2, color));
          fill(c, kit::rounded_rect(fx(cx - width / 2 + 4), fx(-height / 2 + 8), 5, fx(height * 0.45), 2.5f),
               faded(white, 0.45));
        };
        // From the fist outwards the four pieces cover 34 to 46, 47 to 77, 78 to 98 and 101 to
        // 111. They do not overlap and end before the bar does at 119; a wider piece means moving
        // those beyond it.
        along(40, 12, 38, palette::steel, 4);
        along(62, 30, 140, bumper, 10);
        along(88, 20, 100, plate, 7);
        along(106, 10, 30, palette::steel, 3);
      }
      c.restore();
      break;
    }
    case Held::dumbbells:
      for (Point2 p : {l, r}) {
        // Each dumbbell stays level whatever the arm does: its handle and weights are set from the
        // fist point alone, with no turn.
        Path handle = kit::capsule(fx(p.x - 40), fx(p.y), 8, fx(p.x + 40), fx(p.y), 8);
        outlined(c, handle, palette::steel);
        for (double side : {-1.0, 1.0}) {
          Path weight = kit::rounded_rect(fx(p.x + side * 42 - 14), fx(p.y - 30), 28, 60, 10);
          outlined(c, weight, limb_paint({p.x, p.y - 30}, {p.x, p.y + 30}, 30, palette::iron));
        }
      }
      break;
  }
}

// ---- The head, in its own frame: centre at (0, 0), turned by the head angle.

void ponytail_back(VectorCanvas& c, const Build& b, const Look& look, double sway) {
  // Sizes are shares of the head's radii, so the hair follows the head as it changes with the
  // body.
  double rx = b.head_rx, ry = b.head_ry;
  Path tail;
  tail.move_to(fx(rx * 0.25), fx(-ry * 0.95));
  // sway is added once near the root and twice at the tip, while the starting point has none. The
  // tail therefore stays fixed to the head and swings most at its end: a sway of 16 moves the tip
  // by 32.
  tail.cubic_to(fx(rx * 1.25 + sway), fx(-ry * 1.25), fx(rx * 1.55 + sway * 1.6), fx(-ry * 0.1),
                fx(rx * 1.1 + sway * 2), fx(ry * 0.95));
  tail.cubic_to(fx(rx * 1.25 + sway), fx(ry * 0.2), fx(rx * 0.95), fx(-ry * 0.5), fx(rx * 0.45), fx(-ry * 0.55));
  tail.close();
  outlined(c, tail, kit::shade_paint(kit::tone(look.hair), kit::bounds_of(tail)));
  Path strand;
  strand.move_to(fx(rx * 0.75), fx(-ry * 0.9));
  strand.cubic_to(fx(rx * 1.3 + sway), fx(-ry * 0.7), fx(rx * 1.3 + sway * 1.5), fx(ry * 0.1),
                  fx(rx * 1.12 + sway * 1.9), fx(ry * 0.6));
  stroke(c, strand, 6, kit::lighter(look.hair, 0.25));
  // The hair tie comes last to cover the place where the tail starts.
  ellipse_part(c, rx * 0.62, -ry * 0.86, 20, 16, palette::girl_top);
}

void hair_front(VectorCanvas& c, const Build& b, const Look& look) {
  double rx = b.head_rx, ry = b.head_ry;
  kit::Tone t = kit::tone(look.hair);
  switch (look.hair_style) {
    case Hair::ponytail: {
      Path cap;
      // The first curve goes over the crown from one side to the other; the three that follow come
      // back across the forehead as the fringe and end on the starting point.
      cap.move_to(fx(-rx * 1.04), fx(ry * 0.05));
      cap.cubic_to(fx(-rx * 1.12), fx(-ry * 1.2), fx(rx * 1.12), fx(-ry * 1.28), fx(rx * 1.05), fx(ry * 0.02));
      cap.cubic_to(fx(rx * 0.98), fx(-ry * 0.3), fx(rx * 0.7), fx(-ry * 0.52), fx(rx * 0.32), fx(-ry * 0.5));
      cap.cubic_to(fx(rx * 0.05), fx(-ry * 0.48), fx(-rx * 0.2), fx(-ry * 0.28), fx(-rx * 0.42), fx(-ry * 0.36));
      cap.cubic_to(fx(-rx * 0.7), fx(-ry * 0.45), fx(-rx * 0.92), fx(-ry * 0.3), fx(-rx * 1.04), fx(ry * 0.05));
      cap.close();
      outlined(c, cap, kit::shade_paint(t, kit::bounds_of(cap)));
      Path shine;
      shine.arc(fx(-rx * 0.1), fx(-ry * 0.2), fx(rx * 0.75), fx(ry * 0.72), 150, -55);
      stroke(c, shine, 9, faded(t.light, 0.8));
      break;
    }
    case Hair::short_black: {
      std::vector<float> xy;
      Path cap;
      cap.move_to(fx(-rx * 1.02), fx(-ry * 0.12));
      cap.cubic_to(fx(-rx * 1.08), fx(-ry * 1.18), fx(rx * 1.08), fx(-ry * 1.18), fx(rx * 1.02), fx(-ry * 0.12));
      cap.cubic_to(fx(rx * 0.9), fx(-ry * 0.5), fx(rx * 0.5), fx(-ry * 0.56), fx(0), fx(-ry * 0.5));
      cap.cubic_to(fx(-rx * 0.5), fx(-ry * 0.6), fx(-rx * 0.9), fx(-ry * 0.5), fx(-rx * 1.02), fx(-ry * 0.12));
      cap.close();
      outlined(c, cap, kit::shade_paint(t, kit::bounds_of(cap)));
      Path shine;
      shine.arc(fx(-rx * 0.05), fx(-ry * 0.35), fx(rx * 0.62), fx(ry * 0.55), 140, -50);
      stroke(c, shine, 8, faded(kit::lighter(look.hair, 0.4), 0.8));
      break;
    }
    case Hair::curls: {
      Path curls;
      // Each spot is a centre as shares of rx and ry, then a radius as a share of rx. With rx =
      // 100 and ry = 110 the first one lies at (-98, -22) and is 27 wide and about 25.7 high from
      // its centre.
      const double spots[][3] = {{-0.98, -0.2, 0.27}, {-0.86, -0.62, 0.3}, {-0.5, -0.9, 0.32}, {0, -1.0, 0.34},
                                 {0.5, -0.9, 0.32},   {0.86, -0.62, 0.3},  {0.98, -0.2, 0.27}, {-0.3, -0.6, 0.3},
                                 {0.3, -0.6, 0.3},    {0, -0.66, 0.3}};
      for (const auto& s : spots) curls.add_ellipse(fx(s[0] * rx), fx(s[1] * ry), fx(s[2] * rx), fx(s[2] * rx * 0.95));
      // The stroke outlines each curl, including the parts inside its neighbours. Filling all
      // curls together afterwards hides those, and only the edge of the whole mass stays dark.
      stroke(c, curls, 2 * line, palette::outline);
      fill(c, curls, kit::shade_paint(t, kit::bounds_of(curls)));
      for (const auto& s : spots) {
        Path curl;
        curl.arc(fx(s[0] * rx), fx(s[1] * ry), fx(s[2] * rx * 0.5), fx(s[2] * rx * 0.5), 200, -200);
        stroke(c, curl, 5, faded(t.shade, 0.9));
      }
      break;
    }
  }
}

void headband_on(VectorCanvas& c, const Build& b) {
  double rx = b.head_rx, ry = b.head_ry;
  Path band;
  band.move_to(fx(-rx * 1.04), fx(-ry * 0.46));
  band.quad_to(0, fx(-ry * 0.78), fx(rx * 1.04), fx(-ry * 0.46));
  band.line_to(fx(rx * 1.0), fx(-ry * 0.2));
  band.quad_to(0, fx(-ry * 0.52), fx(-rx * 1.0), fx(-ry * 0.2));
  band.close();
  outlined(c, band, kit::shade_paint(kit::tone(palette::headband), kit::bounds_of(band)));
  // Both ends of the knot start at the same point and spread apart, the second finishing 34 lower.
  // The wide dark stroke under the 14 wide one leaves one line width on each side.
  for (double dy : {0.0, 34.0}) {
    Path tail;
    tail.move_to(fx(rx * 0.98), fx(-ry * 0.34));
    tail.quad_to(fx(rx * 1.3), fx(-ry * 0.3 + dy), fx(rx * 1.42), fx(-ry * 0.06 + dy));
    stroke(c, tail, 2 * line + 14, palette::outline);
    stroke(c, tail, 14, palette::headband);
  }
}

// lid runs from 0, open, to 1, shut. The eye is painted whole and then covered from above with
// skin colour, so the highlights vanish behind the lid too.
void eye_open(VectorCanvas& c, double x, double y, double rx, double ry, double lid, bool lashes, double side,
              Rgba skin) {
  Path eye = kit::ellipse(fx(x), fx(y), fx(rx), fx(ry));
  fill(c, eye, palette::eye);
  fill(c, kit::circle(fx(x - rx * 0.3), fx(y - ry * 0.38), fx(rx * 0.42)), white);
  fill(c, kit::circle(fx(x + rx * 0.35), fx(y + ry * 0.35), fx(rx * 0.2)), faded(white, 0.85));
  if (lid > 0.02) {
    Path cover;
    // With ry = 20 and lid = 0.5 the edge lies level with the middle of the eye. The cover is 3
    // wider on each side and starts 2 above the eye, so that no dark rim peeps out. Its lower edge
    // bulges less as the lid closes.
    double top = y - ry - 2, edge = y - ry + 2 * ry * lid;
    cover.move_to(fx(x - rx - 3), fx(top));
    cover.line_to(fx(x + rx + 3), fx(top));
    cover.line_to(fx(x + rx + 3), fx(edge));
    cover.quad_to(fx(x), fx(edge + ry * 0.35 * (1 - lid)), fx(x - rx - 3), fx(edge));
    cover.close();
    fill(c, cover, skin);
  }
  if (lashes) {
    Path lash;
    // The lash moves down by the same 2 * ry * lid as the lid's edge and so stays attached to it.
    // side puts it at the outer corner.
    lash.move_to(fx(x + side * rx * 0.7), fx(y - ry * 0.7 + 2 * ry * lid));
    lash.line_to(fx(x + side * rx * 1.35), fx(y - ry * 1.05 + 2 * ry * lid));
    stroke(c, lash, 6, palette::eye);
  }
}

void eye_closed(VectorCanvas& c, double x, double y, double rx, bool smiling) {
  // The two arcs span opposite parts of an ellipse, 20 to 160 degrees and 200 to 340, so a smiling
  // eye curves the other way from a blinking one. The centre is shifted in each case to keep the
  // arc near the middle of the eye.
  Path arc;
  if (smiling)
    arc.arc(fx(x), fx(y + rx * 0.4), fx(rx * 1.05), fx(rx * 0.95), 20, 140);
  else
    arc.arc(fx(x), fx(y - rx * 0.3), fx(rx * 1.05), fx(rx * 0.8), 200, 140);
  stroke(c, arc, 7, palette::eye);
}

void eye_squeezed(VectorCanvas& c, double x, double y, double rx, double side) {
  Path chevron;
  // side puts the tip of the chevron on the outer side of the eye and its open end towards the
  // nose.
  chevron.move_to(fx(x - side * rx), fx(y - rx * 0.8));
  chevron.line_to(fx(x + side * rx * 0.9), fx(y));
  chevron.line_to(fx(x - side * rx), fx(y + rx * 0.8));
  stroke(c, chevron, 8, palette::eye);
}

void eye_x(VectorCanvas& c, double x, double y, double rx) {
  Path cross;
  cross.move_to(fx(x - rx), fx(y - rx));
  cross.line_to(fx(x + rx), fx(y + rx));
  cross.move_to(fx(x + rx), fx(y - rx));
  cross.line_to(fx(x - rx), fx(y + rx));
  stroke(c, cross, 8, palette::eye);
}

// (x, y) is neither the tip nor the middle: the drop reaches from size above y to 0.92 of size
// below it. A size of 22 spans about 42.
void drop(VectorCanvas& c, double x, double y, double size, Rgba color) {
  Path d;
  d.move_to(fx(x), fx(y - size));
  d.cubic_to(fx(x + size * 0.2), fx(y - size * 0.5), fx(x + size * 0.62), fx(y), fx(x + size * 0.62),
             fx(y + size * 0.3));
  // The half turn starts where the right flank ended and stops where the left flank begins. All
  // three use 0.62 and 0.3 of size, and must change together.
  d.arc(fx(x), fx(y + size * 0.3), fx(size * 0.62), fx(size * 0.62), 0, -180);
  d.cubic_to(fx(x - size * 0.62), fx(y), fx(x - size * 0.2), fx(y - size * 0.5), fx(x), fx(y - size));
  d.close();
  stroke(c, d, 5, kit::darker(color, 0.4));
  fill(c, d, color);
  fill(c, kit::ellipse(fx(x - size * 0.22), fx(y + size * 0.18), fx(size * 0.14), fx(size * 0.22)), faded(white, 0.9));
}

void mouth(VectorCanvas& c, const Build& b, Expression e, double y) {
  // Body states 0 to 5 become 0 to 1. Only the neutral mouth depends on it.
  double s = b.body / 5;
  switch (e) {
    case Expression::neutral: {
      // This is passed above body 4.4, so of the whole states only 5 gets the grin.
      if (s > 0.88) {
        // The goal reached: a wide open grin.
        double w = 38;
        Path grin;
        grin.move_to(fx(-w), fx(y - 6));
        grin.quad_to(0, fx(y - 12), fx(w), fx(y - 6));
        grin.cubic_to(fx(w * 0.8), fx(y + 36), fx(-w * 0.8), fx(y + 36), fx(-w), fx(y - 6));
        grin.close();
        stroke(c, grin, 8, palette::outline);
        fill(c, grin, palette::mouth);
        fill(c, kit::rounded_rect(fx(-w * 0.78), fx(y - 9), fx(w * 1.56), 12, 5), white);
        fill(c, kit::ellipse(0, fx(y + 19), fx(w * 0.45), 8), palette::tongue);
      } else {
        // The smile grows with the body state: at 0 it is 18 to each side and sinks by 2, at 4 it
        // is 30.8 and sinks by 12.4. The control point is set at twice the bend because the curve
        // goes only half way to it.
        double w = 18 + 16 * s, bend = 2 + 13 * s;
        Path smile;
        smile.move_to(fx(-w), fx(y));
        smile.quad_to(0, fx(y + bend * 2), fx(w), fx(y));
        stroke(c, smile, 7, palette::outline);
      }
      break;
    }
    case Expression::effort: {
      Path teeth = kit::rounded_rect(-30, fx(y - 10), 60, 24, 8);
      stroke(c, teeth, 10, palette::outline);
      fill(c, teeth, white);
      Path gaps;
      gaps.move_to(-28, fx(y + 2));
      gaps.line_to(28, fx(y + 2));
      for (double x : {-12.0, 4.0, 18.0}) {
        gaps.move_to(fx(x), fx(y - 9));
        gaps.line_to(fx(x), fx(y + 13));
      }
      stroke(c, gaps, 3, faded(palette::outline, 0.7));
      break;
    }
    case Expression::ouch: {
      Path o = kit::ellipse(0, fx(y + 6), 17, 22);
      stroke(c, o, 8, palette::outline);
      fill(c, o, palette::mouth);
      fill(c, kit::ellipse(0, fx(y + 18), 10, 7), palette::tongue);
      break;
    }
    case Expression::happy: {
      double w = 32;
      Path open;
      open.move_to(fx(-w), fx(y - 4));
      open.quad_to(0, fx(y + 2), fx(w), fx(y - 4));
      open.cubic_to(fx(w * 0.75), fx(y + 34), fx(-w * 0.75), fx(y + 34), fx(-w), fx(y - 4));
      open.close();
      stroke(c, open, 8, palette::outline);
      fill(c, open, palette::mouth);
      fill(c, kit::ellipse(0, fx(y + 17), fx(w * 0.42), 8), palette::tongue);
      break;
    }
  }
}

struct EyePlace {
  double x, y, rx, ry;
};

// The one source for where the eyes are. face sets the brows by it, eyes draws there and
// draw_blink covers the same spots, so a change here keeps them in step. x is the distance from
// the middle line, and the callers give it a sign.
EyePlace eye_place(const Build& b, const Look& look) {
  return {b.head_rx * 0.37, b.head_ry * 0.06, look.lashes ? 15.0 : 14.0, look.lashes ? 21.0 : 19.0};
}

void eyes(VectorCanvas& c, const Build& b, const Look& look, Expression e, double blink) {
  EyePlace p = eye_place(b, look);
  // Heavy figures look a little tired: their upper lids hang lower.
  double lid = std::max(0.0, (b.fat - 0.6) * 0.35);
  for (double side : {-1.0, 1.0}) {
    double x = side * p.x;
    switch (e) {
      case Expression::neutral:
        // blink matters only for the neutral face. A half blink of 0.5 lowers the lid over an open
        // eye; from 0.75 on the eye is replaced by a closed arc.
        if (blink >= 0.75)
          eye_closed(c, x, p.y, p.rx, false);
        else
          eye_open(c, x, p.y, p.rx, p.ry, std::max(lid, blink), look.lashes, side, look.skin);
        break;
      case Expression::effort:
        eye_squeezed(c, x, p.y, p.rx, side);
        break;
      case Expression::ouch:
        eye_x(c, x, p.y, p.rx * 0.9);
        break;
      case Expression::happy:
        eye_closed(c, x, p.y, p.rx, true);
        break;
    }
  }
}

// Laid out in head coordinates rather than per shape, so draw_blink can paint patches over the
// eyes that match the shade of the face around them.
Paint skin_paint(const Build& b, const Look& look) {
  kit::Tone skin = kit::tone(look.skin);
  double rx = b.head_rx, ry = b.head_ry;
  return Paint::linear(fx(-rx * 0.6), fx(-ry * 0.7), fx(rx * 0.7), fx(ry * 0.9),
                       {{0, skin.light}, {0.3f, skin.base}, {0.72f, skin.base}, {1, skin.shade}});
}

void face(VectorCanvas& c, const Build& b, const Look& look, Expression e, double blink) {
  double rx = b.head_rx, ry = b.head_ry;
  EyePlace eye = eye_place(b, look);
  double ex = eye.x, ey = eye.y, ery = eye.ry;
  // Cheeks.
  double blush = e == Expression::effort ? 0.6 : 0.35;
  for (double side : {-1.0, 1.0})
    fill(c, kit::ellipse(fx(side * rx * 0.6), fx(ry * (look.beard ? 0.26 : 0.36)), 19, 11),
         faded(palette::cheek, blush));
  if (look.freckles)
    for (double side : {-1.0, 1.0})
      for (int i = 0; i < 3; ++i)
        fill(c, kit::circle(fx(side * (rx * 0.5 + i * 9)), fx(ry * 0.28 + (i % 2) * 8), 3.2f),
             faded(kit::darker(look.skin, 0.5), 0.6));
  // Eyebrows: raised in surprise, drawn in with effort, easy otherwise.
  for (double side : {-1.0, 1.0}) {
    Path brow;
    // y grows downwards: the brow sits 16 above the top of the eye, and 24 with ouch.
    double by = ey - ery - 16 - (e == Expression::ouch ? 8 : 0);
    // Moves only the end next to the nose: 10 lower gives a frown, 6 higher a worried look.
    double inner = e == Expression::effort ? 10 : e == Expression::ouch ? -6 : 0;
    brow.move_to(fx(side * (ex - 16)), fx(by + inner));
    brow.quad_to(fx(side * ex), fx(by - 8), fx(side * (ex + 17)), fx(by + 2));
    stroke(c, brow, 7, look.hair_style == Hair::curls ? kit::darker(look.hair, 0.2) : kit::darker(look.hair, 0.1));
  }
  eyes(c, b, look, e, blink);
  // Nose.
  Path nose;
  nose.arc(0, fx(ry * 0.24), 10, 8, 200, 140);
  stroke(c, nose, 5, kit::darker(look.skin, 0.35));
  // The beard leaves bare skin a little lower down, so the mouth moves to 0.58 of the head's
  // height radius to lie in it.
  double my = ry * (look.beard ? 0.58 : 0.5);
  mouth(c, b, e, my);
  if (e == Expression::effort) drop(c, rx * 0.86, -ry * 0.38, 22, palette::sweat);
  if (e == Expression::ouch) drop(c, -ex - 6, ey + ery + 14, 14, palette::sweat);
}

// A short beard along the jaw and round the chin, and a moustache: the mouth
// stays on bare skin between them.
void beard(VectorCanvas& c, const Build& b, const Look& look) {
  double rx = b.head_rx, ry = b.head_ry;
  kit::Tone t = kit::tone(look.hair);
  Path p;
  p.move_to(fx(-rx * 0.99), fx(ry * 0.05));
  // The outer edge goes past the chin to 1.14 ry. The inner edge dips to between 0.68 and 0.76 ry
  // in the middle, below the mouth at 0.58.
  p.cubic_to(fx(-rx * 0.98), fx(ry * 0.9), fx(-rx * 0.45), fx(ry * 1.14), 0, fx(ry * 1.14));
  p.cubic_to(fx(rx * 0.45), fx(ry * 1.14), fx(rx * 0.98), fx(ry * 0.9), fx(rx * 0.99), fx(ry * 0.05));
  p.cubic_to(fx(rx * 0.86), fx(ry * 0.4), fx(rx * 0.62), fx(ry * 0.58), fx(rx * 0.34), fx(ry * 0.68));
  p.cubic_to(fx(rx * 0.14), fx(ry * 0.76), fx(-rx * 0.14), fx(ry * 0.76), fx(-rx * 0.34), fx(ry * 0.68));
  p.cubic_to(fx(-rx * 0.62), fx(ry * 0.58), fx(-rx * 0.86), fx(ry * 0.4), fx(-rx * 0.99), fx(ry * 0.05));
  p.close();
  stroke(c, p, 2 * line, palette::outline);
  fill(c, p, kit::shade_paint(t, kit::bounds_of(p)));
  Path moustache;
  moustache.move_to(0, fx(ry * 0.36));
  moustache.cubic_to(fx(rx * 0.2), fx(ry * 0.28), fx(rx * 0.42), fx(ry * 0.36), fx(rx * 0.44), fx(ry * 0.48));
  moustache.cubic_to(fx(rx * 0.3), fx(ry * 0.44), fx(rx * 0.14), fx(ry * 0.46), 0, fx(ry * 0.44));
  moustache.cubic_to(fx(-rx * 0.14), fx(ry * 0.46), fx(-rx * 0.3), fx(ry * 0.44), fx(-rx * 0.44), fx(ry * 0.48));
  moustache.cubic_to(fx(-rx * 0.42), fx(ry * 0.36), fx(-rx * 0.2), fx(ry * 0.28), 0, fx(ry * 0.36));
  moustache.close();
  stroke(c, moustache, line, palette::outline);
  fill(c, moustache, t.base);
}

// What lies behind the body: the ponytail, and the neck going down into the collar.
void behind(VectorCanvas& c, const Build& b, const Look& look, double sway) {
  double rx = b.head_rx, ry = b.head_ry, f = b.fat;
  // The head's frame is set up here on its own, since legs, torso and arms are painted between
  // this and head.
  c.save();
  c.translate(b.head.x, b.head.y);
  c.rotate(-b.head_angle);
  if (look.hair_style == Hair::ponytail) ponytail_back(c, b, look, sway);
  // The neck starts well inside the head and runs below it. The head hides its upper end later.
  capsule_part(c, {0, ry * 0.6}, rx * 0.33, {0, ry * 1.3}, rx * 0.36 + 10 * f,
               Paint::solid(kit::darker(look.skin, 0.12)));
  c.restore();
}

void head(VectorCanvas& c, const Build& b, const Look& look, Expression e, const CharacterExtras& extras, double sway) {
  double rx = b.head_rx, ry = b.head_ry, f = b.fat;
  c.save();
  c.translate(b.head.x, b.head.y);
  c.rotate(-b.head_angle);
  (void)sway;
  // A double chin peeps out under the jaw of a heavy figure.
  if (f > 0.15) ellipse_part(c, 0, ry * 0.9, rx * 0.34 + 20 * f, 4 + 17 * f, look.skin);
  // The ears go down before the head, which covers their inner halves.
  for (double side : {-1.0, 1.0}) {
    ellipse_part(c, side * rx * 0.98, ry * 0.1, 18, 24, look.skin);
  }
  kit::Tone skin = kit::tone(look.skin);
  ellipse_part(c, 0, 0, rx, ry, skin_paint(b, look));
  // The crease fades in from f = 0.5 and is at full strength from f = 0.9.
  if (f > 0.5) {
    Path jowl;
    jowl.arc(0, fx(ry * 0.55), fx(rx * 0.42), fx(ry * 0.3), 215, 110);
    stroke(c, jowl, 5, faded(skin.shade, std::min(1.0, (f - 0.5) * 2.5)));
  }
  // From here on the order matters: beard under the mouth, hair over the face, and the headband
  // over the hair.
  if (look.beard) beard(c, b, look);
  face(c, b, look, e, extras.blink);
  hair_front(c, b, look);
  if (extras.headband) headband_on(c, b);
  c.restore();
}

// Sets up the same frame that draw_character and head build between them: placement, then the move
// to the head, then the turn. If either side changes alone, the blink lands beside the eyes. It
// does not save the canvas, so the caller must do so.
void head_frame(VectorCanvas& c, const Build& b) {
  apply_placement(c, b);
  c.translate(b.head.x, b.head.y);
  c.rotate(-b.head_angle);
}

}  // namespace

// Call it after draw_character with the same character, body and pose and under the same canvas
// transform. It draws the neutral eyes, so it suits only a figure painted with that expression.
void draw_blink(VectorCanvas& canvas, int character, double body, const Pose& pose, double blink) {
  Build b = build(character, body, pose);
  const Look& look = looks[b.character];
  canvas.save();
  head_frame(canvas, b);
  EyePlace p = eye_place(b, look);
  // Skin patches 3 larger than the eyes wipe out the open ones first; a closed arc alone would
  // leave them visible.
  for (double side : {-1.0, 1.0})
    fill(canvas, kit::ellipse(fx(side * p.x), fx(p.y), fx(p.rx + 3), fx(p.ry + 3)), skin_paint(b, look));
  eyes(canvas, b, look, Expression::neutral, blink);
  canvas.restore();
}

}  // namespace figure

void draw_character(VectorCanvas& canvas, int character, double body, const Pose& pose, Expression expression,
                    const CharacterExtras& extras) {
  using namespace figure;
  Build b = build(character, body, pose);
  const Look& look = looks[b.character];
  canvas.save();
  apply_placement(canvas, b);
  // The tail swings with the tilt of the head and the lean, and slightly with the breath: tilt 5,
  // lean 5 and breath 1 give 16.
  double sway = (pose.head_tilt + pose.lean) * 1.2 + pose.breath * 4;
  behind(canvas, b, look, sway);
  for (int s = 0; s < 2; ++s) leg(canvas, b, look, s, extras.pro_gear);
  // Only the torso is drawn turned by the lean. The arms and head are placed from skeleton points
  // outside this turn and must stay out of it.
  canvas.save();
  canvas.rotate(-b.lean);
  torso(canvas, b, look);
  canvas.restore();
  // The arm that hangs lower goes behind, so a raised arm crosses in front.
  int first = b.arm[0].end.y >= b.arm[1].end.y ? 0 : 1;
  for (int s : {first, 1 - first}) arm(canvas, b, look, s, extras.pro_gear);
  // The custom prop is drawn without the figure's placement, so it gets the hands converted to the
  // frame the canvas had on entry.
  Point2 left = to_origin(b, b.arm[0].end), right = to_origin(b, b.arm[1].end);
  held_prop(canvas, extras.held, b.arm[0].end, b.arm[1].end);
  if (extras.prop) {
    // Drops the placement for the prop and then sets it up again. The new save keeps the last
    // restore of the function balanced; the prop must likewise undo its own saves.
    canvas.restore();
    extras.prop(canvas, left, right);
    canvas.save();
    apply_placement(canvas, b);
  }
  // Both fists come after the arms and props, so the fingers lie over whatever is held.
  for (int s = 0; s < 2; ++s) fist(canvas, b, look, s);
  // The head is last and therefore covers fists or props raised in front of it.
  head(canvas, b, look, expression, extras, sway);
  canvas.restore();
}

}  // namespace quillon
