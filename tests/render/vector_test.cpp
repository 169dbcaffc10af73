#include "platform/render/vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillon {
namespace {

constexpr double pi = 3.14159265358979323846;

double total_coverage(const Image& image) {
  double sum = 0;
  for (uint32_t p : image.pixels) sum += alpha_of(p) / 255.0;
  return sum;
}

Image filled(int w, int h, const Path& path, FillRule rule = FillRule::nonzero) {
  Image image = Image::make(w, h);
  VectorCanvas canvas(image);
  canvas.fill(path, white, rule);
  return image;
}

// Exact area of the pixel [px, px+1] x [py, py+1] inside the circle, by
// fine midpoint integration over x.
double exact_pixel_area(double cx, double cy, double r, int px, int py) {
  constexpr int steps = 400;
  double area = 0;
  for (int i = 0; i < steps; ++i) {
    double x = px + (i + 0.5) / steps - cx;
    if (std::fabs(x) >= r) continue;
    double h = std::sqrt(r * r - x * x);
    double lo = std::max(double(py), cy - h), hi = std::min(py + 1.0, cy + h);
    if (hi > lo) area += (hi - lo) / steps;
  }
  return area;
}

TEST(Rasterizer, CircleOfRadius100MatchesExactArea) {
  const double cx = 120.3, cy = 119.7, r = 100;
  Path path;
  path.add_circle(float(cx), float(cy), float(r));
  Image image = filled(240, 240, path);
  double worst = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r;
      double exact = d < -1 ? 1 : d > 1 ? 0 : exact_pixel_area(cx, cy, r, x, y);
      worst = std::max(worst, std::fabs(alpha_of(image.at(x, y)) / 255.0 - exact));
    }
  }
  EXPECT_LE(worst, 6 / 255.0);
  EXPECT_NEAR(total_coverage(image), pi * r * r, 0.2);
}

TEST(Rasterizer, PixelAlignedShapesAreExact) {
  struct Case {
    const char* name;
    float x, y, w, h;
    double area;
    uint8_t corner;  // coverage of the top-left touched pixel
  };
  const Case cases[] = {
      {"whole pixels", 10, 10, 20, 5, 100, 255},
      {"half pixels", 10.5f, 10.5f, 20, 5, 100, 64},
      {"quarter pixel wide", 10, 10, 0.25f, 4, 1, 64},
  };
  for (const Case& c : cases) {
    Path p;
    p.add_rect(c.x, c.y, c.w, c.h);
    Image image = filled(40, 40, p);
    // 8-bit coverage rounds each edge pixel by up to half a level.
    EXPECT_NEAR(total_coverage(image), c.area, 0.2) << c.name;
    EXPECT_EQ(alpha_of(image.at(10, 10)), c.corner) << c.name;
    EXPECT_EQ(alpha_of(image.at(9, 9)), 0) << c.name;
  }
}

TEST(Rasterizer, FillRulesDifferOnOverlaps) {
  Path squares;  // two squares wound the same way, overlapping in 20..40
  squares.add_rect(0, 0, 40, 40).add_rect(20, 20, 40, 40);
  Path pentagram;  // every second point of a pentagon: the centre is wound twice
  for (int i = 0; i < 5; ++i) {
    double a = (90 + 144.0 * i) * pi / 180;
    float x = float(50 + 40 * std::cos(a)), y = float(50 - 40 * std::sin(a));
    if (i == 0)
      pentagram.move_to(x, y);
    else
      pentagram.line_to(x, y);
  }
  pentagram.close();
  struct Case {
    const char* name;
    const Path& path;
    int x, y;                // a pixel covered twice
    int single_x, single_y;  // a pixel covered once
  };
  const Case cases[] = {{"squares", squares, 30, 30, 10, 10}, {"pentagram", pentagram, 50, 50, 50, 15}};
  for (const Case& c : cases) {
    Image nonzero = filled(100, 100, c.path, FillRule::nonzero);
    Image even_odd = filled(100, 100, c.path, FillRule::even_odd);
    EXPECT_EQ(alpha_of(nonzero.at(c.x, c.y)), 255) << c.name;
    EXPECT_EQ(alpha_of(even_odd.at(c.x, c.y)), 0) << c.name;
    EXPECT_EQ(alpha_of(nonzero.at(c.single_x, c.single_y)), 255) << c.name;
    EXPECT_EQ(alpha_of(even_odd.at(c.single_x, c.single_y)), 255) << c.name;
  }
}

TEST(Rasterizer, ShapesHangingOffEveryEdgeKeepTheirVisiblePart) {
  // Each triangle has 800 px^2 of its area inside the 100 x 100 canvas.
  struct Case {
    const char* name;
    std::vector<float> xy;
  };
  const Case cases[] = {
      {"left", {-40, 0, 40, 80, -40, 80}},
      {"right", {140, 0, 60, 80, 140, 80}},
      {"top", {0, -40, 80, 40, 80, -40}},
      {"bottom", {0, 140, 80, 60, 80, 140}},
  };
  for (const Case& c : cases) {
    Path p;
    p.add_polygon(c.xy);
    EXPECT_NEAR(total_coverage(filled(100, 100, p)), 800, 0.5) << c.name;
  }
  Path huge;
  huge.add_rect(-1e6f, -1e6f, 2e6f, 2e6f);
  Image all = filled(37, 23, huge);
  EXPECT_TRUE(std::all_of(all.pixels.begin(), all.pixels.end(), [](uint32_t p) { return alpha_of(p) == 255; }));
}

