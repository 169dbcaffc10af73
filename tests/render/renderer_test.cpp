#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "platform/render/pixel.h"

namespace quillon {
namespace {

// Random premultiplied pixels, some transparent and some opaque.
Image noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  Image image = Image::make(w, h);
  for (uint32_t& p : image.pixels) {
    uint32_t a = rng() % 4 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng() % 256;
    auto ch = [&] { return a == 0 ? 0u : uint32_t(rng() % (a + 1)); };
    uint32_t r = ch(), g = ch(), b = ch();
    p = pack(r, g, b, a);
  }
  return image;
}

Image opaque(int w, int h, Rgba c) { return Image::make(w, h, c); }

TEST(Blend, PremultipliedOverMatchesTheFormula) {
  struct Case {
    uint32_t dst, src, expected;
  };
  const Case cases[] = {
      {pack(10, 20, 30, 255), pack(200, 100, 50, 255), pack(200, 100, 50, 255)},  // opaque source wins
      {pack(10, 20, 30, 255), 0, pack(10, 20, 30, 255)},                          // transparent keeps
      {pack(200, 200, 200, 255), pack(50, 0, 0, 128), pack(150, 100, 100, 255)},  // half over grey
      {0, pack(40, 30, 20, 100), pack(40, 30, 20, 100)},                          // over nothing
      {pack(0, 0, 128, 128), pack(64, 0, 0, 128), pack(64, 0, 64, 192)},          // two halves
  };
  for (const Case& c : cases) EXPECT_EQ(pixel::over(c.dst, c.src), c.expected) << std::hex << c.dst << " " << c.src;

  // Against exact rounding of d * (255 - a) / 255 for every channel value and alpha.
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t d = 0; d < 256; ++d) {
      uint32_t got = pixel::scale255(pack(d, d, d, d), 255 - a);
      uint32_t want = (d * (255 - a) * 2 + 255) / 510;
      ASSERT_EQ(got, pack(want, want, want, want)) << a << " " << d;
    }
  }
}

// The row kernels may use vector instructions; they must give the scalar bits.
TEST(Blend, RowKernelsMatchTheScalarArithmetic) {
  Image src = noise(37, 1, 5), dst = noise(37, 1, 6);
  for (int n : {0, 1, 3, 4, 5, 36, 37}) {
    for (uint32_t m : {0u, 1u, 128u, 255u, 256u}) {
      std::vector<uint32_t> got = dst.pixels, want = dst.pixels;
      pixel::blend_row_scaled(got.data(), src.pixels.data(), n, m);
      for (int i = 0; i < n; ++i)
        want[size_t(i)] = pixel::over(want[size_t(i)], pixel::scale256(src.pixels[size_t(i)], m));
      ASSERT_EQ(got, want) << n << " " << m;
    }
    std::vector<uint32_t> got = dst.pixels, want = dst.pixels;
    pixel::blend_row(got.data(), src.pixels.data(), n);
    for (int i = 0; i < n; ++i) want[size_t(i)] = pixel::over(want[size_t(i)], src.pixels[size_t(i)]);
    ASSERT_EQ(got, want) << n;
    for (uint32_t m : {0u, 0xFFFFFFFFu, premultiply(rgb(0x3B2418, 200)), premultiply(rgb(0xFF8A3D))}) {
      got = want = dst.pixels;
      pixel::blend_row_multiplied(got.data(), src.pixels.data(), n, m);
      for (int i = 0; i < n; ++i)
        if (src.pixels[size_t(i)])
          want[size_t(i)] = pixel::over(want[size_t(i)], pixel::multiply(src.pixels[size_t(i)], m));
      ASSERT_EQ(got, want) << n << " " << std::hex << m;
    }
    got = want = dst.pixels;
    pixel::blend_fill(got.data(), n, src.pixels[3]);
    for (int i = 0; i < n; ++i) want[size_t(i)] = pixel::over(want[size_t(i)], src.pixels[3]);
    ASSERT_EQ(got, want) << n;
    for (uint32_t w : {0u, 1u, 77u, 255u}) {
      std::vector<uint32_t> out(37), expected(37);
      pixel::lerp_row(out.data(), src.pixels.data(), dst.pixels.data(), n, w);
      for (int i = 0; i < n; ++i) expected[size_t(i)] = pixel::lerp(src.pixels[size_t(i)], dst.pixels[size_t(i)], w);
      ASSERT_EQ(out, expected) << n << " " << w;
    }
  }
}

TEST(Blend, FillRectBlendsWithAlphaAndTint) {
  Renderer r(4, 4);
  r.clear(rgb(0xC8C8C8));
  r.fill_rect(0, 0, 4, 4, rgb(0x640000), 0.5);
  EXPECT_EQ(r.framebuffer().at(1, 1), pixel::over(premultiply(rgb(0xC8C8C8)), premultiply(rgb(0x640000, 128))));
}

TEST(Sprite, UnscaledDrawAtWholePixelsCopiesExactly) {
  Image src = noise(13, 9, 1);
  Renderer r(40, 40);
  r.draw_image(src, 7, 5);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(r.framebuffer().at(7 + x, 5 + y), src.at(x, y));
  EXPECT_EQ(r.framebuffer().at(6, 5), 0u);
  EXPECT_EQ(r.framebuffer().at(20, 5), 0u);
}

