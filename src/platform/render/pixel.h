#pragma once
// Integer arithmetic on packed premultiplied pixels, two channels per 32-bit
// word at a time (R and B in the low bytes of each half, G and A in the high).

#include <cstdint>

namespace quillon::pixel {

constexpr uint32_t lanes = 0x00FF00FF;

// Each channel times c / 255, rounded (c in 0..255).
inline uint32_t scale255(uint32_t p, uint32_t c) {
    uint32_t rb = (p & lanes) * c + 0x00800080;
    uint32_t ag = ((p >> 8) & lanes) * c + 0x00800080;
    rb = ((rb + ((rb >> 8) & lanes)) >> 8) & lanes;
    ag = (ag + ((ag >> 8) & lanes)) & ~lanes;
    return rb | ag;
}

// Each channel times m / 256, rounded (m in 0..256; 256 leaves it as it is).
inline uint32_t scale256(uint32_t p, uint32_t m) {
    uint32_t rb = (((p & lanes) * m + 0x00800080) >> 8) & lanes;
    uint32_t ag = (((p >> 8) & lanes) * m + 0x00800080) & ~lanes;
    return rb | ag;
}

// 0..255 to the 0..256 scale of scale256.
constexpr uint32_t to256(uint32_t c) { return c + (c >> 7); }

// a + (b - a) * w / 256 per channel, w in 0..255.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & lanes) * iw + (b & lanes) * w + 0x00800080) >> 8) & lanes;
    uint32_t ag = (((a >> 8) & lanes) * iw + ((b >> 8) & lanes) * w + 0x00800080) & ~lanes;
    return rb | ag;
}

// Premultiplied source over destination.
inline uint32_t over(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    return src + scale255(dst, 255 - sa);
}

inline void blend(uint32_t& dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) {
        dst = src;
    } else if (src != 0) {
        dst = src + scale255(dst, 255 - sa);
    }
}

// Channel-wise product of two premultiplied pixels (a tint), / 255.
inline uint32_t multiply(uint32_t p, uint32_t m) {
    auto ch = [](uint32_t x, uint32_t y, int shift) {
        uint32_t v = ((x >> shift) & 255) * ((y >> shift) & 255) + 128;
        return ((v + (v >> 8)) >> 8) << shift;
    };
    return ch(p, m, 0) | ch(p, m, 8) | ch(p, m, 16) | ch(p, m, 24);
}

}  // namespace quillon::pixel
