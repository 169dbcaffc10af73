// Writes the web page's icons (home screen, install prompt, tab) from the
// game's art: the `app_icon` picture when the art declares one, otherwise a
// dumbbell in the gym's colours drawn here with the art kit. Run under node at
// build time: `node quillon_icons.js <folder>`.
#include <cstdio>
#include <string>

#include "art/kit/kit.h"
#include "art/pictures.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

using namespace quillon;

namespace {

constexpr float design = 512;  // the icon is drawn in a 512-unit square

struct IconFile {
  const char* name;
  int size;
  bool full_bleed;  // the launcher crops it: paint every corner, keep the dumbbell central
  float content;    // the share of the square the drawing uses
};

constexpr IconFile icon_files[] = {
    {"icon-192.png", 192, false, 1.0f},
    {"icon-512.png", 512, false, 1.0f},
    {"icon-maskable-512.png", 512, true, 0.78f},
    {"apple-touch-icon.png", 180, true, 0.9f},
};

Path background_shape(bool full_bleed) {
  return full_bleed ? kit::rounded_rect(0, 0, design, design, 0) : kit::rounded_rect(8, 8, design - 16, design - 16, 110);
}

// Sky down to the gym floor, with one plank line: hard stops in one gradient.
Paint room_paint() {
  return Paint::linear(0, 0, 0, design,
                       {{0.0f, palette::sky_top},
                        {0.70f, palette::sky_bottom},
                        {0.70f, palette::floor},
                        {0.83f, palette::floor},
                        {0.83f, palette::floor_plank},
                        {0.845f, palette::floor_plank},
                        {0.845f, palette::floor},
                        {1.0f, palette::floor}});
}

void dumbbell(VectorCanvas& canvas) {
  const float outline = 12;
  kit::Tone bar = kit::tone(rgb(0xB9C3CD));
  kit::Tone plate = kit::tone(palette::primary, palette::primary_dark, palette::primary_light);
  kit::Tone grip = kit::tone(palette::panel_border);
  kit::blob(canvas, kit::capsule(-150, 0, 17, 150, 0, 17), bar, outline);
  kit::blob(canvas, kit::rounded_rect(-52, -21, 104, 42, 21), grip, outline);
  for (float side : {-1.0f, 1.0f}) {
    kit::blob(canvas, kit::rounded_rect(side * 97 - 29, -100, 58, 200, 24), plate, outline);
    kit::blob(canvas, kit::rounded_rect(side * 146 - 20, -72, 40, 144, 18), plate, outline);
  }
}

void draw_icon(VectorCanvas& canvas, const IconFile& file) {
  canvas.fill(background_shape(file.full_bleed), room_paint());
  canvas.save();
  canvas.translate(design / 2, design / 2);
  canvas.scale(file.content);
  canvas.translate(-design / 2, -design / 2);
  canvas.fill(kit::circle(256, 250, 178), rgb(0xFFFFFF, 70));
  kit::soft_shadow(canvas, 256, 392, 180, 26);
  canvas.save();
  canvas.translate(256, 286);
  canvas.rotate(12);
  dumbbell(canvas);
  canvas.restore();
  kit::star(canvas, 420, 110, 34, palette::coin);
  kit::star(canvas, 92, 150, 20, palette::coin_shine);
  canvas.restore();
}

Image from_art(const Sprite& art, const IconFile& file) {
  Renderer renderer(file.size, file.size);
  renderer.clear(transparent);
  double scale = file.size * file.content / std::max(art.width, art.height);
  DrawParams params;
  params.xscale = params.yscale = scale;
  double left = (file.size - art.width * scale) / 2, top = (file.size - art.height * scale) / 2;
  renderer.draw_sprite(art, 0, left + art.origin_x * scale, top + art.origin_y * scale, params);
  return renderer.framebuffer();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillon_icons <folder>\n");
    return 2;
  }
  SpriteBank bank;
  declare_all_pictures(bank);
  SpriteId art = bank.find("app_icon");
  if (art != no_sprite) bank.preload(art);
  for (const IconFile& file : icon_files) {
    Image icon;
    if (art != no_sprite) {
      icon = from_art(bank.get(art), file);
    } else {
      icon = Image::make(file.size, file.size);
      VectorCanvas canvas(icon);
      canvas.scale(file.size / design);
      draw_icon(canvas, file);
    }
    std::string path = std::string(argv[1]) + "/" + file.name;
    if (!write_png(path, icon)) {
      std::fprintf(stderr, "quillon_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
