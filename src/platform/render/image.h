#pragma once
// A block of premultiplied RGBA8 pixels, row-major, no padding. Bytes in
// memory are R, G, B, A, so the buffer can go to an RGBA32 texture or a
// browser ImageData as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/color.h"

namespace quillon {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  static Image make(int width, int height, Rgba fill = transparent);

  bool empty() const { return width <= 0 || height <= 0; }
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
  const uint32_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
  // Straight-alpha colour of one pixel.
  Rgba color_at(int x, int y) const { return unpremultiply(at(x, y)); }
  void clear(Rgba fill = transparent);
};

// FNV-1a over the pixel bytes, width and height.
uint64_t image_hash(const Image& image);

// Writes a straight-alpha RGBA PNG. False if the file cannot be written.
bool write_png(const std::string& path, const Image& image);

}  // namespace quillon