// Where source texel (i, j) lands when an image is drawn with its origin at
// (10, 20) of a 40 x 40 screen, for each exact transform.
TEST(Sprite, RightAnglesAndMirrorsMoveTexelsExactly) {
  struct Case {
    const char* name;
    double angle, xscale, yscale;
    int (*x)(int i, int j);
    int (*y)(int i, int j);
  };
  const Case cases[] = {
      {"90 ccw", 90, 1, 1, [](int, int j) { return 10 + j; }, [](int i, int) { return 20 - 1 - i; }},
      {"180", 180, 1, 1, [](int i, int) { return 10 - 1 - i; }, [](int, int j) { return 20 - 1 - j; }},
      {"270", 270, 1, 1, [](int, int j) { return 10 - 1 - j; }, [](int i, int) { return 20 + i; }},
      {"mirror x", 0, -1, 1, [](int i, int) { return 10 - 1 - i; }, [](int, int j) { return 20 + j; }},
      {"mirror y", 0, 1, -1, [](int i, int) { return 10 + i; }, [](int, int j) { return 20 - 1 - j; }},
      {"-90 mirrored", -90, -1, 1, [](int, int j) { return 10 - 1 - j; }, [](int i, int) { return 20 - 1 - i; }},
  };
  Image src = noise(7, 5, 2);
  for (const Case& c : cases) {
    Renderer r(40, 40);
    DrawParams p;
    p.angle = c.angle;
    p.xscale = c.xscale;
    p.yscale = c.yscale;
    r.draw_image(src, 10, 20, p);
    int drawn = 0;
    for (uint32_t px : r.framebuffer().pixels) drawn += px != 0;
    int expected_drawn = 0;
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 7; ++i) {
        expected_drawn += src.at(i, j) != 0;
        ASSERT_EQ(r.framebuffer().at(c.x(i, j), c.y(i, j)), src.at(i, j)) << c.name << " " << i << "," << j;
      }
    }
    EXPECT_EQ(drawn, expected_drawn) << c.name;
  }
}

TEST(Sprite, ScaledAndRotatedDrawsKeepTheirOriginAndSize) {
  SpriteBank bank;
  Image block = opaque(20, 10, white);
  SpriteId id = bank.add_image("block", block, 10, 5);  // origin at the centre
  Renderer r(200, 200);
  DrawParams p;
  p.xscale = 3;
  p.yscale = 2;
  r.draw_sprite(bank.get(id), 0, 100, 100, p);
  // 60 x 20 centred on (100, 100).
  EXPECT_EQ(alpha_of(r.framebuffer().at(71, 91)), 255);
  EXPECT_EQ(alpha_of(r.framebuffer().at(128, 108)), 255);
  EXPECT_EQ(alpha_of(r.framebuffer().at(68, 100)), 0);
  EXPECT_EQ(alpha_of(r.framebuffer().at(100, 88)), 0);

  Renderer turned(200, 200);
  p.angle = 45;
  turned.draw_sprite(bank.get(id), 0, 100, 100, p);
  // The long axis now points up-right.
  EXPECT_EQ(alpha_of(turned.framebuffer().at(118, 82)), 255);
  EXPECT_EQ(alpha_of(turned.framebuffer().at(82, 82)), 0);
  double coverage = 0;
  for (uint32_t px : turned.framebuffer().pixels) coverage += alpha_of(px) / 255.0;
  EXPECT_NEAR(coverage, 60 * 20, 60 * 20 * 0.01);
}

// A picture like the game's: noise inside a transparent margin, with a flat
// patch, so that the kernels take their clear, flat and blended paths.
Image figure_like(int w, int h, uint32_t seed) {
  Image image = noise(w, h, seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int dx = x - w / 2, dy = y - h / 2;
      if (dx * dx * h * h + dy * dy * w * w > w * w * h * h / 5) image.at(x, y) = 0;
      if (x > w / 3 && x < w / 2 && y > h / 4 && y < h / 2) image.at(x, y) = pack(40, 90, 200, 255);
    }
  }
  return image;
}

// Each way of sampling a sprite gives the pixels it gave when these hashes were
// recorded, with the widest vectors this machine has and with the narrower ones.
TEST(Sprite, SampledDrawsKeepTheirPixels) {
  struct Case {
    const char* name;
    double xscale, yscale, angle, alpha;
    Rgba tint;
    double x, y;
    uint64_t hash;
  };
  const Case cases[] = {
      {"shrunk past two texels a pixel", 0.4, 0.4, 0, 1, white, 75.3, 55.6, 0x5dcd14e38218b7d1ull},
      {"shrunk", 0.7, 0.7, 0, 1, white, 75.3, 55.6, 0x479117b20064feccull},
      {"unscaled between pixels", 1, 1, 0, 1, white, 75.25, 55.75, 0x7da378fa7eeddf6cull},
      // Made at a raster scale and drawn at its size: a step a few billionths off a whole texel.
      {"nearly unscaled, a drift up", 1 + 1e-8, 1, 0, 1, white, 75.3, 55.6, 0xae537dd6eb0cf495ull},
      {"nearly unscaled, a drift down", 1 - 3e-6, 1, 0, 1, white, 75.25, 55.5, 0xbd7873c20a487202ull},
      {"nearly unscaled, grown a little", 1 + 2e-4, 1 + 2e-4, 0, 1, white, 74.9, 55.2, 0x4f5ca65486f535acull},
      {"nearly unscaled, translucent", 1 - 1e-7, 1 - 1e-7, 0, 0.6, white, 75.7, 55.2, 0x3dbe95ca8792b80bull},
      {"nearly unscaled, tinted", 1 + 1e-7, 1, 0, 1, rgb(0x6B4226), 75.6, 55.0, 0xabca02cdb95a3362ull},
      {"grown", 1.7, 1.7, 0, 1, white, 74.9, 55.2, 0xe186f92ae1312400ull},
      {"grown past the edges", 3.1, 2.3, 0, 1, white, 70.1, 52.4, 0x3039d5647a2463bfull},
      {"mirrored", -1.3, 1.3, 0, 1, white, 75.3, 55.6, 0xb1828ee8cfe4863bull},
      {"translucent", 0.9, 0.9, 0, 0.5, white, 75.3, 55.6, 0xe8e3f29cd824c8efull},
      {"turned", 1, 1, 33, 1, white, 75.3, 55.6, 0x0951843c11bde4a9ull},
      {"turned, shrunk, translucent", 0.6, 0.6, -125, 0.6, white, 75.3, 55.6, 0x1d46f549bfb7f715ull},
      {"turned and grown", 2.2, 2.2, 200, 1, white, 75.3, 55.6, 0x5911feb2934a09fcull},
      {"turned and tinted", 1.3, 1.3, 10, 1, rgb(0xFF8040), 75.3, 55.6, 0xd4b8d3db3e39539cull},
      {"copied at whole pixels", 1, 1, 0, 0.8, white, 40, 30, 0x5b426a137392ec17ull},
      {"grown and tinted", 1.4, 1.4, 0, 1, rgb(0x3060C0), 75.3, 55.6, 0xf98be331caa6b7d1ull},
      {"shrunk, tinted, translucent", 0.8, 0.8, 0, 0.7, rgb(0xC0FF60, 200), 75.3, 55.6, 0x8d9cf1a659f8d0ceull},
      {"tinted, copied at whole pixels", 1, 1, 0, 1, rgb(0x6B4226), 40, 30, 0x47bce862e076aaaaull},
  };
  const Image ground = noise(150, 110, 21), picture = figure_like(61, 47, 22);
  for (bool wide : {true, false}) {
    pixel::allow_wide_vectors(wide);
    for (const Case& c : cases) {
      Renderer r(ground.width, ground.height);
      r.draw_image(ground, 0, 0);
      DrawParams p;
      p.xscale = c.xscale;
      p.yscale = c.yscale;
      p.angle = c.angle;
      p.alpha = c.alpha;
      p.tint = c.tint;
      r.draw_image_part(picture, 0, 0, picture.width, picture.height, 30.5, 23.5, c.x, c.y, p);
      EXPECT_EQ(image_hash(r.framebuffer()), c.hash)
          << c.name << (wide ? "" : ", narrow vectors") << std::hex << " 0x" << image_hash(r.framebuffer());
    }
  }
  pixel::allow_wide_vectors(true);
}

