/*
 * Fills, fingerprints and saves pixel blocks. Fill colours arrive in straight alpha and are
 * premultiplied before they are stored; the PNG writer undoes that into a separate byte buffer,
 * leaving the image untouched. The stb writer is compiled in here as static functions, so its
 * symbols stay local.
 */
#include "platform/render/image.h"

#include <algorithm>

#if defined(__GNUC__)
// stb defines more than we call; the unused ones are reported at the end of the file.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quillon {

Image Image::make(int width, int height, Rgba fill) {
  Image image;
  // A negative size becomes 0 here; cast to size_t below, it would turn into a huge count.
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  size_t n = size_t(image.width) * size_t(image.height);
  // Any fill with alpha 0 premultiplies to 0, and resize zeroes the new pixels itself.
  if (premultiply(fill) == 0)
    image.pixels.resize(n);
  else
    image.pixels.assign(n, premultiply(fill));
  return image;
}

void Image::clear(Rgba fill) { std::fill(pixels.begin(), pixels.end(), premultiply(fill)); }

uint64_t image_hash(const Image& image) {
  uint64_t h = 0xcbf29ce484222325ull;
  // Low byte first, so a pixel is hashed as R, G, B, A.
  auto add = [&h](uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      h ^= (word >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  };
  add(uint32_t(image.width));
  add(uint32_t(image.height));
  for (uint32_t p : image.pixels) add(p);
  return h;
}

bool write_png(const std::string& path, const Image& image) {
  if (image.empty()) return false;
  std::vector<uint8_t> bytes(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Rounded: stored red 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
    Rgba c = unpremultiply(image.pixels[i]);
    bytes[4 * i] = c.r;
    bytes[4 * i + 1] = c.g;
    bytes[4 * i + 2] = c.b;
    bytes[4 * i + 3] = c.a;
  }
  return stbi_write_png(path.c_str(), image.width, image.height, 4, bytes.data(), image.width * 4) != 0;
}

}  // namespace quillon
