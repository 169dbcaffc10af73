#include "art/pictures.h"

#include "platform/render/image.h"

namespace quillon {

bool write_art_sheet(const SpriteBank& bank, const std::string& path) {
  (void)bank;
  Image sheet = Image::make(64, 64);
  return write_png(path, sheet);
}

}  // namespace quillon