TEST(Sprite, RasterScaleIsUndoneWhenDrawing) {
  SpriteBank bank;
  PictureDecl d;
  d.name = "small";
  d.width = 100;
  d.height = 50;
  d.origin_x = 50;
  d.origin_y = 25;
  d.raster_scale = 0.4f;
  d.draw = [](VectorCanvas& c, int) {
    Path p;
    p.add_rect(0, 0, 100, 50);
    c.fill(p, white);
  };
  SpriteId id = bank.declare(d);
  bank.build();
  const Sprite& s = bank.get(id);
  ASSERT_EQ(s.frames[0].width, 40);
  Renderer r(100, 100);
  DrawParams p;
  p.xscale = p.yscale = 0.4;  // drawn at the size it was made: an exact copy
  r.draw_sprite(s, 0, 50, 50, p);
  EXPECT_EQ(r.framebuffer().at(30, 40), s.frames[0].at(0, 0));
  EXPECT_EQ(r.framebuffer().at(69, 59), s.frames[0].at(39, 19));
  EXPECT_EQ(r.framebuffer().at(70, 50), 0u);
}

TEST(Sprite, PartsCropInDesignUnits) {
  SpriteBank bank;
  Image src = noise(16, 12, 3);
  SpriteId id = bank.add_image("sheet", src, 8, 6);
  Renderer r(40, 40);
  r.draw_sprite_part(bank.get(id), 0, 2, 3, 4, 5, 10, 10);
  int drawn = 0, expected = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      uint32_t got = r.framebuffer().at(x, y);
      drawn += got != 0;
      bool inside = x >= 10 && x < 14 && y >= 10 && y < 15;
      if (inside) {
        expected += src.at(2 + x - 10, 3 + y - 10) != 0;
        ASSERT_EQ(got, src.at(2 + x - 10, 3 + y - 10));
      }
    }
  }
  EXPECT_EQ(drawn, expected);
}

TEST(Sprite, GradientCornersTintTheirCorners) {
  Image src = opaque(64, 64, white);
  Renderer r(64, 64);
  r.draw_image_gradient(src, 0, 0, {}, rgb(0xFF0000), rgb(0x00FF00), rgb(0x0000FF), rgb(0xFFFFFF));
  struct Case {
    int x, y;
    Rgba expected;
  };
  const Case cases[] = {
      {0, 0, rgb(0xFF0000)},  {63, 0, rgb(0x00FF00)}, {63, 63, rgb(0x0000FF)},
      {0, 63, rgb(0xFFFFFF)}, {31, 0, rgb(0x808000)},
  };
  for (const Case& c : cases) {
    Rgba got = r.framebuffer().color_at(c.x, c.y);
    EXPECT_NEAR(got.r, c.expected.r, 6) << c.x << "," << c.y;
    EXPECT_NEAR(got.g, c.expected.g, 6) << c.x << "," << c.y;
    EXPECT_NEAR(got.b, c.expected.b, 6) << c.x << "," << c.y;
    EXPECT_EQ(got.a, 255);
  }
}

// Text's gradients run down only and land on whole pixels: that draw has a
// path of its own, which must give what the sampler gives a hair beside it.
TEST(Sprite, DownwardGradientAtWholePixelsIsTheSamplersResult) {
  Image src = noise(23, 17, 9);
  struct Case {
    double x, y;
    int rows;
    Rgba top, bottom;
    double alpha;
  };
  const Case cases[] = {
      {5, 4, 17, rgb(0xFF8A3D), rgb(0x3B2418), 1},
      {-6, -3, 17, rgb(0xFFFFFF, 200), rgb(0x102030), 0.7},
      {30, 25, 9, rgb(0x00FF00), rgb(0xFF00FF, 90), 1},
      {0, 0, 1, white, black, 0.35},
  };
  for (const Case& c : cases) {
    Renderer whole(40, 36), beside(40, 36);
    whole.clear(rgb(0x405060));
    beside.clear(rgb(0x405060));
    DrawParams p;
    p.alpha = c.alpha;
    Rgba corners[4] = {c.top, c.top, c.bottom, c.bottom};
    whole.draw_image_part(src, 0, 0, src.width, c.rows, 0, 0, c.x, c.y, p, corners);
    beside.draw_image_part(src, 0, 0, src.width, c.rows, 0, 0, c.x + 1e-9, c.y + 1e-9, p, corners);
    EXPECT_EQ(whole.framebuffer().pixels, beside.framebuffer().pixels) << c.x << "," << c.y;
  }
}

