#pragma once
// Colours. API calls take straight-alpha sRGB (Rgba); pixels in an Image are
// premultiplied and packed so that their bytes in memory read R, G, B, A.

#include <bit>
#include <cstdint>

namespace quillon {

static_assert(std::endian::native == std::endian::little, "pixel packing assumes little-endian");

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Rgba, Rgba) = default;
};

// 0xRRGGBB.
constexpr Rgba rgb(uint32_t hex, uint8_t a = 255) { return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), a}; }

inline constexpr Rgba white{255, 255, 255, 255};
inline constexpr Rgba black{0, 0, 0, 255};
inline constexpr Rgba transparent{0, 0, 0, 0};

// x / 255 rounded to nearest, exact for x <= 255 * 255.
constexpr uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

constexpr uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }
constexpr uint8_t red_of(uint32_t p) { return uint8_t(p); }
constexpr uint8_t green_of(uint32_t p) { return uint8_t(p >> 8); }
constexpr uint8_t blue_of(uint32_t p) { return uint8_t(p >> 16); }
constexpr uint8_t alpha_of(uint32_t p) { return uint8_t(p >> 24); }

constexpr uint32_t premultiply(Rgba c) { return pack(div255(c.r * c.a), div255(c.g * c.a), div255(c.b * c.a), c.a); }

constexpr Rgba unpremultiply(uint32_t p) {
  uint32_t a = alpha_of(p);
  if (a == 0) return transparent;
  auto un = [a](uint32_t v) { return uint8_t(v >= a ? 255 : (v * 255 + a / 2) / a); };
  return {un(red_of(p)), un(green_of(p)), un(blue_of(p)), uint8_t(a)};
}

// Straight-alpha colour with its alpha scaled by `alpha` (0..1).
constexpr Rgba faded(Rgba c, double alpha) {
  double a = c.a * (alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
  return {c.r, c.g, c.b, uint8_t(a + 0.5)};
}

// Straight-alpha blend from a to b, t in 0..1.
constexpr Rgba mix(Rgba a, Rgba b, double t) {
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(x + (y - x) * t + 0.5); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace quillon
