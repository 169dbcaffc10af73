// The figure: a skeleton worked out from the pose and the body parameter,
// then parts drawn back to front (hair behind, legs, hips, torso, arms, the
// held prop, fists, head). Every part is outlined by stroking it in the dark
// outline colour before filling it, so parts in front get a line where they
// overlap and the silhouette gets one all round.
#include "art/characters/rig.h"

#include <algorithm>
#include <cmath>

#include "art/characters/figure.h"
#include "art/kit/kit.h"
#include "platform/render/trig.h"

namespace quillon {
namespace figure {
namespace {

Point2 add(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
Point2 along(double outward_deg, double side_sign, double length) {
  return {side_sign * sin_deg(outward_deg) * length, cos_deg(outward_deg) * length};
}

// Foreshortening of a segment swung towards the viewer by `amount` (0..1).
double toward_viewer(double amount) { return cos_deg(90 * std::clamp(amount, 0.0, 0.95)); }

}  // namespace

Point2 rotated(Point2 p, double degrees) {
  double c = cos_deg(degrees), s = sin_deg(degrees);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Build build(int character, double body, const Pose& pose) {
  Build b;
  b.character = std::clamp(character, 0, 2);
  b.body = std::clamp(body, 0.0, 5.0);
  double f = 1 - b.body / 5;
  b.fat = f;
  b.girl = b.character == 0;
  double breath = std::clamp(pose.breath, 0.0, 1.0);

  b.torso_height = 186 - 10 * f + 3 * breath;
  b.shoulder_half = (b.girl ? 70 : 80) + 16 * f + 2 * breath;
  b.chest_half = (b.girl ? 70 : 80) + 30 * f + 3 * breath;
  b.belly_half = (b.girl ? 62 : 68) + 82 * f + breath * (3 + 6 * f);
  b.hip_half = (b.girl ? 70 : 64) + 42 * f;
  b.upper_arm_r = 21 + 13 * f;
  b.forearm_r = 18 + 9 * f;
  b.hand_r = 21 + 5 * f;
  b.thigh_r = 33 + 21 * f;
  b.shin_r = 24 + 11 * f;
  b.head_rx = 90 + 12 * f;
  b.head_ry = 95 + 4 * f;

  double lean = pose.lean;
  // The head sits lower on a heavy figure: its neck disappears into the shoulders.
  Point2 neck{0, -b.torso_height - 2};
  Point2 head_local{0, neck.y - b.head_ry * 0.86 + 22 * f};
  b.head = rotated(head_local, lean);
  b.head_angle = lean + pose.head_tilt;
  b.neck = rotated(neck, lean);
  b.lean = lean;

  for (int s = 0; s < 2; ++s) {
    double sign = s == 0 ? -1 : 1;
    // Heavy arms rest on the belly; a hanging arm is pushed out to clear it.
    double shoulder = pose.shoulder[s] + 20 * f * std::clamp(1 - std::fabs(pose.shoulder[s]) / 110, 0.0, 1.0);
    double reach = std::clamp(pose.hand_scale[s], 0.5, 2.0);
    double shorten = toward_viewer((reach - 1) * 1.6);
    Point2 root_local{sign * (b.shoulder_half - b.upper_arm_r * 0.55), -b.torso_height + 26};
    Point2 elbow_local = add(root_local, along(shoulder, sign, upper_arm_length * shorten));
    Point2 hand_local = add(elbow_local, along(shoulder + pose.elbow[s], sign, forearm_length * shorten));
    b.arm[s].root = rotated(root_local, lean);
    b.arm[s].joint = rotated(elbow_local, lean);
    b.arm[s].end = rotated(hand_local, lean);
    b.arm[s].scale = reach;

    double hip = pose.hip[s] + 4 * f;
    Point2 hip_local{sign * (b.hip_half * 0.48 + 6), 4};
    double thigh = thigh_length * toward_viewer(pose.knee_raise[s]);
    Point2 knee = add(hip_local, along(hip, sign, thigh));
    Point2 ankle = add(knee, along(hip + pose.knee[s], sign, shin_length));
    b.leg[s].root = hip_local;
    b.leg[s].joint = knee;
    b.leg[s].end = ankle;
    b.leg[s].scale = 1 + 0.35 * std::clamp(pose.knee_raise[s], 0.0, 1.0);
  }
  double lowest = std::max(b.leg[0].end.y, b.leg[1].end.y) + shoe_drop + shoe_half_height;
  b.ground_shift = -lowest - pose.rise;
  b.squash = std::clamp(pose.squash, -0.3, 0.3);
  return b;
}

Point2 to_origin(const Build& b, Point2 local) {
  // Squashed about the ground point: shorter and wider.
  return {local.x * (1 + b.squash * 0.6), (local.y + b.ground_shift) * (1 - b.squash)};
}

void apply_placement(VectorCanvas& canvas, const Build& b) {
  canvas.scale(1 + b.squash * 0.6, 1 - b.squash);
  canvas.translate(0, b.ground_shift);
}

}  // namespace figure

HandPositions hands_of(int character, double body, const Pose& pose) {
  figure::Build b = figure::build(character, body, pose);
  return {figure::to_origin(b, b.arm[0].end), figure::to_origin(b, b.arm[1].end)};
}

FigureBounds figure_bounds(int character, double body, const Pose& pose, Held held) {
  using figure::outline_width;
  figure::Build b = figure::build(character, body, pose);
  FigureBounds out{1e9, 1e9, -1e9, -1e9};
  // Everything is taken in the figure's own coordinates, then placed.
  auto take_box = [&](double x0, double y0, double x1, double y1) {
    for (Point2 corner : {Point2{x0, y0}, Point2{x1, y0}, Point2{x0, y1}, Point2{x1, y1}}) {
      Point2 p = figure::to_origin(b, corner);
      out.left = std::min(out.left, p.x - 2);
      out.right = std::max(out.right, p.x + 2);
      out.top = std::min(out.top, p.y - 2);
      out.bottom = std::max(out.bottom, p.y + 2);
    }
  };
  auto take = [&](Point2 p, double r) {
    r += outline_width;
    take_box(p.x - r, p.y - r, p.x + r, p.y + r);
  };
  // The head's box in its own turned frame: hair, ears, ponytail, headband tails.
  double rx = b.head_rx, ry = b.head_ry, line = outline_width;
  double up = b.character == 2 ? ry + rx * 0.32 : ry * 1.02;
  double side = b.character == 2 ? rx * 1.25 : rx * 0.98 + 18;
  double right = b.character == 0 ? rx * 1.6 + std::fabs(pose.head_tilt + pose.lean) * 2.4 + 10 : side;
  right = std::max(right, rx * 1.42 + 7);
  for (Point2 corner : {Point2{-side - line, -up - line}, Point2{right + line, -up - line},
                        Point2{-side - line, ry * 1.2}, Point2{right + line, ry * 1.2}}) {
    Point2 p = figure::rotated(corner, b.head_angle);
    take({b.head.x + p.x, b.head.y + p.y}, 0);
  }
  for (int s = 0; s < 2; ++s) {
    double sign = s == 0 ? -1 : 1;
    const figure::Limb& arm = b.arm[s];
    take(arm.root, b.upper_arm_r * 1.22);
    take(arm.joint, b.forearm_r * 1.1);
    take(arm.end, b.hand_r * arm.scale);
    const figure::Limb& leg = b.leg[s];
    take(leg.root, b.thigh_r * 1.08);
    take(leg.joint, b.thigh_r * 1.02);
    double w = 38 + 5 * b.fat, cx = leg.end.x + sign * 10, cy = leg.end.y + figure::shoe_drop;
    take_box(cx - w - line, cy - figure::shoe_half_height - line, cx + w + line, cy + figure::shoe_half_height + line);
    switch (held) {
      case Held::nothing:
        break;
      case Held::rope:
        take_box(arm.end.x - 22, arm.end.y - 64, arm.end.x + 22, arm.end.y + 62);
        break;
      case Held::dumbbells:
        take_box(arm.end.x - 65, arm.end.y - 39, arm.end.x + 65, arm.end.y + 39);
        break;
      case Held::barbell:
        break;
    }
  }
  if (held == Held::barbell) {
    double dx = b.arm[1].end.x - b.arm[0].end.x, dy = b.arm[1].end.y - b.arm[0].end.y;
    double d = std::sqrt(dx * dx + dy * dy), ux = d > 0 ? dx / d : 1, uy = d > 0 ? dy / d : 0;
    for (double r : {-1.0, 1.0}) {
      const Point2& hand = r < 0 ? b.arm[0].end : b.arm[1].end;
      Point2 plate{hand.x + r * ux * 80, hand.y + r * uy * 80};
      take({hand.x + r * ux * 119, hand.y + r * uy * 119}, 9);
      take(plate, 17 + 62);
    }
  }
  double h = b.torso_height;
  for (Point2 p : {Point2{b.shoulder_half, -h + 22}, Point2{b.chest_half, -h * 0.64}, Point2{b.belly_half, -h * 0.3},
                   Point2{b.hip_half, 0}}) {
    take(figure::rotated(p, b.lean), 0);
    take(figure::rotated({-p.x, p.y}, b.lean), 0);
  }
  return out;
}

}  // namespace quillon