TEST(Sprite, TintAndAlphaMultiply) {
  Image src = opaque(4, 4, white);
  Renderer r(4, 4);
  DrawParams p;
  p.tint = rgb(0xFF8000);
  p.alpha = 0.5;
  r.draw_image(src, 0, 0, p);
  EXPECT_EQ(r.framebuffer().at(1, 1), premultiply(rgb(0xFF8000, 128)));
}

TEST(Clipping, SpritesHangingOffEveryEdgeAtAnyScale) {
  Image src = noise(40, 30, 4);
  const double xs[] = {-1e9, -45, -20, -0.5, 0, 33.3, 79, 80, 1e9};
  const double scales[] = {1, -1, 0.37, 3.3, -2.5, 1e4, -1e5, 1e-4, 0};
  const double angles[] = {0, 33, 90, -170};
  for (double x : xs) {
    for (double y : xs) {
      for (double s : scales) {
        for (double a : angles) {
          Renderer r(80, 60);
          DrawParams p;
          p.xscale = s;
          p.yscale = std::fabs(s);
          p.angle = a;
          r.draw_image(src, x, y, p);
          r.draw_image_part(src, -5, -5, 100, 100, 20, 15, x, y, p);
        }
      }
    }
  }
  // A sprite half off the top-left corner keeps exactly its visible quarter.
  Renderer r(80, 60);
  r.draw_image(opaque(40, 30, white), -20, -15);
  int covered = 0;
  for (uint32_t px : r.framebuffer().pixels) covered += px != 0;
  EXPECT_EQ(covered, 20 * 15);
  // Scaled up enormously an opaque sprite covers every pixel.
  DrawParams huge;
  huge.xscale = huge.yscale = 1e5;
  huge.angle = 10;
  Renderer all(80, 60);
  all.draw_image(opaque(4, 4, white), -100000, -100000, huge);
  EXPECT_TRUE(std::all_of(all.framebuffer().pixels.begin(), all.framebuffer().pixels.end(),
                          [](uint32_t px) { return px == 0xFFFFFFFFu; }));
}

TEST(Shapes, AntialiasLevelSnapsEdges) {
  Renderer r(40, 40);
  r.fill_rect(10.3, 10.3, 20.6, 20.6, white);
  EXPECT_EQ(alpha_of(r.framebuffer().at(15, 15)), 255);
  EXPECT_NEAR(alpha_of(r.framebuffer().at(10, 15)), 0.7 * 255, 1);  // the share of the pixel covered
  EXPECT_NEAR(alpha_of(r.framebuffer().at(20, 15)), 0.6 * 255, 1);
  r.set_antialias(1);
  r.clear(transparent);
  r.fill_rect(10.3, 10.3, 20.6, 20.6, white);
  r.fill_ellipse(25, 25, 38, 33, white);
  r.draw_line(0, 39, 39, 30, 2.5, white);
  for (uint32_t px : r.framebuffer().pixels) ASSERT_TRUE(px == 0 || px == 0xFFFFFFFFu);
  EXPECT_EQ(alpha_of(r.framebuffer().at(10, 15)), 255);
  EXPECT_EQ(alpha_of(r.framebuffer().at(20, 15)), 255);
}

TEST(Shapes, SoftEllipseFeathersAroundItsEdge) {
  Renderer r(200, 100);
  r.fill_ellipse(20, 20, 180, 80, black, 1, 10);
  EXPECT_EQ(alpha_of(r.framebuffer().at(100, 50)), 255);
  EXPECT_EQ(alpha_of(r.framebuffer().at(100, 12)), 0);
  EXPECT_NEAR(alpha_of(r.framebuffer().at(100, 19)), 128, 40);  // on the edge: about half
  EXPECT_NEAR(alpha_of(r.framebuffer().at(19, 50)), 128, 40);
  EXPECT_GT(alpha_of(r.framebuffer().at(100, 17)), 0);
  EXPECT_LT(alpha_of(r.framebuffer().at(100, 22)), 255);
}

// The feathered edge, pixel by pixel: a smooth step across the softness, centred on the edge by
// the ellipse's first-order distance estimate. Only the band around the edge may be worked out
// so: every ellipse must come out as this gives it.
TEST(Shapes, SoftEllipsesAreTheirDistanceEstimateEverywhere) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, alpha, softness;
  };
  const Case cases[] = {
      {"a shadow", 246, 27, 394, 55, 0.22, 12},
      {"between pixels", 53.2, 19.4, 170.8, 43.7, 0.22, 10},
      {"round", 30.5, 5.5, 90.5, 65.5, 1, 4},
      {"smaller than its softness", 60, 30, 66, 36, 1, 10},
      {"tall and thin", 100, 2, 108, 78, 0.7, 3},
      {"off the left and top", -40, -30, 50, 40, 1, 6},
      {"off the right and bottom", 150, 50, 260, 110, 0.5, 8},
  };
  const Image ground = noise(200, 80, 31);
  for (const Case& c : cases) {
    Renderer r(ground.width, ground.height);
    r.draw_image(ground, 0, 0);
    Rgba colour = rgb(0x3B2418);
    r.fill_ellipse(c.x1, c.y1, c.x2, c.y2, colour, c.alpha, c.softness);
    Image want = ground;
    uint32_t src = premultiply(faded(colour, c.alpha));
    double cx = (c.x1 + c.x2) / 2, cy = (c.y1 + c.y2) / 2, rx = (c.x2 - c.x1) / 2, ry = (c.y2 - c.y1) / 2;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x) {
        double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        double q = std::sqrt(dx * dx + dy * dy);
        double g = q > 0 ? std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry)) / q : 1 / std::min(rx, ry);
        double t = std::clamp(0.5 - (q - 1) / g / c.softness, 0.0, 1.0);
        uint32_t cov = uint32_t(t * t * (3 - 2 * t) * 255 + 0.5);
        if (cov) pixel::blend(want.at(x, y), cov == 255 ? src : pixel::scale255(src, cov));
      }
    EXPECT_EQ(r.framebuffer().pixels, want.pixels) << c.name;
  }
}

