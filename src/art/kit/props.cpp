// Coins, gifts, locks and signs. Not buttons or characters, so no dark
// outline: each keeps its edge with a rim in its own darker tone.
#include <algorithm>

#include "art/kit/kit.h"
#include "platform/render/trig.h"

namespace quillon::kit {

// Stacks circles from back to front. With r = 100 the dark copy sits 6 units lower and shows as a
// lip under the rim, so the picture reaches 106 below cy but only 100 above it.
void coin(VectorCanvas& canvas, float cx, float cy, float r) {
  canvas.fill(circle(cx, cy + r * 0.06f, r), darker(palette::coin_rim, 0.25));
  canvas.fill(circle(cx, cy, r), palette::coin_rim);
  float face = r * 0.8f;
  // The gradient is given in canvas coordinates, so its ends must follow cy. The shine has faded
  // into the plain coin colour 35% of the way down the face.
  canvas.fill(circle(cx, cy, face),
              Paint::linear(0, cy - face, 0, cy + face,
                            {{0, palette::coin_shine}, {0.35f, palette::coin}, {1, palette::coin}}));
  Path mark;
  mark.add_star(cx, cy + r * 0.03f, face * 0.55f, face * 0.26f, 5);
  canvas.fill(mark, palette::coin_rim);
  // Stroking in the fill's own colour fattens the star by half the stroke, 0.03 r.
  canvas.stroke(mark, r * 0.06f, palette::coin_rim);
  Path shine;
  shine.arc(cx, cy, r * 0.66f, r * 0.66f, 110, 60);
  canvas.stroke(shine, r * 0.11f, faded(white, 0.85));
}

// Paints back to front: shadow, body, lid, bow. At size 100 the body spans cy - 14 to cy + 38 and
// the lid cy - 30 to cy - 10, so they overlap by 4 and leave no gap; the lid is 88 wide against 80
// and juts out 4 on each side.
void gift_box(VectorCanvas& canvas, float cx, float cy, float size, Rgba box, Rgba ribbon) {
  Tone b = tone(box), rb = tone(ribbon);
  float w = size * 0.8f, h = size * 0.52f, lid_h = size * 0.2f;
  float top = cy - size * 0.14f;
  soft_shadow(canvas, cx, cy + size * 0.4f, w * 0.6f, size * 0.07f, 0.25);
  blob(canvas, rounded_rect(cx - w / 2, top, w, h, size * 0.06f), b, 0, false);
  canvas.fill(rounded_rect(cx - size * 0.08f, top, size * 0.16f, h, size * 0.02f), rb.base);
  float lw = w * 1.1f;
  blob(canvas, rounded_rect(cx - lw / 2, top - lid_h * 0.8f, lw, lid_h, size * 0.06f), b, 0, true);
  canvas.fill(rounded_rect(cx - size * 0.09f, top - lid_h * 0.8f, size * 0.18f, lid_h, size * 0.02f), rb.base);
  // The sign of side mirrors every x offset, which gives one loop of the bow to the left and one
  // to the right.
  for (int side : {-1, 1}) {
    Path loop;
    float bx = cx, by = top - lid_h * 0.8f;
    loop.move_to(bx, by);
    loop.cubic_to(bx + side * size * 0.12f, by - size * 0.26f, bx + side * size * 0.36f, by - size * 0.16f,
                  bx + side * size * 0.05f, by + size * 0.01f);
    loop.close();
    canvas.fill(loop, rb.base);
    canvas.stroke(loop, size * 0.03f, rb.shade);
  }
  // The knot comes last because it has to cover the point where both loops start.
  canvas.fill(circle(cx, top - lid_h * 0.8f, size * 0.06f), rb.light);
}

// The shackle goes first: its legs run down to cy, past the body's top edge at cy - 0.08 size, so
// the body hides their ends.
void lock(VectorCanvas& canvas, float cx, float cy, float size) {
  Path shackle;
  shackle.move_to(cx - size * 0.22f, cy);
  shackle.arc(cx, cy - size * 0.14f, size * 0.22f, size * 0.24f, 180, -180);
  shackle.line_to(cx + size * 0.22f, cy);
  canvas.stroke(shackle, size * 0.12f, darker(palette::steel, 0.35));
  // A narrower stroke on the same path leaves 0.025 size of the darker one showing along each
  // side.
  canvas.stroke(shackle, size * 0.07f, palette::steel);
  Tone body = tone(palette::coin, palette::coin_rim, palette::coin_shine);
  Path box = rounded_rect(cx - size * 0.34f, cy - size * 0.08f, size * 0.68f, size * 0.5f, size * 0.1f);
  // The same box 0.04 size lower, painted before the body, leaves a dark lip below it.
  canvas.fill(rounded_rect(cx - size * 0.34f, cy - size * 0.04f, size * 0.68f, size * 0.5f, size * 0.1f),
              darker(palette::coin_rim, 0.2));
  blob(canvas, box, body);
  canvas.fill(circle(cx, cy + size * 0.1f, size * 0.07f), palette::outline);
  // The slot starts inside the round hole, which ends at cy + 0.17 size, so the two read as one
  // keyhole.
  canvas.fill(rounded_rect(cx - size * 0.03f, cy + size * 0.12f, size * 0.06f, size * 0.16f, size * 0.03f),
              palette::outline);
}

namespace {

// Corners as x, y pairs around the origin, one unit tall and 0.6 wide, scaled by s and then moved
// to the centre. With cx = 50 and s = 100 the first x, 0.12, becomes 62.
std::vector<float> bolt_points(float cx, float cy, float s) {
  std::vector<float> unit{0.12f, -0.5f, -0.3f, 0.06f, -0.02f, 0.06f, -0.14f, 0.5f, 0.3f, -0.08f, 0.02f, -0.08f};
  for (size_t i = 0; i < unit.size(); i += 2) {
    unit[i] = cx + unit[i] * s;
    unit[i + 1] = cy + unit[i + 1] * s;
  }
  return unit;
}

}  // namespace

void bolt(VectorCanvas& canvas, float cx, float cy, float size, Rgba color) {
  Tone t = tone(color);
  Path p;
  p.add_polygon(bolt_points(cx, cy, size));
  // Half of a stroke falls outside the path: 0.05 size here, of which the thinner base stroke
  // below covers 0.02. The 0.03 left over is the rim. The blob must come between them to hide the
  // inner half of this one.
  canvas.stroke(p, size * 0.1f, t.shade);
  blob(canvas, p, t);
  canvas.stroke(p, size * 0.04f, t.base);
  Path glint;
  // The glint is the bolt's own outline at 45%, nudged up and to the left.
  glint.add_polygon(bolt_points(cx - size * 0.03f, cy - size * 0.04f, size * 0.45f));
  canvas.fill(glint, faded(t.light, 0.7));
}

// Draws the sign as one path that crosses itself at the centre. The lobes reach 0.42 size to each
// side, and half the widest stroke brings that to about 0.505 size.
void infinity_bolt(VectorCanvas& canvas, float cx, float cy, float size) {
  Path loop;
  float a = size * 0.4f, b = size * 0.22f;
  loop.move_to(cx, cy);
  loop.cubic_to(cx + a * 0.4f, cy - b * 1.2f, cx + a * 1.05f, cy - b * 1.2f, cx + a * 1.05f, cy);
  loop.cubic_to(cx + a * 1.05f, cy + b * 1.2f, cx + a * 0.4f, cy + b * 1.2f, cx, cy);
  // The first control point lies straight opposite the one the right lobe came in by, so the line
  // runs through the centre without a kink.
  loop.cubic_to(cx - a * 0.4f, cy - b * 1.2f, cx - a * 1.05f, cy - b * 1.2f, cx - a * 1.05f, cy);
  loop.cubic_to(cx - a * 1.05f, cy + b * 1.2f, cx - a * 0.4f, cy + b * 1.2f, cx, cy);
  Tone t = tone(palette::energy);
  canvas.stroke(loop, size * 0.17f, t.shade);
  canvas.stroke(loop, size * 0.11f, t.base);
  canvas.stroke(loop, size * 0.035f, faded(t.light, 0.8));
  bolt(canvas, cx, cy, size * 0.5f, palette::coin);
}

// Rimmed the way bolt is: the strokes reach 0.11 r and 0.05 r past the path, leaving 0.06 r of
// shade. The picture is therefore somewhat larger than r.
void star(VectorCanvas& canvas, float cx, float cy, float r, Rgba color) {
  Tone t = tone(color);
  Path p;
  p.add_star(cx, cy, r, r * 0.5f, 5);
  canvas.stroke(p, r * 0.22f, t.shade);
  blob(canvas, p, t);
  canvas.stroke(p, r * 0.1f, t.base);
}

// The straps cross, each starting on its own side and ending across the middle, with the right one
// on top in the darker tone. The disc is painted after them because its top, at cy - 0.14 size,
// has to cover their lower ends.
void medal(VectorCanvas& canvas, float cx, float cy, float size, Rgba color) {
  Tone band = tone(palette::grade_b), disc = tone(color);
  for (int side : {-1, 1}) {
    Path strap;
    strap.add_polygon({cx + side * size * 0.3f, cy - size * 0.5f, cx + side * size * 0.08f, cy - size * 0.5f,
                       cx - side * size * 0.08f, cy - size * 0.05f, cx + side * size * 0.12f, cy - size * 0.02f});
    canvas.fill(strap, side < 0 ? band.base : band.shade);
  }
  float r = size * 0.3f, y = cy + size * 0.16f;
  canvas.fill(circle(cx, y + r * 0.08f, r), disc.shade);
  blob(canvas, circle(cx, y, r), disc);
  canvas.stroke(circle(cx, y, r * 0.76f), r * 0.08f, disc.shade);
  Path s;
  s.add_star(cx, y + r * 0.04f, r * 0.48f, r * 0.22f, 5);
  canvas.fill(s, disc.shade);
}

void trophy(VectorCanvas& canvas, float cx, float cy, float size, Rgba color) {
  Tone t = tone(color);
  float s = size;
  for (int side : {-1, 1}) {
    Path handle;
    handle.arc(cx + side * s * 0.27f, cy - s * 0.2f, s * 0.13f, s * 0.12f, 90, side * 180.0f);
    canvas.stroke(handle, s * 0.09f, t.shade);
  }
  // Both sides use mirrored control points, so a change to one curve needs the same change in the
  // other.
  Path cup;
  cup.move_to(cx - s * 0.3f, cy - s * 0.38f);
  cup.line_to(cx + s * 0.3f, cy - s * 0.38f);
  cup.cubic_to(cx + s * 0.3f, cy, cx + s * 0.18f, cy + s * 0.1f, cx, cy + s * 0.12f);
  cup.cubic_to(cx - s * 0.18f, cy + s * 0.1f, cx - s * 0.3f, cy, cx - s * 0.3f, cy - s * 0.38f);
  cup.close();
  blob(canvas, cup, t);
  // Stem and foot each overlap the part above by 0.02 size, so no gap opens between them at any
  // size.
  canvas.fill(rounded_rect(cx - s * 0.06f, cy + s * 0.1f, s * 0.12f, s * 0.16f, s * 0.03f), t.shade);
  blob(canvas, rounded_rect(cx - s * 0.22f, cy + s * 0.24f, s * 0.44f, s * 0.14f, s * 0.05f), tone(palette::brown_text),
       0, false);
  Path glint;
  glint.arc(cx, cy - s * 0.16f, s * 0.2f, s * 0.2f, 150, 40);
  canvas.stroke(glint, s * 0.05f, faded(white, 0.8));
}

}  // namespace quillon::kit