TEST(Rasterizer, TransformsMoveShapesAndGradients) {
  Image image = Image::make(100, 100);
  VectorCanvas canvas(image);
  canvas.translate(50, 50);
  canvas.rotate(90);  // counter-clockwise on screen: +x points up
  canvas.scale(2);
  Path p;
  p.add_rect(0, -1, 10, 2);  // a bar along +x
  canvas.fill(p, white);
  EXPECT_EQ(alpha_of(image.at(50, 30)), 255);  // 20 px up from the centre
  EXPECT_EQ(alpha_of(image.at(70, 50)), 0);
  canvas.restore();
}

TEST(Stroke, RoundCapsAndJoinsCoverTheWholeWidth) {
  Image line = Image::make(100, 40);
  {
    VectorCanvas canvas(line);
    Path p;
    p.move_to(10, 20).line_to(90, 20);
    canvas.stroke(p, 4, white);
  }
  EXPECT_NEAR(total_coverage(line), 80 * 4 + pi * 4, 0.3);

  Image zigzag = Image::make(120, 60);
  VectorCanvas canvas(zigzag);
  Path z;
  z.move_to(10, 50).line_to(30, 10).line_to(50, 50).line_to(70, 10).quad_to(90, -20, 110, 50);
  canvas.stroke(z, 5, white);
  // Every point of the centre line is fully inside the stroke.
  for (double t = 0; t <= 1; t += 0.01) {
    int x = int(10 + 20 * t), y = int(50 - 40 * t);
    EXPECT_EQ(alpha_of(zigzag.at(x, y)), 255) << x << "," << y;
    x = int(30 + 20 * t);
    y = int(10 + 40 * t);
    EXPECT_EQ(alpha_of(zigzag.at(x, y)), 255) << x << "," << y;
  }

  Image ring = Image::make(100, 100);
  VectorCanvas ring_canvas(ring);
  Path square;
  square.add_rect(20, 20, 60, 60);
  ring_canvas.stroke(square, 6, white);
  EXPECT_EQ(alpha_of(ring.at(50, 50)), 0);
  EXPECT_EQ(alpha_of(ring.at(50, 20)), 255);
  // Outer rounded square minus the inner square.
  EXPECT_NEAR(total_coverage(ring), 66 * 66 - (4 - pi) * 9 - 54 * 54, 1.0);
}

TEST(Paint, GradientsReachTheirStops) {
  Image image = Image::make(100, 100);
  VectorCanvas canvas(image);
  Path p;
  p.add_rect(0, 0, 100, 50);
  canvas.fill(p, Paint::linear(0, 0, 100, 0, {{0, rgb(0xFF0000)}, {1, rgb(0x0000FF)}}));
  Path q;
  q.add_rect(0, 50, 100, 50);
  canvas.fill(q, Paint::radial(50, 75, 20, {{0, rgb(0x00FF00)}, {1, rgb(0x000000, 0)}}));
  Rgba left = image.color_at(0, 10), right = image.color_at(99, 10), mid = image.color_at(50, 10);
  EXPECT_GE(left.r, 250);
  EXPECT_LE(left.b, 5);
  EXPECT_GE(right.b, 250);
  EXPECT_NEAR(mid.r, 127, 3);
  EXPECT_NEAR(mid.b, 127, 3);
  EXPECT_GE(image.color_at(50, 75).g, 250);
  EXPECT_EQ(image.color_at(50, 99).a, 0);    // beyond the radius: the last stop
  EXPECT_EQ(image.color_at(60, 75).g, 255);  // premultiplied fade keeps the hue
  EXPECT_NEAR(image.color_at(60, 75).a, 255 * (1 - 10.5 / 20), 2);
}

// Fills that paint nothing must not leave coverage behind for the next one.
TEST(Canvas, SkippedFillsLeaveNothingBehind) {
  Path big, small;
  big.add_circle(50, 50, 45);
  small.add_rect(60, 60, 20, 20);
  Image fresh = Image::make(100, 100);
  VectorCanvas(fresh).fill(small, white);

  Image image = Image::make(100, 100);
  VectorCanvas canvas(image);
  canvas.set_alpha(0);
  canvas.fill(big, white);
  canvas.stroke(big, 4, white);
  canvas.set_alpha(1);
  canvas.fill(big, transparent);
  canvas.fill(small, white);
  EXPECT_EQ(image.pixels, fresh.pixels);
}

