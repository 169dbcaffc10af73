// Buttons and their icons. A button is a dark outline, a body with a darker
// lip along its bottom (it looks pressable), a light band across its top and
// a white icon or label with a faint drop below it.
#include <algorithm>
#include <cmath>

#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "platform/render/trig.h"

namespace quillon::kit {
namespace {

// Icons are drawn in a unit square centred on the origin, y down.
struct IconPen {
  VectorCanvas& canvas;
  Rgba color;
  // Stroke width in icon units, so it scales with the icon: at a draw_icon size of 50 it covers 7
  // canvas units.
  float line = 0.14f;

  void fill(const Path& p) { canvas.fill(p, color); }
  void fill_even_odd(const Path& p) { canvas.fill(p, Paint::solid(color), FillRule::even_odd); }
  // A negative width selects `line`, which leaves zero free as a width of its own.
  void stroke(const Path& p, float width = -1) { canvas.stroke(p, width < 0 ? line : width, color); }
  // A polygon with its corners rounded by a stroke of the same colour.
  void soft_polygon(std::vector<float> xy, float round = 0.06f) {
    Path p;
    p.add_polygon(xy);
    canvas.fill(p, color);
    // The stroke straddles the edge, so the shape also grows by half of `round`: 0.14 on the play
    // triangle pushes each side out by 0.07.
    canvas.stroke(p, round, color);
  }
};

// Takes x, y pairs. The false argument keeps the ends apart, so the check mark stays two strokes
// instead of closing into a triangle.
Path line_path(std::initializer_list<float> xy) {
  Path p;
  p.add_polygon(std::vector<float>(xy), false);
  return p;
}

// A dir of 1 points left and -1 mirrors it to the right. The shaft stops at 0.26, short of the tip
// at 0.36, where the head is already wide enough to hide its end.
void icon_arrow(IconPen& pen, float dir) {
  pen.stroke(line_path({0.3f * dir, 0, -0.26f * dir, 0}), 0.16f);
  pen.soft_polygon({-0.36f * dir, 0, -0.04f * dir, -0.3f, -0.04f * dir, 0.3f}, 0.1f);
}

void icon_gear(IconPen& pen) {
  Path p;
  int teeth = 8;
  std::vector<float> xy;
  for (int i = 0; i < teeth * 4; ++i) {
    // Each tooth takes four points 11.25 degrees apart, two at the outer radius and two at the
    // inner. The half-step offset puts the first pair at 5.625 and 16.875 degrees, so that tooth
    // is centred on 11.25.
    double a = i * 360.0 / (teeth * 4) + 360.0 / (teeth * 8);
    float r = (i % 4 < 2) ? 0.42f : 0.31f;
    xy.push_back(float(r * cos_deg(a)));
    xy.push_back(float(-r * sin_deg(a)));
  }
  p.add_polygon(xy);
  p.add_circle(0, 0, 0.13f);
  // Even-odd filling makes the inner circle a hole whichever way it winds. The stroke that follows
  // softens the teeth and narrows the hole from a radius of 0.13 to 0.105.
  pen.fill_even_odd(p);
  pen.canvas.stroke(p, 0.05f, pen.color);
}

Path heart_path(float s) {
  Path p;
  // Runs from the bottom tip up the left lobe to the notch at -0.18, then back down the right. The
  // right side uses the left's points in reverse with x negated, so a change to one side must be
  // mirrored.
  p.move_to(0, 0.36f * s);
  p.cubic_to(-0.2f * s, 0.2f * s, -0.46f * s, 0.04f * s, -0.44f * s, -0.14f * s);
  p.cubic_to(-0.42f * s, -0.38f * s, -0.1f * s, -0.42f * s, 0, -0.18f * s);
  p.cubic_to(0.1f * s, -0.42f * s, 0.42f * s, -0.38f * s, 0.44f * s, -0.14f * s);
  p.cubic_to(0.46f * s, 0.04f * s, 0.2f * s, 0.2f * s, 0, 0.36f * s);
  p.close();
  return p;
}

void icon_trophy(IconPen& pen) {
  Path cup;
  cup.move_to(-0.26f, -0.34f);
  cup.line_to(0.26f, -0.34f);
  cup.cubic_to(0.26f, -0.02f, 0.16f, 0.08f, 0, 0.1f);
  cup.cubic_to(-0.16f, 0.08f, -0.26f, -0.02f, -0.26f, -0.34f);
  cup.close();
  pen.fill(cup);
  Path handles;
  // Angles run counterclockwise on screen from the right, so 90 with a sweep of 180 goes from the
  // top through the left to the bottom. The other handle sweeps -180 to bulge right.
  handles.arc(-0.26f, -0.2f, 0.12f, 0.1f, 90, 180);
  pen.stroke(handles, 0.07f);
  Path right;
  right.arc(0.26f, -0.2f, 0.12f, 0.1f, 90, -180);
  pen.stroke(right, 0.07f);
  // The stem overlaps both the cup above and the foot below by 0.02, so no seam shows between
  // them.
  pen.fill(rounded_rect(-0.05f, 0.08f, 0.1f, 0.16f, 0.02f));
  pen.fill(rounded_rect(-0.2f, 0.22f, 0.4f, 0.12f, 0.04f));
}

void icon_circle_arrow(IconPen& pen, float dir) {
  Path arc;
  // Both directions leave a 70 degree gap. A positive dir turns clockwise from 120 to -170
  // degrees, a negative one counterclockwise from 60 to 350.
  arc.arc(0, 0, 0.3f, 0.3f, dir > 0 ? 120 : 60, dir > 0 ? -290 : 290);
  pen.stroke(arc, 0.13f);
  double end = dir > 0 ? 120 - 290 : 60 + 290;
  float ex = float(0.3 * cos_deg(end)), ey = float(-0.3 * sin_deg(end));
  // The head points along the turn at the arc's end.
  double along = end + (dir > 0 ? -90 : 90);
  // Unit vectors along the turn and across it, with y negated because the canvas runs downwards.
  // For dir 1 the arc ends at the left, and the direction is about (-0.17, -0.98), almost straight
  // up.
  float tx = float(cos_deg(along)), ty = float(-sin_deg(along)), nx = -ty, ny = tx;
  // The tip lies 0.2 ahead of the arc's end. The two base corners sit 0.17 to either side and 0.04
  // behind it, so the head covers the end of the stroke.
  pen.soft_polygon({ex + tx * 0.2f, ey + ty * 0.2f, ex + nx * 0.17f - tx * 0.04f, ey + ny * 0.17f - ty * 0.04f,
                    ex - nx * 0.17f - tx * 0.04f, ey - ny * 0.17f - ty * 0.04f},
                   0.06f);
}

void icon_note(IconPen& pen) {
  pen.fill(ellipse(-0.2f, 0.22f, 0.12f, 0.09f));
  pen.fill(ellipse(0.2f, 0.14f, 0.12f, 0.09f));
  pen.stroke(line_path({-0.1f, 0.2f, -0.1f, -0.26f}), 0.07f);
  pen.stroke(line_path({0.3f, 0.12f, 0.3f, -0.34f}), 0.07f);
  pen.soft_polygon({-0.1f, -0.26f, 0.3f, -0.36f, 0.3f, -0.22f, -0.1f, -0.12f}, 0.04f);
}

void icon_speaker(IconPen& pen) {
  pen.soft_polygon({-0.34f, -0.1f, -0.2f, -0.1f, 0.0f, -0.28f, 0.0f, 0.28f, -0.2f, 0.1f, -0.34f, 0.1f}, 0.06f);
}

void icon_waves(IconPen& pen) {
  Path a, b;
  // Each sweep is twice its negative start angle, which keeps both waves symmetrical about the
  // horizontal.
  a.arc(0.02f, 0, 0.14f, 0.14f, -45, 90);
  b.arc(0.02f, 0, 0.28f, 0.28f, -48, 96);
  pen.stroke(a, 0.07f);
  pen.stroke(b, 0.07f);
}

// `under` is the colour behind the icon. The wide stroke clears a 0.055 margin on each side of the
// visible slash, so this must run after the shape being crossed out.
void icon_slash(IconPen& pen, Rgba under) {
  pen.canvas.stroke(line_path({-0.34f, -0.34f, 0.34f, 0.34f}), 0.2f, under);
  pen.stroke(line_path({-0.34f, -0.34f, 0.34f, 0.34f}), 0.09f);
}

void icon_bag(IconPen& pen) {
  Path handle;
  // Sweeps from the left over the top to the right. The ends stop at -0.16, within the body's
  // stroked rim, so the handle looks attached.
  handle.arc(0, -0.16f, 0.13f, 0.14f, 180, -180);
  pen.stroke(handle, 0.07f);
  Path body;
  body.add_polygon({-0.3f, -0.14f, 0.3f, -0.14f, 0.34f, 0.34f, -0.34f, 0.34f});
  pen.canvas.fill(body, pen.color);
  pen.canvas.stroke(body, 0.08f, pen.color);
}

void icon_star(IconPen& pen, float r) {
  Path s;
  s.add_star(0, 0.02f, r, r * 0.47f, 5);
  pen.fill(s);
  pen.canvas.stroke(s, r * 0.16f, pen.color);
}

void icon_medal(IconPen& pen, Rgba under) {
  // The two ribbons cross above the disc, and their lower ends run into it. The star is then
  // painted in `under`, so it reads as a cut-out without needing a real hole.
  pen.soft_polygon({-0.2f, -0.4f, -0.06f, -0.4f, 0.06f, -0.08f, -0.06f, -0.04f}, 0.04f);
  pen.soft_polygon({0.2f, -0.4f, 0.06f, -0.4f, -0.06f, -0.08f, 0.06f, -0.04f}, 0.04f);
  pen.fill(circle(0, 0.12f, 0.24f));
  Path s;
  s.add_star(0, 0.13f, 0.14f, 0.065f, 5);
  pen.canvas.fill(s, under);
}

void icon_video(IconPen& pen, Rgba under) {
  pen.fill(rounded_rect(-0.38f, -0.22f, 0.56f, 0.44f, 0.08f));
  pen.soft_polygon({0.18f, -0.04f, 0.38f, -0.18f, 0.38f, 0.18f, 0.18f, 0.04f}, 0.05f);
  Path play;
  play.add_polygon({-0.18f, -0.11f, 0.04f, 0, -0.18f, 0.11f});
  pen.canvas.fill(play, under);
}

void icon_home(IconPen& pen, Rgba under) {
  pen.soft_polygon({0, -0.38f, 0.38f, -0.04f, -0.38f, -0.04f}, 0.08f);
  pen.fill(rounded_rect(-0.26f, -0.1f, 0.52f, 0.44f, 0.05f));
  // The door ends at 0.34, level with the bottom of the walls, so it reads as an opening rather
  // than a window.
  pen.canvas.fill(rounded_rect(-0.08f, 0.08f, 0.16f, 0.26f, 0.05f), under);
}

// There is no default case, so an Icon without a case of its own draws nothing. Shapes painted in
// `under` come last within their icon.
void draw_icon_shape(IconPen& pen, Icon icon, Rgba under) {
  switch (icon) {
    case Icon::none:
      break;
    case Icon::play:
      pen.soft_polygon({-0.2f, -0.32f, 0.34f, 0, -0.2f, 0.32f}, 0.14f);
      break;
    case Icon::back:
      icon_arrow(pen, 1);
      break;
    case Icon::forward:
      icon_arrow(pen, -1);
      break;
    case Icon::plus:
      pen.fill(rounded_rect(-0.34f, -0.1f, 0.68f, 0.2f, 0.08f));
      pen.fill(rounded_rect(-0.1f, -0.34f, 0.2f, 0.68f, 0.08f));
      break;
    case Icon::gear:
      icon_gear(pen);
      break;
    case Icon::heart:
      pen.fill(heart_path(1));
      break;
    case Icon::more_games:
      // The low bit of i picks the column and i / 2 the row. Squares of 0.3 starting at -0.34 and
      // 0.04 leave a 0.08 gap.
      for (int i = 0; i < 4; ++i)
        pen.fill(rounded_rect(i % 2 ? 0.04f : -0.34f, i / 2 ? 0.04f : -0.34f, 0.3f, 0.3f, 0.08f));
      break;
    case Icon::trophy:
      icon_trophy(pen);
      break;
    case Icon::close:
      pen.stroke(line_path({-0.26f, -0.26f, 0.26f, 0.26f}), 0.17f);
      pen.stroke(line_path({0.26f, -0.26f, -0.26f, 0.26f}), 0.17f);
      break;
    case Icon::pause:
      pen.fill(rounded_rect(-0.26f, -0.3f, 0.18f, 0.6f, 0.06f));
      pen.fill(rounded_rect(0.08f, -0.3f, 0.18f, 0.6f, 0.06f));
      break;
    case Icon::home:
      icon_home(pen, under);
      break;
    case Icon::restart:
      icon_circle_arrow(pen, 1);
      break;
    case Icon::reset:
      icon_circle_arrow(pen, -1);
      pen.fill(circle(0, 0, 0.07f));
      break;
    case Icon::music:
      icon_note(pen);
      break;
    case Icon::music_off:
      icon_note(pen);
      icon_slash(pen, under);
      break;
    case Icon::speaker:
      pen.canvas.save();
      pen.canvas.translate(-0.05, 0);
      icon_speaker(pen);
      // Translations add up, so the waves end up at 0.01 while the speaker sits at -0.05.
      pen.canvas.translate(0.06, 0);
      icon_waves(pen);
      pen.canvas.restore();
      break;
    case Icon::speaker_off:
      pen.canvas.save();
      pen.canvas.translate(0.02, 0);
      icon_speaker(pen);
      // Restoring first keeps the slash centred on the icon, not on the shifted speaker.
      pen.canvas.restore();
      icon_slash(pen, under);
      break;
    case Icon::info:
      pen.fill(circle(0, -0.24f, 0.085f));
      pen.fill(rounded_rect(-0.075f, -0.1f, 0.15f, 0.44f, 0.06f));
      break;
    case Icon::shop:
      icon_bag(pen);
      break;
    case Icon::medal:
      icon_medal(pen, under);
      break;
    case Icon::check:
      pen.stroke(line_path({-0.28f, 0.02f, -0.08f, 0.22f, 0.3f, -0.2f}), 0.17f);
      break;
    case Icon::video:
      icon_video(pen, under);
      break;
    case Icon::star:
      icon_star(pen, 0.38f);
      break;
  }
}

}  // namespace

// `size` is the side of the whole unit square, so most shapes come out somewhat smaller. `under`
// should match what lies behind the icon, since cut-outs are painted with it.
void draw_icon(VectorCanvas& canvas, Icon icon, float cx, float cy, float size, Rgba color, Rgba under) {
  if (icon == Icon::none) return;
  canvas.save();
  canvas.translate(cx, cy);
  canvas.scale(size);
  IconPen pen{canvas, color};
  draw_icon_shape(pen, icon, under);
  canvas.restore();
}

Tone button_tone(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::primary:
      return {palette::primary, palette::primary_dark, palette::primary_light};
    case ButtonStyle::secondary:
      return {palette::secondary, palette::secondary_dark, palette::secondary_light};
    case ButtonStyle::cream:
      return {palette::panel_fill, rgb(0xE2C9A4), white};
    case ButtonStyle::danger:
      return {palette::energy, darker(palette::energy, 0.35), lighter(palette::energy, 0.4)};
  }
  // Reached only by a value that matches no case above.
  return tone(palette::primary);
}

