#pragma once
// The art kit: the shapes every picture of the game is made of, so that all
// areas share one look. Flat colour with one soft shade low in the shape and
// one highlight high on its left; dark outlines only on characters and
// buttons; panels with one border and one corner radius.
//
// Everything draws on a VectorCanvas in design units (the canvas carries the
// picture's raster scale). Pictures that press like buttons have their origin
// at their centre, so that a pressed button shrinks around its middle.
#include <string>
#include <string_view>
#include <vector>

#include "art/kit/palette.h"
#include "platform/render/picture.h"
#include "platform/render/text.h"
#include "platform/render/vector.h"

namespace quillon::kit {

inline constexpr float panel_corner = 24;
inline constexpr float panel_border = 6;
inline constexpr float button_outline = 5;
inline constexpr float min_touch = 80;  // the smallest box a press may aim at

struct Tone {
  Rgba base, shade, light;
};
// The base with a shade and a light derived from it.
Tone tone(Rgba base);
inline Tone tone(Rgba base, Rgba shade, Rgba light) { return {base, shade, light}; }

Rgba darker(Rgba c, double amount);   // towards the outline colour
Rgba lighter(Rgba c, double amount);  // towards white

struct Bounds {
  float left = 0, top = 0, right = 0, bottom = 0;
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  float cx() const { return (left + right) / 2; }
  float cy() const { return (top + bottom) / 2; }
};
// The box of a path's points and control points (arcs by their ellipse).
Bounds bounds_of(const Path& path);

Path ellipse(float cx, float cy, float rx, float ry);
Path circle(float cx, float cy, float r);
Path rounded_rect(float x, float y, float w, float h, float r);
// Two circles and the straight sides that join them: a limb, a bone, a pill.
Path capsule(float x1, float y1, float r1, float x2, float y2, float r2);

// The path as straight lines, close enough to the curves (tol, in device
// pixels, at `pixels_per_unit`) that no one can tell: far cheaper to fill
// and stroke than the rasterizer's own fine flattening.
Path flat(const Path& path, double pixels_per_unit, double tol = 0.12);
// Device pixels per design unit under the canvas's current transform.
double pixels_per_unit(const VectorCanvas& canvas);
// Fill and stroke through `flat`.
void fill_flat(VectorCanvas& canvas, const Path& path, const Paint& paint);
void fill_flat(VectorCanvas& canvas, const Path& path, Rgba color);
void stroke_flat(VectorCanvas& canvas, const Path& path, float width, const Paint& paint);
void stroke_flat(VectorCanvas& canvas, const Path& path, float width, Rgba color);

// Base colour down to the shade colour over the lower part of the bounds.
Paint shade_paint(const Tone& tone, const Bounds& bounds);
// A light spot high on the left, transparent elsewhere: clipped to whatever it fills.
Paint highlight_paint(const Tone& tone, const Bounds& bounds);

// Paints `width` around the outside of the shape (draw the shape over it).
void outline(VectorCanvas& canvas, const Path& shape, float width, Rgba color = palette::outline);
// The house style in one call: outline (if any), soft shade, highlight.
void blob(VectorCanvas& canvas, const Path& shape, const Tone& tone, float outline_width = 0, bool highlight = true);
// A soft dark ellipse that fades out at its edge: the shadow under things.
void soft_shadow(VectorCanvas& canvas, float cx, float cy, float rx, float ry, double alpha = 0.28);

// Cream panel: 6 px brown border, inner shadow, 24 px corners. (x, y) is its top-left.
void panel(VectorCanvas& canvas, float x, float y, float w, float h);
// A panel with a title ribbon across its top edge (no ribbon if the title is empty).
void popup_panel(VectorCanvas& canvas, float x, float y, float w, float h, std::string_view title = {},
                 Rgba ribbon_color = palette::primary);
// A banner with folded ends and a display-font title on it, centred at (cx, cy).
void ribbon(VectorCanvas& canvas, float cx, float cy, float w, float h, Rgba color, std::string_view title);

enum class ButtonStyle { primary, secondary, cream, danger };
enum class Icon {
  none,
  play,
  back,
  forward,
  plus,
  gear,
  heart,
  more_games,
  trophy,
  close,
  pause,
  home,
  restart,
  music,
  music_off,
  speaker,
  speaker_off,
  reset,
  info,
  shop,
  medal,
  check,
  video,
  star,
};

struct ButtonFace {
  ButtonStyle style = ButtonStyle::primary;
  Icon icon = Icon::none;
  std::string label;  // display font, white with a dark outline
};

Tone button_tone(ButtonStyle style);
Rgba icon_color(ButtonStyle style);  // white on colour, brown on cream

// An icon drawn inside a square of `size` centred at (cx, cy); `cutout` fills
// its holes (a door, a play sign): give it the colour of what lies behind.
void draw_icon(VectorCanvas& canvas, Icon icon, float cx, float cy, float size, Rgba color = white,
               Rgba cutout = palette::primary);
// A pill with its icon left of its label (or centred when there is only one).
void pill_button(VectorCanvas& canvas, float cx, float cy, float w, float h, const ButtonFace& face);
void round_button(VectorCanvas& canvas, float cx, float cy, float radius, const ButtonFace& face);

enum class ButtonShape { pill, round };
// A button picture, one frame per face, origin at the centre of the button.
// Round buttons take `width` as their diameter; keep both sides >= min_touch.
PictureDecl button_picture(std::string name, std::vector<ButtonFace> faces, ButtonShape shape, float width,
                           float height = 0);
// The common case: one round icon button.
PictureDecl button_picture(std::string name, ButtonStyle style, Icon icon, float size);

// Props and signs, each centred at (cx, cy).
void coin(VectorCanvas& canvas, float cx, float cy, float r);
void gift_box(VectorCanvas& canvas, float cx, float cy, float size, Rgba box = palette::secondary,
              Rgba ribbon = palette::energy);
void lock(VectorCanvas& canvas, float cx, float cy, float size);
void bolt(VectorCanvas& canvas, float cx, float cy, float size, Rgba color = palette::energy);
void infinity_bolt(VectorCanvas& canvas, float cx, float cy, float size);
void star(VectorCanvas& canvas, float cx, float cy, float r, Rgba color = palette::grade_s);
void medal(VectorCanvas& canvas, float cx, float cy, float size, Rgba color = palette::grade_s);
void trophy(VectorCanvas& canvas, float cx, float cy, float size, Rgba color = palette::grade_s);

// Grades 0 to 4 are F, C, B, A, S.
Rgba grade_color(int grade);
Rgba grade_outline(int grade);
char grade_char(int grade);

}  // namespace quillon::kit
