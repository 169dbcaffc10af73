// Writes the web page's icons (home screen, install prompt, tab) from the
// game's icon art, drawn at each file's own size. Run under node at build
// time: `node quillon_icons.js <folder>`.
#include <cstdio>
#include <string>

#include "art/shared/scenes.h"
#include "platform/render/image.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillon_icons <folder>\n");
    return 2;
  }
  for (const IconFile& file : icon_files) {
    Image icon = Image::make(file.size, file.size);
    VectorCanvas canvas(icon);
    canvas.scale(file.size / design);
    draw_app_icon(canvas, file.full_bleed, file.content);
    std::string path = std::string(argv[1]) + "/" + file.name;
    if (!write_png(path, icon)) {
      std::fprintf(stderr, "quillon_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