Rgba icon_color(ButtonStyle style) { return style == ButtonStyle::cream ? palette::brown_text : white; }

namespace {

// The icon or label of a face, with a drop in the button's shade below it.
void face_content(VectorCanvas& canvas, const ButtonFace& face, float cx, float cy, float w, float h) {
  Tone t = button_tone(face.style);
  Rgba ink = icon_color(face.style);
  float icon_size = std::min(w, h) * 0.62f;
  bool both = face.icon != Icon::none && !face.label.empty();
  float cap = h * 0.36f;
  float text_w = face.label.empty() ? 0 : text_width(Face::display, face.label, cap);
  float gap = h * 0.12f;
  // Icon, gap and text are centred as one group. With h 100 and text 150 wide, the total is 49.6 +
  // 12 + 150 = 211.6, which puts the icon's centre at cx - 81 and the text's at cx + 30.8.
  float total = both ? icon_size * 0.8f + gap + text_w : 0;
  float icon_x = both ? cx - total / 2 + icon_size * 0.4f : cx;
  float text_x = both ? cx - total / 2 + icon_size * 0.8f + gap + text_w / 2 : cx;
  // Width left for text after the end margins and the icon. With w 400 and h 100 beside an icon it
  // is 268, so text 335 wide gets an xscale of 0.8; shorter text is not stretched.
  float room = w - h * 0.7f - (both ? icon_size : 0);
  if (face.icon != Icon::none) {
    float s = both ? icon_size * 0.8f : icon_size;
    // The drop goes first, with one colour for both ink and cut-outs, so it is a solid silhouette.
    // The second pass uses the body's base colour for cut-outs, which makes them look open.
    draw_icon(canvas, face.icon, icon_x, cy + h * 0.045f, s, t.shade, t.shade);
    draw_icon(canvas, face.icon, icon_x, cy, s, ink, t.base);
  }
  if (!face.label.empty()) {
    LabelStyle style;
    style.fill = ink;
    style.outline = darker(t.shade, 0.35);
    style.outline_width = face.style == ButtonStyle::cream ? 0 : cap / 7;
    style.shadow_dy = cap / 9;
    style.xscale = text_w > room ? room / text_w : 1;
    label(canvas, face.label, text_x, cy, cap, style);
  }
}

// The body of a button whose shape is `body` offset up by `lip` over its own copy in shade.
void button_body(VectorCanvas& canvas, const Path& shape, const Path& raised, const Path& band, const Tone& t) {
  // Painted back to front: the shade stays visible only where `raised` falls short of `shape`, and
  // that strip is the lip.
  outline(canvas, shape, button_outline);
  canvas.fill(shape, t.shade);
  Bounds b = bounds_of(raised);
  canvas.fill(raised, Paint::linear(0, b.top, 0, b.bottom, {{0, t.light}, {0.45f, t.base}, {1, t.base}}));
  canvas.fill(band, faded(white, 0.28));
}

}  // namespace