Sprite sprite_of(Image image) {
  Sprite s;
  s.width = float(image.width);
  s.height = float(image.height);
  s.frames.push_back(std::move(image));
  return s;
}

// A renderer that keeps its frames' calls must give, frame after frame, the
// pixels of one that draws every call, however the frames change: whether it
// redraws only where they changed (the screen read as it is between frames)
// or starts from the copy of their common beginning (the screen written
// through between frames).
TEST(FrameCopy, GivesThePixelsOfDrawingEveryCall) {
  Sprite background = sprite_of(opaque(64, 48, rgb(0x336699)));
  Sprite see_through = sprite_of(Image::make(64, 48, rgb(0x336699, 128)));
  Sprite a = sprite_of(noise(20, 14, 3)), b = sprite_of(noise(20, 14, 4));
  struct Frame {
    const Sprite* under;  // the first call, the whole screen
    double a_x;           // sprites over it, then shapes and text-like kept images
    const Sprite* moving;
    double moving_x;
    bool surface;       // a surface drawn in the middle of the frame
    bool read_between;  // the pixels read in the middle
    bool copied;        // written through: whether the frame starts from the kept pixels
  };
  // A copy is made in the frame after two that began alike, and used from the next.
  const Frame frames[] = {
      {&background, 10, &b, 0, false, false, false},   {&background, 10, &b, 3, false, false, false},
      {&background, 10, &b, 6, false, false, false},   {&background, 10, &b, 9, false, false, true},
      {&background, 11, &b, 9, false, false, false},   {&background, 11, &a, 9, false, false, false},
      {&background, 11, &b, 12, false, false, false},  {&background, 11, &b, 12, true, false, true},
      {&background, 11, &b, 15, false, true, true},    {&see_through, 11, &b, 15, false, false, false},
      {&see_through, 11, &b, 18, false, false, false}, {&see_through, 11, &b, 21, false, false, false},
      {&background, 11, &b, 21, false, false, false},  {&background, 11, &b, 24, false, false, false},
      {&background, 11, &b, 27, false, false, false},  {&background, 11, &b, 30, false, false, true},
      {&background, 11, &b, 33, false, false, true},   {&background, 11, &b, 33, false, false, true},
      {&background, 11, &b, 40, false, false, true},   {&background, 11, &b, 44, false, false, true},
  };
  for (bool written_through : {false, true}) {
    Renderer kept(64, 48), plain(64, 48);
    SurfaceId kept_surface = kept.surface_create(8, 8), plain_surface = plain.surface_create(8, 8);
    SurfaceId kept_list = kept.surface_create(40, 20), plain_list = plain.surface_create(40, 20);
    plain.set_keeping(false);
    Image glyph = noise(6, 7, 8);
    int index = 0, skipping = 0;
    for (const Frame& f : frames) {
      for (Renderer* r : {&kept, &plain}) {
        r->begin_frame();
        r->draw_sprite(*f.under, 0, 0, 0);
        for (int i = 0; i < 3; ++i) r->draw_sprite(a, 0, f.a_x + i * 7, 4 + i * 9);
        DrawParams turned;
        turned.angle = 27;
        turned.xscale = 1.3;
        turned.yscale = 0.7;
        turned.alpha = 0.8;
        r->draw_sprite(b, 0, 8.3, 21.6, turned);
        r->fill_rect(2.4, 30.7, 60.2, 44.5, rgb(0x000000), 0.3);
        DrawParams tint;
        tint.tint = rgb(0xFF8A3D);
        r->draw_kept_image_part(glyph, 0, 0, glyph.width, glyph.height, 0, 0, 40, 33, tint);
        Rgba down[4] = {rgb(0xFFFFFF), rgb(0xFFFFFF), rgb(0x3B2418, 180), rgb(0x3B2418, 180)};
        r->draw_kept_image_part(glyph, 0, 0, glyph.width, glyph.height, 0, 0, 22, 36, {}, down);
        r->draw_sprite(a, 0, -40, 0);  // off the screen: changes nothing
        if (f.read_between) {
          EXPECT_NE(r->framebuffer().at(0, 0), 0u);
        }
        r->draw_sprite(*f.moving, 0, f.moving_x, 20);
        if (f.surface) {
          SurfaceId id = r == &kept ? kept_surface : plain_surface;
          r->surface_set_target(id);
          r->clear(rgb(0xAA0000, 200));
          r->surface_reset_target();
          r->draw_surface(id, 50, 2);
        }
        // A list: rows drawn into a surface the same each frame, a sparkle moving over them,
        // the surface shown and then cleared for the next frame.
        SurfaceId list = r == &kept ? kept_list : plain_list;
        r->surface_set_target(list);
        for (int row = 0; row < 3; ++row) r->draw_sprite(a, 0, 2 + row * 9, row * 4);
        DrawParams small;
        small.xscale = small.yscale = 0.4;
        small.angle = f.moving_x * 5;
        r->draw_sprite(b, 0, f.moving_x / 2, 6, small);
        r->surface_reset_target();
        r->draw_surface(list, 10, 24);
        r->surface_clear(list, transparent);
        r->fill_ellipse(30, 10, 50, 26, rgb(0x00FF00), 0.5, 2);
        r->fill_ellipse(50, 14, 62, 24, rgb(0xFFFF00), 0.6);  // a hard edge: the rasterizer's
        r->end_frame();
      }
      const Image& got = written_through ? kept.framebuffer() : std::as_const(kept).framebuffer();
      ASSERT_EQ(got.pixels, std::as_const(plain).framebuffer().pixels) << "frame " << index << " " << written_through;
      if (written_through) {
        EXPECT_EQ(kept.calls_copied() > 0, f.copied) << "frame " << index;
      }
      skipping += kept.calls_copied() > 0;
      ++index;
    }
    if (!written_through) {
      EXPECT_GE(skipping, 10) << "frames that drew only what changed";
    }
  }
}

