// The kit's shapes: paths that cover what they promise, buttons that fit
// their pictures, text that has a shape.
#include "art/kit/kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "art/kit/glyphs.h"
#include "platform/render/image.h"

namespace quillon {
namespace {

constexpr double pi = 3.14159265358979323846;

double coverage(const Image& image) {
  double sum = 0;
  for (uint32_t p : image.pixels) sum += alpha_of(p) / 255.0;
  return sum;
}

double filled_area(const Path& path, double scale = 1, bool flat = false) {
  Image image = Image::make(400, 400);
  VectorCanvas canvas(image);
  canvas.scale(scale);
  if (flat)
    kit::fill_flat(canvas, path, white);
  else
    canvas.fill(path, white);
  return coverage(image) / (scale * scale);
}

TEST(Kit, CapsuleCoversTwoCirclesAndTheirTangents) {
  struct Case {
    float x1, y1, r1, x2, y2, r2;
    double area;
  };
  // Equal ends: a rectangle and two half discs. One end inside the other: the bigger disc.
  const Case cases[] = {
      {100, 100, 30, 100, 250, 30, pi * 900 + 150 * 60},
      {100, 200, 40, 300, 200, 40, pi * 1600 + 200 * 80},
      {200, 200, 60, 210, 200, 20, pi * 3600},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(filled_area(kit::capsule(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2)), c.area, c.area * 0.003);
  // Unequal ends: between the two discs' hull bounds, and the same shape whichever end comes first.
  double tapered = filled_area(kit::capsule(100, 100, 50, 100, 300, 20));
  EXPECT_GT(tapered, pi * 2500 + 200 * 40);
  EXPECT_LT(tapered, pi * 2500 + 200 * 100);
  EXPECT_NEAR(filled_area(kit::capsule(100, 300, 20, 100, 100, 50)), tapered, 1);
}

TEST(Kit, FlatPathsFillLikeTheirCurves) {
  Path shapes[] = {kit::circle(200, 200, 150), kit::ellipse(200, 200, 40, 90), kit::rounded_rect(20, 30, 300, 200, 60),
                   kit::capsule(60, 60, 30, 300, 320, 50)};
  for (const Path& p : shapes)
    for (double scale : {0.35, 1.0}) {
      double exact = filled_area(p, scale), flat = filled_area(p, scale, true);
      EXPECT_NEAR(flat, exact, exact * 0.004 + 2) << scale;
    }
}

TEST(Kit, BoundsOfAPath) {
  kit::Bounds b = kit::bounds_of(kit::capsule(10, 20, 5, 110, 20, 5));
  EXPECT_FLOAT_EQ(b.left, 5);
  EXPECT_FLOAT_EQ(b.right, 115);
  EXPECT_FLOAT_EQ(b.top, 15);
  EXPECT_FLOAT_EQ(b.bottom, 25);
  kit::Bounds none = kit::bounds_of(Path());
  EXPECT_EQ(none.width(), 0);
}

TEST(Kit, ButtonPictureHoldsTheWholeButton) {
  struct Case {
    kit::ButtonShape shape;
    float w, h;
  };
  for (Case c : {Case{kit::ButtonShape::round, 96, 0}, Case{kit::ButtonShape::pill, 260, 96},
                 Case{kit::ButtonShape::pill, 120, 80}}) {
    PictureDecl d = kit::button_picture("b", {{kit::ButtonStyle::primary, kit::Icon::play, "GO"}}, c.shape, c.w, c.h);
    Sprite s = rasterize_picture(d);
    float h = c.h > 0 ? c.h : c.w;
    // The body fills its size (the outline sits outside it) and the origin is its middle.
    EXPECT_NEAR(s.box_right - s.box_left, c.w + 2 * kit::button_outline, 2);
    EXPECT_NEAR(s.box_bottom - s.box_top, h + 2 * kit::button_outline, 2);
    EXPECT_NEAR(s.box_left + s.box_right, 0, 1);
    EXPECT_NEAR(s.box_top + s.box_bottom, 0, 1);
  }
}

TEST(Kit, EveryIconDrawsSomethingInsideItsSquare) {
  for (int i = int(kit::Icon::play); i <= int(kit::Icon::star); ++i) {
    Image image = Image::make(120, 120);
    VectorCanvas canvas(image);
    kit::draw_icon(canvas, kit::Icon(i), 60, 60, 80);
    double ink = coverage(image);
    EXPECT_GT(ink, 80 * 80 * 0.06) << "icon " << i;
    for (int k = 0; k < 120; ++k) {
      EXPECT_EQ(alpha_of(image.at(k, 5)), 0) << "icon " << i;
      EXPECT_EQ(alpha_of(image.at(5, k)), 0) << "icon " << i;
      EXPECT_EQ(alpha_of(image.at(k, 114)), 0) << "icon " << i;
      EXPECT_EQ(alpha_of(image.at(114, k)), 0) << "icon " << i;
    }
  }
}

TEST(Kit, TextHasItsCapHeightAndWidth) {
  kit::Bounds h = kit::bounds_of(kit::text_path(Face::display, "H", 50, 100, 100));
  EXPECT_NEAR(h.bottom - h.top, 50, 1.5);
  EXPECT_NEAR((h.top + h.bottom) / 2, 100, 1);  // y is the middle of the capitals
  EXPECT_NEAR(h.cx(), 100, 2);
  float wide = kit::text_width(Face::display, "1,234,567", 30);
  EXPECT_GT(wide, kit::text_width(Face::display, "1,234", 30));
  kit::Bounds left = kit::bounds_of(kit::text_path(Face::plain, "Quillon", 20, 10, 50, kit::Align::left));
  EXPECT_NEAR(left.left, 10, 3);
  EXPECT_TRUE(kit::text_path(Face::display, "", 20, 0, 0).empty());
  // Bytes that are not UTF-8 still give a shape, never a crash.
  EXPECT_FALSE(kit::text_path(Face::display, std::string("\xff\xc3"), 20, 0, 0).empty());
}

TEST(Kit, GradesAndTheirColours) {
  const char letters[] = "FCBAS";
  for (int g = 0; g < 5; ++g) EXPECT_EQ(kit::grade_char(g), letters[g]);
  EXPECT_EQ(kit::grade_color(4), palette::grade_s);
  EXPECT_EQ(kit::grade_outline(4), palette::grade_s_outline);
  EXPECT_EQ(kit::grade_char(-1), 'F');
  EXPECT_EQ(kit::grade_char(9), 'S');
}

}  // namespace
}  // namespace quillon