void pill_button(VectorCanvas& canvas, float cx, float cy, float w, float h, const ButtonFace& face) {
  Tone t = button_tone(face.style);
  // For h 100 the lip is 10 and the raised face is 90 high with a radius of 45, so its ends stay
  // fully round.
  float lip = h * 0.1f, r = h / 2;
  float x = cx - w / 2, y = cy - h / 2;
  Path shape = rounded_rect(x, y, w, h, r);
  Path raised = rounded_rect(x, y, w, h - lip, r - lip / 2);
  Path band = rounded_rect(x + h * 0.25f, y + h * 0.09f, w - h * 0.5f, h * 0.2f, h * 0.1f);
  button_body(canvas, shape, raised, band, t);
  // Content is centred on the raised face, not the full shape, hence the shift up by half the lip.
  face_content(canvas, face, cx, cy - lip / 2, w, h - lip);
}

void round_button(VectorCanvas& canvas, float cx, float cy, float radius, const ButtonFace& face) {
  Tone t = button_tone(face.style);
  float lip = radius * 0.16f;
  Path shape = circle(cx, cy, radius);
  // The ellipse touches the circle at the top and stops one lip above its bottom: for radius 50 it
  // spans cy - 50 to cy + 42.
  Path raised = ellipse(cx, cy - lip / 2, radius, radius - lip / 2);
  Path band = ellipse(cx - radius * 0.12f, cy - radius * 0.58f, radius * 0.5f, radius * 0.2f);
  button_body(canvas, shape, raised, band, t);
  ButtonFace inner = face;
  face_content(canvas, inner, cx, cy - lip / 2, radius * 1.9f, radius * 1.9f - lip);
}

