/*
 * Paints one fixed scene through the sprite bank, renderer, surface and text code and compares the
 * hash of its pixels with a recorded value. The scene function builds all its state afresh and
 * takes no input, so two calls must agree with each other as well as with the record. Changing a
 * coordinate, a colour or the order of overlapping draws can change the hash.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace quillon {
namespace {

// A frame that exercises every drawing path. Its hash is recorded: a
// different value on any build or target means pixels are not portable.
Image composed_frame() {
  SpriteBank bank;
  PictureDecl coin;
  coin.name = "coin";
  coin.frames = 2;
  coin.width = 120;
  coin.height = 120;
  coin.origin_x = 60;
  coin.origin_y = 60;
  coin.raster_scale = 0.7f;
  coin.draw = [](VectorCanvas& c, int frame) {
    Path rim;
    rim.add_circle(60, 60, 56);
    c.fill(rim, rgb(0xE0A521));
    Path face;
    // The second frame's face is flatter, 46 - 8 = 38 high in radius against 46, so the two frames
    // differ in pixels.
    face.add_ellipse(60, 60, 46, 46 - 8.0f * frame);
    c.fill(face, Paint::radial(45, 40, 60, {{0, rgb(0xFFF3B0)}, {1, rgb(0xFFD34E)}}));
    Path star;
    star.add_star(60, 60, 30, 13, 5, 10);
    c.save();
    c.rotate(7);
    c.fill(star, rgb(0xFFF3B0, 200), FillRule::even_odd);
    c.restore();
    c.stroke(rim, 5, rgb(0x3B2418));
  };
  bank.declare(coin);
  PictureDecl panel;
  panel.name = "panel";
  panel.width = 300;
  panel.height = 200;
  panel.draw = [](VectorCanvas& c, int) {
    Path p;
    p.add_rounded_rect(3, 3, 294, 194, 24);
    c.fill(p, Paint::linear(0, 0, 0, 200, {{0, rgb(0xFFF6E6)}, {1, rgb(0xF1DFC2)}}));
    c.stroke(p, 6, rgb(0x5B3A29));
    Path wave;
    wave.move_to(20, 150).cubic_to(80, 90, 160, 210, 280, 120);
    c.stroke(wave, 3, Paint::linear(20, 0, 280, 0, {{0, rgb(0xFF8A3D)}, {1, rgb(0x4FC3A1)}}));
  };
  bank.declare(panel);
  bank.build();

  Renderer r(640, 960);
  r.clear(rgb(0x7FD3F7));
  r.fill_rect(0, 700, 640, 960, rgb(0xE9C39B));
  r.fill_ellipse(150, 640, 490, 700, black, 0.25, 24);
  const Sprite& c = bank.get(bank.find("coin"));
  const Sprite& p = bank.get(bank.find("panel"));
  r.draw_sprite(p, 0, 170, 120);
  // Scale runs from 0.5 to 1.69 and alpha from 1 down to 0.44; coins 1, 4 and 7 are mirrored, 2
  // and 6 tinted. The extra 0.3 * i puts most coins between whole pixels: coin 1 stands at x =
  // 150.3.
  for (int i = 0; i < 8; ++i) {
    DrawParams d;
    d.xscale = d.yscale = 0.5 + 0.17 * i;
    d.angle = 37.5 * i;
    d.alpha = 1 - 0.08 * i;
    if (i % 3 == 1) d.xscale = -d.xscale;
    if (i % 4 == 2) d.tint = rgb(0xFF9090);
    r.draw_sprite(c, i, 80 + 70 * i + 0.3 * i, 420 + 31 * (i % 3), d);
  }
  r.draw_sprite_part(p, 0, 40, 40, 120, 60, 400, 760, {1.3, 0.9, 12, white, 0.8});
  r.draw_sprite_gradient(c, 0, 320, 880, {}, rgb(0xFF0000), rgb(0x00FF00), rgb(0x0000FF), white);
  r.draw_line(10, 950, 630, 700, 4.5, rgb(0x5B3A29), 0.7);
  SurfaceId s = r.surface_create(100, 100);
  r.surface_set_target(s);
  r.clear(rgb(0x4FC3A1, 128));
  r.fill_ellipse(10, 10, 90, 90, white, 0.5);
  // Without this reset the draws below would go into the surface instead of the screen.
  r.surface_reset_target();
  r.draw_surface(s, 500, 20, {0.8, 0.8, -20, white, 1});
  r.fill_rect(0, 0, 640, 960, black, 0.1);

  Text text;
  FontId normal = text.add_font(Face::display, 28), giant = text.add_font(Face::display, 72),
         plain = text.add_font(Face::plain, 20);
  TextStyle st;
  st.halign = TextStyle::Align::center;
  st.shadow = black;
  text.draw_text(r, normal, 320, 60, "Coins 1234  AVAWAY", st);
  st.bottom_color = rgb(0xFF5A5A);
  st.xscale = 1.25;
  text.draw_text(r, normal, 320, 100, "Gradient 72.5 kg", st);
  text.draw_text_shaded(r, giant, 320, 600, "GREAT!", {});
  TextStyle brown;
  brown.color = rgb(0x6B4226);
  text.draw_text(r, plain, 190, 230, "Tap to start\nthe warm-up", brown);
  // Returned by value, since the renderer that owns the framebuffer ends with this function.
  return r.framebuffer();
}

TEST(Determinism, ComposedFrameHashIsRecorded) {
  Image frame = composed_frame();
  uint64_t hash = image_hash(frame);
  // Written before the comparison, so a mismatch still leaves a picture to look at.
  if (const char* out = std::getenv("QUILLON_RENDER_PNG")) write_png(out, frame);
  EXPECT_EQ(hash, 0x3bbf0559f28651efull) << std::hex << "0x" << hash;
  // A second composition in the same process catches state carried over from the first.
  EXPECT_EQ(image_hash(composed_frame()), hash);
}

}  // namespace
}  // namespace quillon