// A list scrolled in a surface under an opaque panel, as the achievements are: while its rows
// only move by whole pixels they are shown from one picture of them all, and the panel hides
// what moves under it. Frame after frame, the pixels must be those of drawing every call.
TEST(FrameCopy, AScrolledListGivesThePixelsOfDrawingEveryCall) {
  Sprite background = sprite_of(opaque(64, 80, rgb(0x336699)));
  // The panel's left columns are see-through: what lies under them still shows.
  Image card = opaque(44, 56, rgb(0xF4E8D0));
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < 3; ++x) card.at(x, y) = premultiply(rgb(0xF4E8D0, 90));
  Sprite panel = sprite_of(card);
  Sprite row = sprite_of(noise(30, 9, 5)), other_row = sprite_of(noise(30, 9, 6));
  Sprite bubble = sprite_of(noise(12, 12, 10)), star = sprite_of(noise(6, 6, 9));
  Image glyph = noise(5, 7, 7);
  struct Frame {
    double scroll;     // the rows' offset
    bool changed_row;  // the third row shows another picture
    double bubble_y;   // something moving under the panel, sticking out of it
  };
  const Frame frames[] = {
      {0, false, 30},      {0, false, 31},      {-3, false, 32},    {-6, false, 33},    {-9, false, 34},
      {-9, false, 35},     {-30, false, 36},    {-40, false, 37},   {-40.5, false, 38}, {-40.75, false, 39},
      {-41.75, false, 40}, {-42.75, false, 41}, {-43.75, true, 42}, {-44.75, true, 43}, {-45.75, false, 44},
      {-20.75, false, 45}, {-7.75, false, 46},  {0.25, false, 47},  {4.25, false, 48},  {4.25, false, 48},
      {8.25, false, 47},   {4.1, false, 46},    {1.1, false, 45},   {0, false, 44},     {-1, false, 43},
  };
  for (bool written_through : {false, true}) {
    Renderer kept(64, 80), plain(64, 80);
    SurfaceId kept_list = kept.surface_create(40, 30), plain_list = plain.surface_create(40, 30);
    plain.set_keeping(false);
    int index = 0;
    for (const Frame& f : frames) {
      for (Renderer* r : {&kept, &plain}) {
        SurfaceId list = r == &kept ? kept_list : plain_list;
        r->begin_frame();
        r->draw_sprite(background, 0, 0, 0);
        r->draw_sprite(bubble, 0, 44, f.bubble_y);
        r->fill_rect(0, 0, 64, 80, rgb(0x000000), 0.4);
        r->draw_sprite(panel, 0, 10, 12);
        // Eight rows, most of them beyond the surface's 30 pixels: a picture, text-like
        // glyphs scaled and tinted, one at a fraction of a pixel, a downward gradient.
        r->surface_set_target(list);
        for (int i = 0; i < 8; ++i) {
          double y = 2 + i * 11 + f.scroll;
          r->draw_sprite(i == 2 && f.changed_row ? other_row : row, 0, 4, y);
          DrawParams text;
          text.xscale = text.yscale = 0.8;
          text.tint = rgb(0x5A3A22);
          for (int g = 0; g < 3; ++g)
            r->draw_kept_image_part(glyph, 0, 0, glyph.width, glyph.height, 0, 0, 8 + g * 5, y + 1.3, text);
          r->draw_kept_image_part(glyph, 0, 0, glyph.width, glyph.height, 0, 0, 26.5, y + 0.25, {});
          Rgba down[4] = {rgb(0xFFFFFF), rgb(0xFFFFFF), rgb(0x3B2418, 180), rgb(0x3B2418, 180)};
          r->draw_kept_image_part(glyph, 0, 0, glyph.width, glyph.height, 0, 0, 32, std::floor(y), {}, down);
        }
        DrawParams turned;
        turned.angle = f.scroll * 7;
        turned.xscale = turned.yscale = 0.9;
        r->draw_sprite(star, 0, 12, 14 + f.scroll / 3, turned);
        r->surface_reset_target();
        r->draw_surface(list, 12, 20);
        r->surface_clear(list, transparent);
        r->end_frame();
      }
      const Image& got = written_through ? kept.framebuffer() : std::as_const(kept).framebuffer();
      ASSERT_EQ(got.pixels, std::as_const(plain).framebuffer().pixels) << "frame " << index << " " << written_through;
      ++index;
    }
  }
}