PictureDecl button_picture(std::string name, std::vector<ButtonFace> faces, ButtonShape shape, float width,
                           float height) {
  // Round buttons ignore the given height, and a pill without a positive height becomes as tall as
  // it is wide.
  if (shape == ButtonShape::round || height <= 0) height = width;
  // Room for the outline, which extends beyond the button's own size, plus 3 to spare.
  float margin = button_outline + 3;
  PictureDecl d;
  d.name = std::move(name);
  // Counted before `faces` is moved into the lambda below. An empty list still gives one frame.
  d.frames = int(std::max<size_t>(1, faces.size()));
  d.width = width + 2 * margin;
  d.height = height + 2 * margin;
  d.origin_x = d.width / 2;
  d.origin_y = d.height / 2;
  // Captures by value because the drawing function outlives this call.
  d.draw = [faces = std::move(faces), shape, width, height, margin](VectorCanvas& canvas, int frame) {
    // Frames past the end wrap around, and the empty check avoids a modulo by zero by drawing a
    // default face.
    ButtonFace face = faces.empty() ? ButtonFace{} : faces[size_t(frame) % faces.size()];
    float cx = margin + width / 2, cy = margin + height / 2;
    if (shape == ButtonShape::round)
      round_button(canvas, cx, cy, width / 2, face);
    else
      pill_button(canvas, cx, cy, width, height, face);
  };
  return d;
}

PictureDecl button_picture(std::string name, ButtonStyle style, Icon icon, float size) {
  return button_picture(std::move(name), {ButtonFace{style, icon, {}}}, ButtonShape::round, size);
}

}  // namespace quillon::kit
