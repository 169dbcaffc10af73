#include "art/pictures.h"

namespace quillon {

void declare_shared_pictures(SpriteBank& bank) {
  PictureDecl splash{"splash", 1, 640, 960};
  splash.draw = [](VectorCanvas& canvas, int) {
    Path page;
    page.add_rounded_rect(0, 0, 640, 960, 0);
    canvas.fill(page, Paint::linear(0, 0, 0, 960, {{0, rgb(0x7FD3F7)}, {1, rgb(0xF7B7D2)}}));
  };
  bank.declare(splash);
  PictureDecl background = splash;
  background.name = "hub_background";
  bank.declare(background);
}

}  // namespace quillon