TEST(Canvas, AlphaEraseAndAliasedEdges) {
  Image image = Image::make(20, 20);
  VectorCanvas canvas(image);
  Path all;
  all.add_rect(0, 0, 20, 20);
  canvas.save();
  canvas.set_alpha(0.5);
  canvas.fill(all, white);
  canvas.restore();
  EXPECT_EQ(alpha_of(image.at(3, 3)), 128);
  canvas.set_erase(true);
  Path hole;
  hole.add_rect(5, 5, 5, 5);
  canvas.fill(hole, white);
  canvas.set_erase(false);
  EXPECT_EQ(image.at(7, 7), 0u);
  EXPECT_EQ(alpha_of(image.at(3, 3)), 128);

  Image hard = Image::make(20, 20);
  VectorCanvas hard_canvas(hard);
  hard_canvas.set_antialias(false);
  Path circle;
  circle.add_circle(10.3f, 9.6f, 6.2f);
  hard_canvas.fill(circle, white);
  for (uint32_t p : hard.pixels) EXPECT_TRUE(alpha_of(p) == 0 || alpha_of(p) == 255);
  EXPECT_NEAR(total_coverage(hard), pi * 6.2 * 6.2, 8);
}

// A picture made a band of rows at a time, each band drawing all of it, must
// come out pixel for pixel as drawn at once: shapes crossing the bands' edges,
// hanging off the image, strokes, gradients, both fill rules, alpha, erasing,
// a transform and a clear.
TEST(Canvas, DrawnInBandsOfRowsItIsTheSameAsAtOnce) {
  auto draw = [](VectorCanvas& c) {
    c.clear(Rgba{20, 40, 60, 255});
    c.scale(1.37);
    c.rotate(7);
    Path star;
    star.add_star(40, 45, 38, 15, 7, 3);
    c.fill(star, Paint::linear(0, 0, 80, 90, {{0, Rgba{255, 0, 0, 255}}, {1, Rgba{0, 0, 255, 200}}}),
           FillRule::even_odd);
    Path ring;
    ring.add_circle(30, 60, 25);
    ring.add_circle(30, 60, 12);
    c.set_alpha(0.6);
    c.fill(ring, Paint::radial(30, 60, 25, {{0, white}, {1, Rgba{0, 200, 0, 255}}}));
    c.set_alpha(1);
    Path line;
    line.move_to(-10, 5);
    line.cubic_to(30, -20, 50, 120, 95, 70);
    c.stroke(line, 6.5f, Rgba{250, 220, 30, 255});
    c.set_antialias(false);
    Path sliver;
    sliver.add_rect(5.3f, 33.2f, 70.1f, 0.6f);
    c.fill(sliver, white);
    c.set_antialias(true);
    // Contours of one path far apart, as the letters of two lines of text:
    // a band skips those that miss it, and its pixels must not change.
    Path dots;
    for (int i = 0; i < 6; ++i) dots.add_circle(12.5f + 13.1f * i, 8.3f + 13.7f * i, 4.6f + 0.3f * i);
    dots.move_to(70, 2).quad_to(95, 30, 72, 58).cubic_to(60, 70, 90, 80, 80, 99);
    c.stroke(dots, 3.3f, Rgba{10, 10, 10, 230});
    c.fill(dots, Rgba{200, 120, 240, 255}, FillRule::even_odd);
    c.set_erase(true);
    Path hole;
    hole.add_ellipse(60, 20, 14, 9);
    c.fill(hole, white);
  };
  Image whole = Image::make(97, 101);
  VectorCanvas at_once(whole);
  draw(at_once);
  for (int rows : {1, 7, 33, 200}) {
    Image banded = Image::make(97, 101);
    for (int first = 0; first < banded.height; first += rows) {
      VectorCanvas band(banded);
      band.set_rows(first, first + rows);
      draw(band);
    }
    EXPECT_EQ(banded.pixels, whole.pixels) << rows << " rows a band";
  }

  // A step stops between two shapes once its work is spent, and the next
  // draws it all again, painting from there on: the same pixels again. The
  // first shape a step comes to is painted whatever it costs.
  for (double work : {1.0, 20'000.0, 1e9}) {
    for (int rows : {7, 200}) {
      Image stepped = Image::make(97, 101);
      int steps = 0, bands = 0;
      for (int first = 0; first < stepped.height; first += rows, ++bands) {
        int from = 0;
        do {
          Work step{work};
          VectorCanvas band(stepped);
          band.set_rows(first, first + rows);
          band.set_work(&step, from);
          EXPECT_EQ(band.resumed(), from > 0);
          draw(band);
          EXPECT_TRUE(step.started) << "every step paints";
          from = band.stopped() ? band.stopped_at() : -1;
          ++steps;
        } while (from >= 0 && steps < 1000);
      }
      EXPECT_EQ(stepped.pixels, whole.pixels) << work << " a step, " << rows << " rows a band";
      if (work == 1.0) EXPECT_GE(steps, 3 * bands) << "one shape a step";
      if (work == 1e9) EXPECT_EQ(steps, bands) << "a band a step";
    }
  }
}

}  // namespace
}  // namespace quillon