// Calls that come and go in the middle of a frame (a bubble, a surface let go, a row of text
// one glyph longer) leave the calls around them paired: the frame redraws only where they
// were, and gives the pixels of drawing every call.
TEST(FrameCopy, CallsComingAndGoingInTheMiddleRedrawOnlyWhereTheyWere) {
  Sprite background = sprite_of(opaque(64, 48, rgb(0x336699)));
  Sprite a = sprite_of(noise(12, 10, 3)), bubble = sprite_of(noise(9, 9, 4));
  Image glyph = noise(5, 7, 8);
  struct Frame {
    int bubbles;            // in the middle, one after another
    int glyphs;             // a line of text before them
    bool veil;              // a see-through fill over everything, at the end
    bool redrawn_in_parts;  // or from the copy of their beginning
  };
  const Frame frames[] = {
      {0, 3, false, false}, {0, 3, false, true}, {1, 3, false, true}, {3, 3, false, true},
      {2, 4, false, true},  {0, 2, false, true}, {5, 2, false, true}, {0, 2, false, true},
      {0, 2, true, true},   {1, 2, true, true},  {1, 2, false, true}, {1, 2, false, true},
  };

  Renderer kept(64, 48), plain(64, 48);
  plain.set_keeping(false);
  int index = 0;
  for (const Frame& f : frames) {
    for (Renderer* r : {&kept, &plain}) {
      r->begin_frame();
      r->draw_sprite(background, 0, 0, 0);
      for (int g = 0; g < f.glyphs; ++g) r->draw_kept_image_part(glyph, 0, 0, 5, 7, 0, 0, 2 + g * 6, 2, {});
      for (int i = 0; i < 4; ++i) r->draw_sprite(a, 0, 4 + i * 14, 12);
      for (int b = 0; b < f.bubbles; ++b) r->draw_sprite(bubble, 0, 3 + b * 11, 26);
      for (int i = 0; i < 4; ++i) r->draw_sprite(a, 0, 4 + i * 14, 36);
      if (f.veil) r->fill_rect(0, 0, 64, 48, rgb(0x000000), 0.3);
      r->end_frame();
    }
    ASSERT_EQ(std::as_const(kept).framebuffer().pixels, std::as_const(plain).framebuffer().pixels) << "frame " << index;
    EXPECT_EQ(kept.calls_copied() > 0, f.redrawn_in_parts) << "frame " << index;
    ++index;
  }
}

// An object still creeping towards its place by less than a millionth of a pixel a frame (half
// the way left each frame) is copied at the same whole pixel: the frame is the one before,
// and a picture drawn sampled (a downward gradient, half a pixel off) still comes out as drawn
// each time.
TEST(FrameCopy, APictureCreepingByLessThanAMillionthIsTheSameCall) {
  Sprite background = sprite_of(opaque(40, 30, rgb(0x336699)));
  Sprite a = sprite_of(noise(12, 10, 3));
  Image glyph = noise(5, 7, 8);
  Rgba down[4] = {rgb(0xFFFFFF), rgb(0xFFFFFF), rgb(0x3B2418, 180), rgb(0x3B2418, 180)};
  Renderer kept(40, 30), plain(40, 30);
  plain.set_keeping(false);
  double left = 1e-7;
  for (int frame = 0; frame < 8; ++frame, left /= 2) {
    for (Renderer* r : {&kept, &plain}) {
      r->begin_frame();
      r->draw_sprite(background, 0, 0, 0);
      r->draw_sprite(a, 0, 6 + left, 4 - left);
      r->draw_kept_image_part(glyph, 0, 0, 5, 7, 0, 0, 20 + left, 9, {});
      r->end_frame();
    }
    ASSERT_EQ(std::as_const(kept).framebuffer().pixels, std::as_const(plain).framebuffer().pixels) << "frame " << frame;
    if (frame > 0) {
      EXPECT_EQ(kept.calls_copied(), 3u) << "frame " << frame;
    }
  }
  for (int frame = 0; frame < 4; ++frame, left /= 2) {
    for (Renderer* r : {&kept, &plain}) {
      r->begin_frame();
      r->draw_sprite(background, 0, 0, 0);
      r->draw_kept_image_part(glyph, 0, 0, 5, 7, 0, 0, 20 + left, 9 + left, {}, down);
      r->draw_kept_image_part(glyph, 0, 0, 5, 7, 0.5, 0, 10 + left, 20, {});
      r->end_frame();
    }
    ASSERT_EQ(std::as_const(kept).framebuffer().pixels, std::as_const(plain).framebuffer().pixels)
        << "sampled, frame " << frame;
  }
}

// A screen frozen behind a panel: the snapshot of the last frame, drawn whole as the next
// frame's first call, is what the screen holds already, unless the screen was written to since.
TEST(Snapshot, DrawnAsTheNextFrameItNeedsNoDrawing) {
  Sprite background = sprite_of(opaque(40, 30, rgb(0x336699)));
  Sprite a = sprite_of(noise(12, 10, 3));
  for (bool written_since : {false, true}) {
    Renderer kept(40, 30), plain(40, 30);
    plain.set_keeping(false);
    SpriteBank kept_bank, plain_bank;
    SpriteId kept_shot = no_sprite, plain_shot = no_sprite;
    for (int frame = 0; frame < 4; ++frame) {
      if (frame == 2) {
        kept_shot = kept.snapshot(kept_bank, "shot");
        plain_shot = plain.snapshot(plain_bank, "shot");
        if (written_since) {
          kept.framebuffer().at(5, 5) = 0xFF0000FFu;
          plain.framebuffer().at(5, 5) = 0xFF0000FFu;
        }
      }
      for (Renderer* r : {&kept, &plain}) {
        r->begin_frame();
        if (frame < 2) {
          r->draw_sprite(background, 0, 0, 0);
          r->draw_sprite(a, 0, 3 + frame * 5, 4);
        } else {
          r->draw_sprite(r == &kept ? kept_bank.get(kept_shot) : plain_bank.get(plain_shot), 0, 0, 0);
        }
        r->fill_rect(0, 0, 40, 30, rgb(0x000000), 0.27);
        r->draw_sprite(a, 0, 20, 8 + frame);
        r->end_frame();
      }
      ASSERT_EQ(std::as_const(kept).framebuffer().pixels, std::as_const(plain).framebuffer().pixels)
          << "frame " << frame << (written_since ? ", the screen written since the snapshot" : "");
      if (frame == 2) {
        EXPECT_EQ(kept.calls_copied(), written_since ? 0u : 1u);
      }
    }
  }
}

