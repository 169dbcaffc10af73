// The big pictures. One gym, drawn by one routine: the hub shows its corner
// with the window, the poster and the weight rack; the mini-game rooms show
// the same wall and floor with more open floor for their own props.
#include "art/shared/scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/characters/rig.h"
#include "art/kit/glyphs.h"
#include "art/kit/kit.h"
#include "platform/render/trig.h"

namespace quillon {
namespace {

using namespace kit;

// Draws the splash, the hub and play backgrounds, the poster and the logo, and declares them to
// the sprite bank. The three backgrounds share gym(), which paints from back to front: wall,
// window, floor, then the rack if the layout asks for it. A GymLayout carries what differs between
// them. declare_scenes() wraps the drawing functions as callbacks in picture declarations, with
// their size and group. Full-screen art is laid out in 640 by 960 units, and many helpers use
// fixed positions that count on that size.
constexpr float room_w = 640, room_h = 960;

// The layouts in splash() and declare_scenes() are brace lists filled by position, so reordering
// these fields means changing those lists too.
struct GymLayout {
  float floor_y;  // where the wall meets the floor
  bool rack;
  // Left edge of the glass, not of the frame, which reaches 14 further out. gym() makes the glass
  // 230 wide, so 205 centres it: 205 + 115 = 320, half the room.
  float window_x;
};

void wall(VectorCanvas& c, const GymLayout& g) {
  // The wall runs 2 px below the floor line, and floor() then paints over that strip, so no gap
  // can show where they meet.
  c.fill(rounded_rect(0, 0, room_w, g.floor_y + 2, 0),
         Paint::linear(0, 0, 0, g.floor_y, {{0, palette::sky_top}, {1, palette::sky_bottom}}));
  // A soft band of wainscot low on the wall with a rail on top.
  float rail = g.floor_y - 118;
  c.fill(rounded_rect(0, rail, room_w, g.floor_y - rail + 2, 0), faded(white, 0.18));
  c.fill(rounded_rect(0, rail - 6, room_w, 12, 6), faded(white, 0.55));
  c.fill(rounded_rect(0, rail + 4, room_w, 4, 2), faded(palette::outline, 0.08));
  // Four panels, at x = 40, 190, 340 and 490. The last one ends at 600, which leaves the same 40
  // px margin on the right as on the left.
  for (float x = 40; x < room_w; x += 150)
    c.fill(rounded_rect(x, rail + 22, 110, g.floor_y - rail - 40, 12), faded(white, 0.12));
}

void window(VectorCanvas& c, float x, float y, float w, float h) {
  // Light falls from the window onto the floor.
  Path beam;
  beam.add_polygon({x + 10, y + h, x + w - 10, y + h, x + w + 80, 900, x - 60, 900});
  c.fill(beam, Paint::linear(0, y + h, 0, 900, {{0, faded(white, 0.3)}, {1, faded(white, 0)}}));
  c.fill(rounded_rect(x - 6, y + 10, w + 12, h + 4, 26), faded(palette::outline, 0.12));
  // The frame is a larger plate behind the glass: the glass painted on top leaves a 14 px border
  // of it showing.
  c.fill(rounded_rect(x - 14, y - 14, w + 28, h + 28, 30), rgb(0xFFFDF8));
  c.fill(rounded_rect(x, y, w, h, 18), Paint::linear(0, y, 0, y + h, {{0, rgb(0xBDEBFF)}, {1, rgb(0xE9F8FF)}}));
  // Two clouds and a glare across the glass.
  for (auto [cx, cy, s] : {std::array<float, 3>{x + w * 0.3f, y + h * 0.3f, 1.0f},
                           std::array<float, 3>{x + w * 0.72f, y + h * 0.62f, 0.75f}}) {
    Path cloud;
    // The scale s multiplies the offsets as well as the radii, so the smaller cloud keeps the
    // shape of the larger one.
    cloud.add_ellipse(cx, cy, 34 * s, 16 * s);
    cloud.add_ellipse(cx - 20 * s, cy + 4 * s, 20 * s, 12 * s);
    cloud.add_ellipse(cx + 22 * s, cy + 3 * s, 22 * s, 13 * s);
    cloud.add_ellipse(cx + 2 * s, cy - 10 * s, 20 * s, 14 * s);
    c.fill(cloud, white);
  }
  Path glare;
  // A slanted band, a fifth of the glass wide, that leans from upper right to lower left. It goes
  // over the clouds but under the bars, which must stay solid.
  glare.add_polygon({x + w * 0.55f, y, x + w * 0.75f, y, x + w * 0.3f, y + h, x + w * 0.1f, y + h});
  c.fill(glare, faded(white, 0.35));
  c.fill(rounded_rect(x + w / 2 - 5, y, 10, h, 4), rgb(0xFFFDF8));
  c.fill(rounded_rect(x, y + h / 2 - 5, w, 10, 4), rgb(0xFFFDF8));
  c.fill(rounded_rect(x - 24, y + h + 8, w + 48, 16, 8), rgb(0xF4E6D6));
}

void floor(VectorCanvas& c, const GymLayout& g) {
  float top = g.floor_y;
  c.fill(rounded_rect(0, top, room_w, room_h - top, 0), Paint::linear(0, top, 0, room_h,
                                                                      {{0, kit::darker(palette::floor, 0.06)},
                                                                       {0.3f, palette::floor},
                                                                       {1, kit::lighter(palette::floor, 0.08)}}));
  // Planks run towards the wall, meeting at a point far above the room.
  float vx = room_w / 2, vy = top - 900;
  // The seams spread well past both sides of the room, because they draw together towards the wall
  // and a narrower fan would leave the upper corners bare.
  for (int i = -7; i <= 7; ++i) {
    float bottom_x = vx + i * 104.0f;
    // Share of the way from the meeting point to the bottom edge at which a seam crosses the wall
    // line. With the floor at 700, vy is -200 and t = 900 / 1160, about 0.78, so seams 104 apart
    // at the bottom are about 81 apart at the wall.
    float t = (top - vy) / (room_h - vy);
    Path seam;
    seam.move_to(vx + (bottom_x - vx) * t, top);
    seam.line_to(bottom_x, room_h);
    c.stroke(seam, 3, palette::floor_plank);
  }
  for (int row = 0; row < 4; ++row) {
    // The squared term widens the gaps towards the viewer: the rows lie 40, 102, 208 and 358 below
    // the wall line. On a low floor the last row can fall below the picture, as at 700 + 358 =
    // 1058.
    float y = top + 40 + row * row * 22.0f + row * 40;
    for (int k = 0; k < 3; ++k) {
      // The remainder scatters the joints without random numbers, so the floor comes out the same
      // on each drawing. Row 0 gives 60, 290 and 520; row 1 gives 217, 447 and 117.
      float x = 60 + ((row * 157 + k * 230) % 560);
      c.stroke(capsule(x, y, 1, x + 34, y, 1), 3, faded(palette::floor_plank, 0.8));
    }
  }
  // Skirting board and the soft shadow the wall casts on the floor.
  c.fill(rounded_rect(0, top - 14, room_w, 18, 0), rgb(0xFFF3E4));
  c.fill(rounded_rect(0, top + 2, room_w, 4, 0), faded(palette::outline, 0.15));
  // The strip's 60 px height matches the gradient's length, so the shadow has faded to nothing at
  // its lower edge.
  c.fill(rounded_rect(0, top + 4, room_w, 60, 0),
         Paint::linear(0, top + 4, 0, top + 64, {{0, faded(palette::outline, 0.14)}, {1, faded(palette::outline, 0)}}));
}

// Rim, ring and hub are all shares of r, so one routine serves plates of different sizes. The
// shifted disc in the shade colour goes first and shows as the plate's thickness.
void weight_plate(VectorCanvas& c, float cx, float cy, float r, Rgba color) {
  Tone t = tone(color);
  c.fill(circle(cx + r * 0.1f, cy + r * 0.06f, r), t.shade);
  blob(c, circle(cx, cy, r), t);
  c.stroke(circle(cx, cy, r * 0.66f), r * 0.09f, faded(t.shade, 0.8));
  c.fill(circle(cx, cy, r * 0.18f), palette::steel);
}

// (cx, cy) is the middle of the bar, and s scales lengths and thicknesses alike. The bells are
// painted after the bar to cover its ends.
void dumbbell(VectorCanvas& c, float cx, float cy, float s, Rgba color) {
  c.fill(capsule(cx - 40 * s, cy, 6 * s, cx + 40 * s, cy, 6 * s), palette::steel);
  for (float side : {-1.0f, 1.0f}) {
    Path bell = rounded_rect(cx + side * 34 * s - 11 * s, cy - 22 * s, 22 * s, 44 * s, 8 * s);
    blob(c, bell, tone(color));
  }
}

// A low rack with dumbbells, at the room's right edge.
void rack(VectorCanvas& c, float x, float floor_y) {
  soft_shadow(c, x + 120, floor_y + 96, 170, 20, 0.3);
  Tone iron = tone(palette::iron, kit::darker(palette::iron, 0.3), palette::iron_light);
  // Legs and shelves are placed from x and floor_y. gym() passes x = 470, so the second leg starts
  // at 696 and the rack runs out of the 640-wide picture on purpose of its place at the edge.
  for (float leg : {x + 6, x + 226}) blob(c, rounded_rect(leg, floor_y - 60, 18, 156, 7), iron, 0, false);
  for (float shelf : {floor_y - 8, floor_y + 52}) blob(c, rounded_rect(x - 6, shelf, 262, 16, 8), iron, 0, false);
  const Rgba colors[] = {palette::energy, palette::grade_b, palette::secondary, palette::grade_a};
  for (int i = 0; i < 3; ++i) dumbbell(c, x + 44 + i * 76, floor_y - 34, 0.85f, colors[i]);
  // Counting down from 3 gives the lower row colours 3, 2 and 1 against 0, 1 and 2 above, so no
  // dumbbell has the same colour as the one over it. More than four per row would run off the
  // table.
  for (int i = 0; i < 3; ++i) dumbbell(c, x + 44 + i * 76, floor_y + 26, 1.0f, colors[3 - i]);
  weight_plate(c, x - 40, floor_y + 50, 44, palette::iron);
  weight_plate(c, x - 20, floor_y + 64, 32, palette::energy);
}

void gym(VectorCanvas& c, const GymLayout& g) {
  wall(c, g);
  window(c, g.window_x, 96, 230, 250);
  floor(c, g);
  // The rack goes last and stands 10 px in front of the wall line, so the floor doesn't cover its
  // legs.
  if (g.rack) rack(c, 470, g.floor_y + 10);
}

}  // namespace

void draw_poster(VectorCanvas& c, float x, float y, float w, float h) {
  c.fill(rounded_rect(x + 6, y + 10, w, h, 14), faded(palette::outline, 0.15));
  c.fill(rounded_rect(x, y, w, h, 14), white);
  c.fill(rounded_rect(x + 10, y + 10, w - 20, h - 20, 8),
         Paint::linear(0, y, 0, y + h, {{0, palette::primary_light}, {1, palette::primary}}));
  // A burst of rays behind a heart that lifts a dumbbell: keep going.
  float cx = x + w / 2, cy = y + h * 0.42f;
  // Each ray runs from the middle to the edge of the coloured card, never past it.
  float left = x + 10, right = x + w - 10, top = y + 10, bottom = y + h - 10;
  // Finds where a ray at this angle leaves the card. It takes the distance to the side edge and to
  // the top or bottom edge, and the nearer one wins. The sine is negated because y grows
  // downwards. A direction almost parallel to an edge gets 1e9 for it, which avoids dividing by
  // zero and lets the other edge win. On the hub's poster, 0 degrees gives 70 against 1e9 and ends
  // at x = 154.
  auto edge = [&](double degrees) {
    double dx = cos_deg(degrees), dy = -sin_deg(degrees);
    double tx = dx > 1e-9 ? (right - cx) / dx : dx < -1e-9 ? (left - cx) / dx : 1e9;
    double ty = dy > 1e-9 ? (bottom - cy) / dy : dy < -1e-9 ? (top - cy) / dy : 1e9;
    double t = std::min(tx, ty);
    return std::array<float, 2>{float(cx + t * dx), float(cy + t * dy)};
  };
  for (int i = 0; i < 12; ++i) {
    // Rays are 14 degrees wide and start 30 degrees apart. Both end points lie on the card's
    // rectangle, so the triangle between them stays inside it, even where it cuts across a corner.
    auto p0 = edge(i * 30.0), p1 = edge(i * 30.0 + 14);
    Path ray;
    ray.add_polygon({cx, cy, p0[0], p0[1], p1[0], p1[1]});
    c.fill(ray, faded(white, 0.16));
  }
  c.fill(rounded_rect(x + 10, y + h - 60, w - 20, 50, 8), faded(palette::primary_dark, 0.35));
  // The heart and dumbbell scale with the width alone and are drawn at full size for a poster 140
  // wide. A much flatter box would crowd them against the strip below.
  float s = w / 140;
  c.fill(capsule(cx - 46 * s, cy - 34 * s, 5 * s, cx + 46 * s, cy - 34 * s, 5 * s), palette::steel);
  for (float side : {-1.0f, 1.0f})
    blob(c, rounded_rect(cx + side * 42 * s - 9 * s, cy - 52 * s, 18 * s, 36 * s, 6 * s), tone(palette::iron));
  Path heart;
  // Starts at the lower tip, climbs the left lobe to the notch and comes back down the right. The
  // right half mirrors the left about cx, so change the control points in pairs.
  heart.move_to(cx, cy + 40 * s);
  heart.cubic_to(cx - 22 * s, cy + 24 * s, cx - 48 * s, cy + 6 * s, cx - 46 * s, cy - 12 * s);
  heart.cubic_to(cx - 44 * s, cy - 34 * s, cx - 12 * s, cy - 38 * s, cx, cy - 14 * s);
  heart.cubic_to(cx + 12 * s, cy - 38 * s, cx + 44 * s, cy - 34 * s, cx + 46 * s, cy - 12 * s);
  heart.cubic_to(cx + 48 * s, cy + 6 * s, cx + 22 * s, cy + 24 * s, cx, cy + 40 * s);
  heart.close();
  blob(c, heart, tone(palette::energy));
  // The stars sit at 30, 50 and 70 percent of the width, on the middle line of the dark strip: it
  // starts 60 above the bottom and is 50 high, so its middle is 35 above.
  for (int i = 0; i < 3; ++i) star(c, x + w * (0.3f + 0.2f * i), y + h - 35, 11 * s, palette::coin);
  // Two pins hold it to the wall.
  for (float px : {x + 18, x + w - 18}) {
    c.fill(circle(px, y + 16, 7), palette::energy);
    c.fill(circle(px - 2, y + 14, 2.5f), faded(white, 0.8));
  }
}

namespace {

// Outline and shadow are shares of the letter height, so the name looks the same in the logo at 96
// and on the splash at 130.
void title(VectorCanvas& c, float cx, float cy, float cap) {
  LabelStyle style;
  style.fill = palette::primary_light;
  style.fill_bottom = palette::primary;
  style.outline_width = cap * 0.12f;
  style.shadow_dy = cap * 0.08f;
  style.gloss = true;
  label(c, "Quillon", cx, cy, cap, style);
}

void logo(VectorCanvas& c, int) {
  // A dumbbell behind the name, sparkles round it.
  c.fill(capsule(40, 100, 10, 420, 100, 10), palette::steel);
  for (float side : {-1.0f, 1.0f}) {
    blob(c, rounded_rect(230 + side * 196 - 18, 56, 36, 88, 16), tone(palette::grade_b));
    blob(c, rounded_rect(230 + side * 170 - 12, 68, 24, 64, 11), tone(palette::energy));
  }
  title(c, 230, 92, 96);
  star(c, 70, 36, 16, palette::coin);
  star(c, 404, 160, 12, palette::coin);
  star(c, 420, 30, 9, white);
}

void splash(VectorCanvas& c, int) {
  GymLayout g{640, false, 360};
  gym(c, g);
  // A sunburst behind the title.
  float cx = 320, cy = 250;
  // Sixteen wedges of 11 degrees, one every 22.5, so the gaps are about as wide as the rays.
  for (int i = 0; i < 16; ++i) {
    double a0 = i * 22.5, a1 = a0 + 11;
    Path ray;
    ray.add_polygon({cx, cy, float(cx + 700 * cos_deg(a0)), float(cy - 700 * sin_deg(a0)),
                     float(cx + 700 * cos_deg(a1)), float(cy - 700 * sin_deg(a1))});
    c.fill(ray, faded(white, 0.12));
  }
  soft_shadow(c, 320, 858, 290, 34, 0.3);
  c.save();
  c.translate(0, 0);
  struct Figure {
    int character;
    float x, scale;
    Pose pose;
  };
  // Painted in list order, so the larger middle figure comes last and stands in front of the two
  // beside it.
  const Figure figures[] = {{1, 160, 0.5f, poses::cheer()},
                            {2, 480, 0.5f, poses::dumbbell_lift(Side::right)},
                            {0, 320, 0.56f, poses::idle(0.2)}};
  for (const Figure& f : figures) {
    c.save();
    // Moving before scaling keeps each figure's origin at y = 860 whatever its scale, so they
    // share one ground line with the shadow.
    c.translate(f.x, 860);
    c.scale(f.scale);
    CharacterExtras extras;
    if (f.character == 2) extras.held = Held::dumbbells;
    draw_character(c, f.character, 2.5, f.pose, f.character == 0 ? Expression::neutral : Expression::happy, extras);
    c.restore();
  }
  c.restore();
  title(c, 320, 210, 130);
  star(c, 100, 120, 22, palette::coin);
  star(c, 548, 300, 18, palette::coin);
  star(c, 560, 110, 12, white);
  star(c, 86, 318, 10, white);
}

PictureDecl full_screen(std::string name, const char* group, std::function<void(VectorCanvas&, int)> draw) {
  PictureDecl d{std::move(name), 1, room_w, room_h};
  d.draw = std::move(draw);
  d.group = group;
  return d;
}

}  // namespace

void declare_scenes(SpriteBank& bank) {
  // The loader shows the splash picture too: it stays while the game runs.
  bank.declare(full_screen("splash", picture_groups::splash, splash));
  // The hub hangs the poster as an object of its own, so its wall stays bare
  // here; the mini-game rooms stand in the same gym.
  PictureDecl hub = full_screen("hub_background", picture_groups::hub, [](VectorCanvas& c, int) {
    gym(c, {700, true, 370});
  });
  // The play group uses the hub's background too, so it is listed there as well as in its own
  // group.
  hub.shared_with = {picture_groups::play};
  bank.declare(std::move(hub));
  bank.declare(full_screen("play_background", picture_groups::play, [](VectorCanvas& c, int) {
    gym(c, {560, false, 205});
  }));
  PictureDecl poster{"poster", 1, 176, 228};
  poster.origin_x = 88;
  poster.origin_y = 114;
  // The poster is smaller than its picture to leave room for its shadow, which reaches 6 right and
  // 10 down: to 170 of 176 and 222 of 228.
  poster.draw = [](VectorCanvas& c, int) { draw_poster(c, 4, 2, 160, 210); };
  poster.group = picture_groups::hub;
  bank.declare(poster);
  PictureDecl logo_picture{"logo", 1, 460, 190};
  logo_picture.origin_x = 230;
  logo_picture.origin_y = 95;
  logo_picture.draw = logo;
  logo_picture.group = picture_groups::hub;
  bank.declare(logo_picture);
}

}  // namespace quillon
