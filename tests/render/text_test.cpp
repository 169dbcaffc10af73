#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <utility>

namespace quillon {
namespace {

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when nothing drawn
  double centre_x() const { return (x0 + x1 + 1) / 2.0; }
  double centre_y() const { return (y0 + y1 + 1) / 2.0; }
};

// Pixels at least half covered, so soft edges do not widen the box.
Box ink(const Image& image) {
  Box b;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (alpha_of(image.at(x, y)) < 128) continue;
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

class TextTest : public ::testing::Test {
 protected:
  static Text& text() {
    static Text t;
    return t;
  }
};

TEST_F(TextTest, WidthGrowsWithTheStringAndKerningTightensPairs) {
  for (Face face : {Face::display, Face::plain}) {
    FontId f = text().add_font(face, 28);
    EXPECT_EQ(text().add_font(face, 28), f);
    double w1 = text().text_width(f, "1"), w3 = text().text_width(f, "111"), w5 = text().text_width(f, "11111");
    EXPECT_GT(w1, 5);
    EXPECT_NEAR(w3, 3 * w1, 1e-9);  // no kerning between the same digits
    EXPECT_GT(w5, w3);
    EXPECT_LT(text().text_width(f, "AV"), text().text_width(f, "A") + text().text_width(f, "V") - 0.5);
    EXPECT_LT(text().text_width(f, "To"), text().text_width(f, "T") + text().text_width(f, "o") - 0.5);
    EXPECT_EQ(text().text_width(f, "AB\nABCD"), text().text_width(f, "ABCD"));
    EXPECT_EQ(text().text_width(f, ""), 0);
  }
  FontId normal = text().add_font(Face::display, 28), big = text().add_font(Face::display, 56);
  EXPECT_NEAR(text().text_width(big, "Score"), 2 * text().text_width(normal, "Score"), 1e-9);
  EXPECT_NEAR(text().line_height(big), 2 * text().line_height(normal), 1e-9);
}

TEST_F(TextTest, CapitalsAreAsTallAsTheSizeAsked) {
  struct Case {
    Face face;
    double cap;
  };
  for (Case c : {Case{Face::display, 28}, Case{Face::display, 72}, Case{Face::plain, 20}}) {
    Renderer r(400, 200);
    FontId f = text().add_font(c.face, c.cap);
    text().draw_text(r, f, 10, 10, "HEH", {});
    Box b = ink(r.framebuffer());
    EXPECT_NEAR(b.y1 - b.y0 + 1, c.cap, 1.0) << c.cap;
  }
}

TEST_F(TextTest, AlignmentPlacesTheText) {
  FontId f = text().add_font(Face::display, 44);
  const char* s = "HOLA HH";
  double w = text().text_width(f, s);
  struct Case {
    TextStyle::Align h;
    TextStyle::VAlign v;
    double ink_x;  // where the ink's centre should be, horizontally
  };
  const Case cases[] = {
      {TextStyle::Align::left, TextStyle::VAlign::middle, 320 + w / 2},
      {TextStyle::Align::center, TextStyle::VAlign::middle, 320},
      {TextStyle::Align::right, TextStyle::VAlign::middle, 320 - w / 2},
  };
  for (const Case& c : cases) {
    Renderer r(640, 300);
    TextStyle st;
    st.halign = c.h;
    st.valign = c.v;
    text().draw_text(r, f, 320, 150, s, st);
    Box b = ink(r.framebuffer());
    // Side bearings make the ink a little narrower than the advance.
    EXPECT_NEAR(b.centre_x(), c.ink_x, 3) << int(c.h);
    EXPECT_NEAR(b.centre_y(), 150, 1) << int(c.h);  // capitals centred on the anchor
    EXPECT_GT(b.x1 - b.x0, w - 10);
  }
  // Top and bottom put the capitals' middle half a line below and above the anchor.
  double lh = text().line_height(f);
  for (auto [v, sign] : {std::pair{TextStyle::VAlign::top, 1}, std::pair{TextStyle::VAlign::bottom, -1}}) {
    Renderer r(640, 300);
    TextStyle st;
    st.valign = v;
    text().draw_text(r, f, 100, 150, "HH", st);
    EXPECT_NEAR(ink(r.framebuffer()).centre_y(), 150 + sign * lh / 2, 1);
  }
}

TEST_F(TextTest, ScaleShadowAndGradient) {
  FontId f = text().add_font(Face::display, 40);
  Renderer plain(640, 200), wide(640, 200);
  text().draw_text(plain, f, 20, 100, "WIDE", {TextStyle::Align::left, TextStyle::VAlign::middle});
  TextStyle st{TextStyle::Align::left, TextStyle::VAlign::middle};
  st.xscale = 2;
  text().draw_text(wide, f, 20, 100, "WIDE", st);
  Box a = ink(plain.framebuffer()), b = ink(wide.framebuffer());
  EXPECT_NEAR(b.x1 - b.x0, 2 * (a.x1 - a.x0), 3);
  EXPECT_NEAR(b.y1 - b.y0, a.y1 - a.y0, 1);

  Renderer shadowed(640, 200);
  TextStyle sh;
  sh.color = transparent;
  sh.shadow = black;
  sh.shadow_dx = 5;
  sh.shadow_dy = 7;
  sh.shadow_alpha = 1;
  text().draw_text(shadowed, f, 20, 50, "WIDE", sh);
  text().draw_text(plain, f, 20, 50, "WIDE", {});
  Box s = ink(shadowed.framebuffer());
  Renderer base(640, 200);
  text().draw_text(base, f, 20, 50, "WIDE", {});
  Box o = ink(base.framebuffer());
  EXPECT_EQ(s.x0 - o.x0, 5);
  EXPECT_EQ(s.y0 - o.y0, 7);

  Renderer grad(640, 200);
  TextStyle g;
  g.color = rgb(0xFF0000);
  g.bottom_color = rgb(0x0000FF);
  text().draw_text(grad, f, 20, 50, "HH", g);
  Box h = ink(grad.framebuffer());
  Rgba top = grad.framebuffer().color_at(h.x0 + 2, h.y0 + 1), bottom = grad.framebuffer().color_at(h.x0 + 2, h.y1 - 1);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 50);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 50);
}