TEST(Surfaces, TargetsDrawAndSurvivalIsChecked) {
  Renderer r(20, 20);
  SurfaceId s = r.surface_create(8, 8);
  ASSERT_TRUE(r.surface_exists(s));
  ASSERT_TRUE(r.surface_set_target(s));
  r.clear(rgb(0x00FF00));
  r.fill_rect(0, 0, 2, 2, rgb(0xFF0000));
  r.surface_reset_target();
  EXPECT_EQ(r.framebuffer().at(0, 0), 0u);
  r.draw_surface(s, 5, 5);
  EXPECT_EQ(r.framebuffer().at(5, 5), premultiply(rgb(0xFF0000)));
  EXPECT_EQ(r.framebuffer().at(8, 8), premultiply(rgb(0x00FF00)));

  r.lose_surfaces();
  EXPECT_FALSE(r.surface_exists(s));
  EXPECT_EQ(r.surface_image(s), nullptr);
  EXPECT_FALSE(r.surface_set_target(s));
  r.draw_surface(s, 0, 0);  // ignored
  r.surface_clear(s, white);
  r.fill_rect(0, 0, 1, 1, white);  // goes to the screen again
  EXPECT_EQ(r.framebuffer().at(0, 0), 0xFFFFFFFFu);
  SurfaceId again = r.surface_create(4, 4);
  EXPECT_NE(again, s);
  EXPECT_TRUE(r.surface_exists(again));
  r.surface_free(again);
  EXPECT_FALSE(r.surface_exists(again));
}

// Opening and closing a panel with a surface again and again takes no new ids,
// but an id lost with the context, or freed while a target, is never handed out again.
// A popup's strip: a surface shown and cleared every frame, drawn into only from the frame its
// popup has grown. Until then it shows nothing; from then on it shows what was drawn into it.
TEST(Surfaces, OneNeverDrawnIntoShowsNothingUntilItIs) {
  Sprite background = sprite_of(opaque(40, 30, rgb(0x336699)));
  Sprite card = sprite_of(noise(14, 12, 5));
  Renderer kept(40, 30), plain(40, 30);
  plain.set_keeping(false);
  SurfaceId kept_strip = kept.surface_create(20, 16), plain_strip = plain.surface_create(20, 16);
  for (int frame = 0; frame < 6; ++frame) {
    for (Renderer* r : {&kept, &plain}) {
      SurfaceId strip = r == &kept ? kept_strip : plain_strip;
      if (frame >= 3) {
        r->surface_set_target(strip);
        r->draw_sprite(card, 0, 2 + frame, 1);
        r->surface_reset_target();
      }
      r->begin_frame();
      r->draw_sprite(background, 0, 0, 0);
      r->fill_rect(0, 0, 40, 30, rgb(0x000000), 0.05 * frame);
      r->draw_surface(strip, 10, 8);
      r->surface_clear(strip, transparent);
      r->end_frame();
    }
    ASSERT_EQ(std::as_const(kept).framebuffer().pixels, std::as_const(plain).framebuffer().pixels) << "frame " << frame;
    // Elsewhere the screen is the background under the veil, as in its corner.
    const Image& shown = std::as_const(kept).framebuffer();
    bool card_shows = false;
    for (int y = 9; y < 21; ++y)
      for (int x = 12 + frame; x < 26 + frame; ++x) card_shows |= shown.at(x, y) != shown.at(0, 0);
    EXPECT_EQ(card_shows, frame >= 3) << "frame " << frame;
  }
}

TEST(Surfaces, FreedIdsAreReusedLostOnesNever) {
  Renderer r(8, 8);
  SurfaceId kept = r.surface_create(2, 2), panel = r.surface_create(4, 4);
  for (int i = 0; i < 300; ++i) {
    r.surface_free(panel);
    panel = r.surface_create(4, 4);
  }
  EXPECT_EQ(r.surface_limit(), 2);
  EXPECT_TRUE(r.surface_exists(kept));
  r.surface_set_target(panel);
  r.surface_free(panel);
  SurfaceId next = r.surface_create(3, 3);
  EXPECT_NE(next, panel) << "freed while the target";
  r.surface_reset_target();
  r.lose_surfaces();
  SurfaceId after = r.surface_create(2, 2);
  EXPECT_NE(after, kept);
  EXPECT_NE(after, next);
  EXPECT_FALSE(r.surface_exists(kept)) << "lost stays lost for whoever holds it";
}

TEST(Surfaces, LostWhileTargetedFallsBackToTheScreen) {
  Renderer r(10, 10);
  SurfaceId s = r.surface_create(10, 10);
  r.surface_set_target(s);
  r.lose_surfaces();
  r.fill_rect(0, 0, 10, 10, white);
  EXPECT_EQ(r.framebuffer().at(3, 3), 0xFFFFFFFFu);
}

TEST(Snapshot, CopiesTheScreenAsASprite) {
  Renderer r(30, 20);
  r.clear(rgb(0x123456));
  r.fill_rect(3, 4, 9, 9, rgb(0xABCDEF));
  SpriteBank bank;
  SpriteId id = r.snapshot(bank, "shot");
  const Sprite& s = bank.get(id);
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_EQ(s.frames[0].pixels, r.framebuffer().pixels);
  EXPECT_EQ(s.origin_x, 0);
  EXPECT_EQ(s.width, 30);
  EXPECT_EQ(bank.find("shot"), id);
}

}  // namespace
}  // namespace quillon
