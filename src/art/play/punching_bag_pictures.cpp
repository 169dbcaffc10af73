// Punching bag: the boxer in gloves (guard, left punch, right punch) for
// every character and body state, the two bags on their chains, the two pads
// and the meter's empty and full bars.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/characters/figure.h"
#include "art/play/play_art.h"
#include "art/play/punching_bag_art.h"
#include "platform/render/trig.h"

namespace quillon {

namespace {

const char* const group = "Punching_Bag";

// How far each frame of a punch is from the guard (0) to the full reach (1):
// fast out, a frame held on the bag, slower back.
constexpr double left_reach[punch_left_frames] = {0, 0.35, 0.72, 0.94, 1, 1, 0.78, 0.5, 0.24, 0.07};
// Full reach first comes at index 3 here and index 4 for the left, the same frames as
// punch_right_contact and punch_left_contact. Move the peak and the constant together, or the hit
// no longer matches the picture. A list shorter than its frame count would be filled up with
// zeros, which are guard poses.
constexpr double right_reach[punch_right_frames] = {0, 0.45, 0.84, 1, 1, 0.64, 0.3, 0.08};

const Rgba glove_red = rgb(0xF04A3E);
const Rgba bag_red = rgb(0xD9453D);
const Rgba bag_band = rgb(0x3B2A4A);

struct BoxerFrame {
  Pose pose;
  Expression expression;
};

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// The rig's shoulder angle is pushed out on heavy figures; this undoes that,
// so the arm lands on the angle asked for.
double pose_shoulder_for(double actual, double fat) {
  // The push depends on the pose angle being looked for, so it is found by repetition: each round
  // subtracts the push that the last guess would get. With fat 1 and 60 asked for, the guesses run
  // 60, 50.9, 49.3 and settle near 48.9, where the push is 11.1. With fat 0, or at 110 degrees and
  // beyond, there is no push and the angle comes back unchanged.
  double pose = actual;
  for (int i = 0; i < 30; ++i) pose = actual - 20 * fat * std::clamp(1 - std::fabs(pose) / 110, 0.0, 1.0);
  return pose;
}

// Between the guard and the full reach the glove travels in a straight line
// (a little lifted halfway), the arm bending to follow it: blending the joint
// angles instead would drop the glove to the belly on its way out.
Pose punch_pose(int character, int state, Side side, double reach) {
  // The blend supplies the whole body, then the punching arm's shoulder and elbow are solved again
  // from the glove's path and overwritten. The other arm keeps its blended angles.
  Pose guard = poses::punch_guard(), full = poses::punch(side);
  Pose pose = blend(guard, full, reach);
  // Halfway the glove comes at the viewer, big and on a short arm, before it
  // swings out to the bag.
  pose.hand_scale[side == Side::left ? 0 : 1] += 0.45 * sin_deg(180 * reach);
  int s = side == Side::left ? 0 : 1;
  // Mirrors the left arm, so that u counts outwards from the shoulder on both sides and one set of
  // angle rules serves both arms.
  double sign = s == 0 ? -1 : 1;
  // The two ends of the glove's path are measured on this very character and body state. Each
  // point is turned back by the lean of its own pose before they are compared, as the guard and
  // the punch may lean differently.
  figure::Build from = figure::build(character, state, guard), to = figure::build(character, state, full);
  Point2 root = figure::rotated(from.arm[s].root, -guard.lean);
  Point2 start = figure::rotated(from.arm[s].end, -guard.lean), end = figure::rotated(to.arm[s].end, -full.lean);
  // Zero at both ends and 14 at half reach, so the lift leaves the guard and the contact point
  // where they are. It is subtracted because y grows downwards.
  double lift = 14 * sin_deg(180 * reach);
  double u = sign * (start.x + (end.x - start.x) * reach - root.x);
  double v = start.y + (end.y - start.y) * reach - lift - root.y;
  // A bigger hand means an arm pointing at the viewer, so its drawn length shrinks by a cosine. A
  // hand scale of 1.45 gives 0.45 * 1.6 = 0.72 of a quarter turn, about 65 degrees, and a length
  // of 0.43. The limit of 0.95 keeps the length above zero, which the division below relies on.
  double shorten = cos_deg(std::clamp((pose.hand_scale[s] - 1) * 1.6, 0.0, 0.95) * 90);
  double upper = figure::upper_arm_length * shorten, lower = figure::forearm_length * shorten;
  // Shoulder, elbow and hand must form a triangle. A target out of reach, or too close, is pulled
  // to just within what the two bones can span, and the distance stays above zero.
  double distance = std::clamp(length(u, v), std::fabs(upper - lower) + 1e-3, upper + lower - 1e-3);
  // With u before v the angle is measured from straight down: 0 is a hanging arm and 90 is one
  // held straight out.
  double toward = atan2_deg(u, v);
  // Law of cosines for the angle at the shoulder between the upper arm and the line to the hand.
  // If both bones and the distance are equal, the cosine is 0.5 and the opening 60 degrees. The
  // clamp absorbs rounding that would make the square root below fail.
  double cosine = std::clamp((upper * upper + distance * distance - lower * lower) / (2 * upper * distance), -1.0, 1.0);
  double opening = atan2_deg(std::sqrt(1 - cosine * cosine), cosine);
  // Of the two ways to bend the elbow, one an elbow can make (the forearm
  // folds inwards) with the elbow low: a raised elbow looks like a wave.
  double best_shoulder = 0, best_bend = 0, best_cost = 1e9;
  for (double shoulder : {toward + opening, toward - opening}) {
    double elbow_u = sin_deg(shoulder) * upper, elbow_v = cos_deg(shoulder) * upper;
    double forearm = atan2_deg(u - elbow_u, v - elbow_v);
    double bend = std::remainder(forearm - shoulder, 360.0);
    // The smaller signed shoulder angle wins, unless its elbow bends outside -170 to 10, which
    // costs more than any angle can. With equal bones, toward 70 and opening 40, the choices are
    // shoulder 110 with bend -80 and shoulder 30 with bend 80. The second costs 1030, so 110 is
    // taken. If both were penalised the lower angle would still be chosen, so a result is certain.
    double cost = std::remainder(shoulder, 360.0) + (bend > 10 || bend < -170 ? 1000 : 0);
    if (cost < best_cost) {
      best_cost = cost;
      best_shoulder = shoulder;
      best_bend = bend;
    }
  }
  // The correction is for the shoulder alone. The elbow is stored as the bend relative to the
  // upper arm, so it needs none.
  pose.shoulder[s] = pose_shoulder_for(best_shoulder, from.fat);
  pose.elbow[s] = best_bend;
  return pose;
}

// Names are compared by their text. The idle picture ignores the frame, and a name that is neither
// idle nor left is treated as the right punch. Frames outside a punch are held at its first or
// last one.
BoxerFrame boxer_frame(const char* what, int character, int state, int frame) {
  std::string_view name = what;
  if (name == boxer_idle_name) return {poses::punch_guard(), Expression::neutral};
  bool left = name == boxer_left_name;
  double reach = left ? left_reach[std::clamp(frame, 0, punch_left_frames - 1)]
                      : right_reach[std::clamp(frame, 0, punch_right_frames - 1)];
  Pose pose = punch_pose(character, state, left ? Side::left : Side::right, ease_in_out(reach));
  // Tests the reach from the table, before easing: the effort face shows on frames 2 to 6 of the
  // left punch and 2 to 5 of the right.
  return {pose, reach > 0.6 ? Expression::effort : Expression::neutral};
}

// A boxing glove over the fist, its cuff towards the elbow.
void glove(VectorCanvas& canvas, Point2 hand, Point2 elbow, double radius, bool left) {
  double dx = hand.x - elbow.x, dy = hand.y - elbow.y;
  // Turning the canvas by the forearm's direction makes positive x run from the elbow out through
  // the fist, so the cuff lies at negative x. The flip for the left hand then moves the thumb to
  // the other side.
  double angle = atan2_deg(dy, dx);
  float r = float(radius);
  canvas.save();
  canvas.translate(hand.x, hand.y);
  canvas.rotate(angle);
  if (left) canvas.scale(1, -1);
  Path cuff = kit::rounded_rect(-r * 1.45f, -r * 0.72f, r * 0.8f, r * 1.44f, r * 0.3f);
  Path mitt = kit::ellipse(r * 0.12f, 0, r * 1.12f, r * 1.0f);
  Path thumb = kit::ellipse(-r * 0.28f, -r * 0.8f, r * 0.55f, r * 0.36f);
  // All three outlines go down before any fill, so the fills cover the lines where the parts meet
  // and the glove reads as one shape.
  kit::outline(canvas, cuff, float(figure::outline_width));
  kit::outline(canvas, mitt, float(figure::outline_width));
  kit::outline(canvas, thumb, float(figure::outline_width));
  kit::blob(canvas, cuff, kit::tone(white, palette::sneaker_sole, white), 0, false);
  canvas.stroke(Path().move_to(-r * 1.05f, -r * 0.55f).line_to(-r * 1.05f, r * 0.55f), r * 0.1f,
                faded(palette::outline, 0.35));
  kit::blob(canvas, mitt, kit::tone(glove_red));
  kit::blob(canvas, thumb, kit::tone(kit::darker(glove_red, 0.08)), 0, false);
  canvas.stroke(Path().move_to(r * 0.55f, -r * 0.5f).quad_to(r * 0.85f, 0, r * 0.55f, r * 0.5f), r * 0.09f,
                faded(palette::outline, 0.3));
  canvas.restore();
}

void draw_boxer(VectorCanvas& canvas, int character, int state, const BoxerFrame& look) {
  draw_character(canvas, character, state, look.pose, look.expression);
  // Built again from the pose just drawn, so the gloves land on that figure's own hands. They come
  // after the whole character and therefore cover the fists and whatever of the body lies behind
  // them.
  figure::Build b = figure::build(character, state, look.pose);
  for (int s = 0; s < 2; ++s) {
    const figure::Limb& arm = b.arm[s];
    glove(canvas, figure::to_origin(b, arm.end), figure::to_origin(b, arm.joint), b.hand_r * arm.scale * 1.4, s == 0);
  }
}

// One box for every frame of a picture, so the feet never move between frames.
FigureBounds boxer_bounds(const char* what, int frames, int character, int state) {
  FigureBounds box{1e9, 1e9, -1e9, -1e9};
  for (int f = 0; f < frames; ++f) {
    BoxerFrame look = boxer_frame(what, character, state, f);
    FigureBounds b = figure_bounds(character, state, look.pose);
    figure::Build build = figure::build(character, state, look.pose);
    for (const figure::Limb& arm : build.arm) {
      Point2 hand = figure::to_origin(build, arm.end);
      double reach = build.hand_r * arm.scale * 1.4 * 1.6 + figure::outline_width;
      b = united(b, {hand.x - reach, hand.y - reach, hand.x + reach, hand.y + reach});
    }
    box = united(box, b);
  }
  return grown_onto_grid(box, 4 / boxer_scale, 1);
}

PictureDecl boxer_picture(const char* what, int frames, int character, int state) {
  // The box is worked out at declaration, posing every frame of the picture once, while the
  // painting waits for decl.draw. Keep boxer_frame cheap: it runs here for all 18 figures.
  FigureBounds box = boxer_bounds(what, frames, character, state);
  PictureDecl decl;
  decl.name = figure_picture_name(what, character, state);
  decl.frames = frames;
  decl.width = float(box.right - box.left);
  decl.height = float(box.bottom - box.top);
  decl.origin_x = float(-box.left);
  decl.origin_y = float(-box.top);
  decl.raster_scale = boxer_scale;
  // The box is captured so that drawing shifts by the same amounts as the origin above. The name
  // is kept as a pointer, so it must be a lasting string such as the boxer name constants.
  decl.draw = [what, character, state, box](VectorCanvas& canvas, int frame) {
    canvas.save();
    canvas.translate(-box.left, -box.top);
    draw_boxer(canvas, character, state, boxer_frame(what, character, state, frame));
    canvas.restore();
  };
  return decl;
}

// The chain hangs from the top of its picture, where the bag swings from;
// the bag's picture starts at the swivel, further down the same line, so
// that the two turn together and the empty room beside the chain is never
// drawn turned.
constexpr double bag_picture_top = bag_top - 60;

void chain(VectorCanvas& canvas, int) {
  const float cx = float(chain_width) / 2;
  for (float y = 0; y < float(bag_picture_top) + 14; y += 26) {
    canvas.stroke(kit::rounded_rect(cx - 6, y, 12, 30, 6), 8, palette::outline);
    canvas.stroke(kit::rounded_rect(cx - 6, y, 12, 30, 6), 4, palette::steel);
  }
  // The ceiling mount it hangs from, so the chain does not end cut at the top of the screen.
  canvas.fill(kit::rounded_rect(cx - 18, -12, 36, 32, 9), palette::outline);
  canvas.fill(kit::rounded_rect(cx - 14, -12, 28, 28, 7), palette::iron_light);
  canvas.fill(kit::rounded_rect(cx - 14, -12, 28, 10, 5), faded(white, 0.3));
  canvas.fill(kit::circle(cx, 8, 4), palette::outline);
}

void bag(VectorCanvas& canvas, int) {
  canvas.save();
  // Lets everything below use distances from the hook: the leather's top at 340 lands at y 60 of
  // the picture and its bottom at 620 lands at y 340.
  canvas.translate(0, -bag_picture_top);
  const float cx = float(bag_width) / 2;
  const float top = float(bag_top), bottom = float(bag_bottom), half = float(bag_width) / 2 - 14;
  canvas.fill(kit::circle(cx, top - 44, 13), palette::outline);
  canvas.fill(kit::circle(cx, top - 44, 8), palette::iron_light);
  for (float end : {-half + 10, -half * 0.35f, half * 0.35f, half - 10})
    canvas.stroke(Path().move_to(cx, top - 40).line_to(cx + end, top + 6), 5, palette::outline);
  Path body = kit::rounded_rect(cx - half, top, half * 2, bottom - top, half * 0.7f);
  kit::blob(canvas, body, kit::tone(bag_red), 6);
  Path cap = kit::ellipse(cx, top + 10, half - 6, 12);
  canvas.fill(cap, kit::darker(bag_red, 0.25));
  for (float y : {top + 44, bottom - 58}) {
    canvas.fill(Path().add_rect(cx - half, y, half * 2, 20), bag_band);
    canvas.fill(Path().add_rect(cx - half, y + 3, half * 2, 4), faded(white, 0.18));
  }
  // Stitches run from y 424 to 541, which keeps them between the two bands, at 384 to 404 and 562
  // to 582.
  for (float y = top + 84; y < bottom - 70; y += 18)
    canvas.stroke(Path().move_to(cx - half + 9, y).line_to(cx - half + 9, y + 9), 3, faded(palette::outline, 0.3));
  kit::star(canvas, cx + 4, (top + bottom) / 2 + 6, 22, palette::grade_s);
  canvas.fill(kit::rounded_rect(cx - half + 14, top + 76, 12, (bottom - top) * 0.42f, 6), faded(white, 0.28));
  canvas.restore();
}

Rgba dimmed(Rgba c) { return mix(c, rgb(0xB8AFA6), 0.62); }

// A boxing glove seen from the side, pointing away from the room's middle.
void glove_icon(VectorCanvas& canvas, float cx, float cy, float size, bool left, bool lit) {
  canvas.save();
  canvas.translate(cx, cy);
  if (left) canvas.scale(-1, 1);
  Rgba red = lit ? glove_red : dimmed(glove_red);
  Path mitt = kit::rounded_rect(-size * 0.22f, -size * 0.42f, size * 0.68f, size * 0.8f, size * 0.34f);
  Path thumb = kit::ellipse(size * 0.12f, size * 0.3f, size * 0.22f, size * 0.15f);
  Path cuff = kit::rounded_rect(-size * 0.5f, -size * 0.3f, size * 0.34f, size * 0.56f, size * 0.1f);
  for (const Path* part : {&cuff, &mitt, &thumb}) kit::outline(canvas, *part, 4);
  kit::blob(canvas, cuff, kit::tone(lit ? white : dimmed(white)), 0, false);
  kit::blob(canvas, mitt, kit::tone(red));
  kit::blob(canvas, thumb, kit::tone(kit::darker(red, 0.1)), 0, false);
  canvas.restore();
}

void chevron(VectorCanvas& canvas, float cx, float cy, float size, bool left, Rgba color) {
  float d = left ? -1.0f : 1.0f;
  Path arrow;
  arrow.move_to(cx - d * size * 0.3f, cy - size * 0.5f)
      .line_to(cx + d * size * 0.3f, cy)
      .line_to(cx - d * size * 0.3f, cy + size * 0.5f);
  canvas.stroke(arrow, size * 0.28f, color);
}

// Frame 0: the pad takes presses; frame 1: it does not (yet, or this turn).
void pad(VectorCanvas& canvas, int frame, bool left) {
  bool lit = frame == 0;
  const float w = float(pad_width), h = float(pad_height);
  Rgba base = left ? palette::primary : palette::secondary;
  Rgba light = left ? palette::primary_light : palette::secondary_light;
  Rgba shade = left ? palette::primary_dark : palette::secondary_dark;
  // Both frames share one geometry and differ in colours and opacity, so the pad does not shift
  // when it changes state.
  if (!lit) {
    base = dimmed(base);
    light = dimmed(light);
    shade = dimmed(shade);
  }
  canvas.fill(kit::rounded_rect(8, 16, w - 16, h - 20, 40), faded(palette::outline, 0.3));
  Path face = kit::rounded_rect(8, 8, w - 16, h - 22, 40);
  kit::blob(canvas, face, kit::tone(base, shade, light), kit::button_outline);
  canvas.stroke(kit::rounded_rect(24, 22, w - 48, h - 52, 28), 4, faded(white, lit ? 0.45 : 0.3));
  float cx = w / 2, cy = h / 2 - 12;
  canvas.fill(kit::circle(cx, cy, 52), faded(white, lit ? 0.32 : 0.2));
  canvas.stroke(kit::circle(cx, cy, 52), 5, faded(white, lit ? 0.7 : 0.4));
  glove_icon(canvas, cx, cy, 74, left, lit);
  Rgba mark = faded(white, lit ? 0.9 : 0.55);
  chevron(canvas, left ? 46 : w - 46, cy, 30, left, mark);
  // The inner arrow is fainter than the one near the edge, its opacity being taken from a colour
  // that is already faded.
  chevron(canvas, left ? 72 : w - 72, cy, 30, left, faded(mark, 0.6));
}

// The track is 4 shorter than the picture, which leaves room for the shadow below it. Both bars
// subtract the same 4 from their height.
void meter_track(VectorCanvas& canvas) {
  const float w = float(meter_width), h = float(meter_height);
  canvas.fill(kit::rounded_rect(0, 4, w, h - 4, (h - 4) / 2), faded(palette::outline, 0.28));
  canvas.fill(kit::rounded_rect(0, 0, w, h - 4, (h - 4) / 2), palette::outline);
}

void meter_empty(VectorCanvas& canvas, int) {
  const float w = float(meter_width), h = float(meter_height) - 4;
  meter_track(canvas);
  canvas.fill(kit::rounded_rect(6, 6, w - 12, h - 12, (h - 12) / 2), rgb(0x6E4A38));
  canvas.fill(kit::rounded_rect(6, 6, w - 12, 8, 4), faded(palette::outline, 0.35));
  for (int i = 1; i < 4; ++i)
    canvas.fill(kit::rounded_rect(w * float(i) / 4 - 2, 14, 4, h - 26, 2), faded(palette::cream_text, 0.3));
}

void meter_full(VectorCanvas& canvas, int) {
  const float w = float(meter_width), h = float(meter_height) - 4;
  meter_track(canvas);
  Path fill = kit::rounded_rect(6, 6, w - 12, h - 12, (h - 12) / 2);
  canvas.fill(fill,
              Paint::linear(6, 0, w - 6, 0, {{0, palette::coin}, {0.55f, palette::primary}, {1, palette::energy}}));
  canvas.fill(kit::rounded_rect(18, 10, w - 36, (h - 12) * 0.32f, (h - 12) * 0.16f), faded(white, 0.45));
  for (float x = 30; x < w - 20; x += 34)
    canvas.fill(Path().add_polygon({x, h - 8, x + 14, 8, x + 24, 8, x + 10, h - 8}), faded(white, 0.12));
}

}  // namespace

namespace play_art {

void declare_punching_bag_pictures(SpriteBank& bank) {
  declare_figure_pictures(bank, group,
                          [](int character, int state) { return boxer_picture(boxer_idle_name, 1, character, state); });
  declare_figure_pictures(bank, group, [](int character, int state) {
    return boxer_picture(boxer_left_name, punch_left_frames, character, state);
  });
  declare_figure_pictures(bank, group, [](int character, int state) {
    return boxer_picture(boxer_right_name, punch_right_frames, character, state);
  });
  auto in_group = [&bank](PictureDecl decl) {
    decl.group = group;
    bank.declare(std::move(decl));
  };
  PictureDecl links = centred("punching_bag_chain", 1, float(chain_width), float(bag_picture_top) + 30, chain);
  links.origin_y = 0;
  in_group(std::move(links));
  PictureDecl hanging = centred("punching_bag", 1, float(bag_width), float(bag_bottom - bag_picture_top) + 8, bag);
  hanging.origin_y = float(-bag_picture_top);
  in_group(std::move(hanging));
  in_group(centred("punch_boxer_shadow", 1, 220, 44,
                   [](VectorCanvas& canvas, int) { kit::soft_shadow(canvas, 110, 22, 100, 14, 0.3); }));
  in_group(centred("punch_bag_shadow", 1, 130, 32,
                   [](VectorCanvas& canvas, int) { kit::soft_shadow(canvas, 65, 16, 56, 10, 0.22); }));
  for (bool left : {true, false})
    in_group(centred(left ? "punch_pad_left" : "punch_pad_right", 2, float(pad_width), float(pad_height),
                     [left](VectorCanvas& canvas, int frame) { pad(canvas, frame, left); }));
  in_group(centred("punch_bar_empty", 1, float(meter_width), float(meter_height), meter_empty));
  in_group(centred("punch_bar", 1, float(meter_width), float(meter_height), meter_full));
  // The hand punches low on the panel, so the words go above the scene.
  bank.declare(selector_card_picture(punching_bag_card_picture,
                                     {punching_bag_title, rgb(0xF7B7D2), rgb(0xFFE4EF), punching_bag_scene}));
  bank.declare(lesson_picture(punching_bag_lesson_picture, group, [](VectorCanvas& canvas) {
    lesson_card(canvas, 128, 262);
    punching_bag_scene(canvas, 230, 256);
    const char* const lines[] = {"Punch left and right in turn", "to fill the meter fast"};
    lesson_words(canvas, lines, 42, 42);
  }));
}

}  // namespace play_art

}  // namespace quillon