TEST_F(TextTest, ShadedTitleHasOutlineBaseAndHighlight) {
  FontId f = text().add_font(Face::display, 72);
  Renderer r(640, 200);
  ShadedStyle st;
  st.base = rgb(0xFF8A3D);
  text().draw_text_shaded(r, f, 320, 100, "I", st);
  Box b = ink(r.framebuffer());
  EXPECT_NEAR(b.centre_x(), 320, 3);
  int mid = int(b.centre_x());
  // Down the middle of the stem: outline, gloss, base, outline, shadow.
  Rgba outline = r.framebuffer().color_at(mid, b.y0 + 2);
  Rgba gloss = r.framebuffer().color_at(mid, 100 - 30);
  Rgba body = r.framebuffer().color_at(mid, 100 + 20);
  EXPECT_LT(outline.r, 100);
  EXPECT_GT(gloss.g, body.g + 20);  // lighter above the middle
  EXPECT_NEAR(body.r, 0xFF, 60);
  // The outline (72 / 8 px) reaches below the baseline, the shadow
  // (72 / 10 px lower, at 35 %) below that.
  EXPECT_NEAR(b.y1 + 1, 136 + 9, 1.5);
  EXPECT_NEAR(r.framebuffer().color_at(mid, 136 + 9 + 3).a, 0.35 * 255, 20);
}

// Glyphs made ahead by the workshop, on a thread of their own while other text
// is drawn, draw exactly as those made at the first use of the size.
TEST_F(TextTest, TextMadeAheadDrawsAsTextMadeOnTheSpot) {
  auto draw = [](Text& t) {
    Renderer r(640, 240);
    ShadedStyle shaded;
    t.draw_text_shaded(r, t.add_font(Face::display, 64), 320, 80, "172 lbs", shaded);
    TextStyle plain;
    plain.shadow = black;
    t.draw_text(r, t.add_font(Face::display, 22), 40, 180, "Tap to choose: 1,204", plain);
    return r.framebuffer();
  };
  Text on_the_spot;
  Image wanted = draw(on_the_spot);

  Text ahead;
  std::thread worker([&ahead] {
    for (auto job : {ahead.making(Face::display, 64, "0123456789 lbs"), ahead.making(Face::display, 22)}) {
      int steps = 1;
      while (!job()) ++steps;
      EXPECT_GT(steps, 90);  // a glyph a step, not the whole size at once
    }
  });
  Renderer other(200, 100);
  for (int i = 0; i < 20; ++i) ahead.draw_text(other, ahead.add_font(Face::plain, 12 + i), 10, 50, "Coins");
  worker.join();
  EXPECT_TRUE(draw(ahead).pixels == wanted.pixels);
}

}  // namespace
}  // namespace quillon
