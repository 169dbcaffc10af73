#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/render/pixel.h"
#include "platform/render/raster.h"
#include "platform/render/trig.h"
#include "platform/render/vector.h"

namespace quillon {
namespace {

// Texel coordinates in 32.32 fixed point: stepping across a whole row drifts
// far less than one 8-bit weight step.
constexpr int64_t one = int64_t(1) << 32;
// Added once so that the 8-bit weights are rounded rather than truncated.
constexpr int64_t weight_rounding = one / 512;

// Copying the kept pixels costs about a pass over the screen: worth it once the calls touch more.
constexpr double copy_pays_after_screens = 1.25;

// Rounds to the nearest step, also for negative values. The caller must bound v first: 1e9 becomes
// about 4.3e18, which still fits in 64 bits, but 1e10 would not.
int64_t to_fixed(double v) { return int64_t(std::floor(v * double(one) + 0.5)); }

// The top 8 bits of the fraction, 0 to 255, so a half gives 128. Together with whole() this also
// holds below zero: -0.25 is whole -1 with weight 192.
uint32_t weight(int64_t f) { return uint32_t(f >> 24) & 255; }
// The shift rounds down rather than toward zero, so -0.5 belongs to texel -1 and its right
// neighbour is texel 0.
int64_t whole(int64_t f) { return f >> 32; }

// A NaN fails the first comparison and comes out as 0.
double clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Steps k in [lo_k, hi_k] (inclusive) with lo < f0 + k * df < hi (or lo <= ..
// when `closed_low`), intersected into [lo_k, hi_k].
void narrow(int64_t f0, int64_t df, int64_t lo, int64_t hi, bool closed_low, int64_t& lo_k, int64_t& hi_k) {
  if (df == 0) {
    bool inside = (closed_low ? f0 >= lo : f0 > lo) && f0 < hi;
    if (!inside) hi_k = lo_k - 1;
    return;
  }
  // Solve on the strict integer bounds lo' <= f <= hi'.
  int64_t low = closed_low ? lo : lo + 1, high = hi - 1;
  int64_t a, b;
  if (df > 0) {
    a = -floor_div(-(low - f0), df);  // ceil((low - f0) / df)
    b = floor_div(high - f0, df);
  } else {
    a = -floor_div(-(high - f0), df);
    b = floor_div(low - f0, df);
  }
  lo_k = std::max(lo_k, a);
  hi_k = std::min(hi_k, b);
}

// Vertical first, as the level path does, so that both give the same bits.
#if defined(__SSE2__)
inline uint32_t bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  __m128i top = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(p10), int(p00)), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(p11), int(p01)), zero);
  __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - wy))),
                            _mm_mullo_epi16(bottom, _mm_set1_epi16(short(wy))));
  v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);  // lerp(p00, p01) | lerp(p10, p11)
  __m128i h = _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(short(256 - wx))),
                            _mm_mullo_epi16(_mm_srli_si128(v, 8), _mm_set1_epi16(short(wx))));
  h = _mm_srli_epi16(_mm_add_epi16(h, half), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
}
#else
inline uint32_t bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
  return pixel::lerp(pixel::lerp(p00, p01, wy), pixel::lerp(p10, p11, wy), wx);
}
#endif

using Clip = PixelClip;

// How the sampled texel is coloured before it is blended.
struct Tint {
  enum class Mode { none, uniform, channels, corners } mode = Mode::none;
  uint32_t m256 = 256;   // uniform
  uint32_t color = 0;    // channels: premultiplied multiplier
  uint32_t corner[4]{};  // corners: premultiplied, tl tr br bl
  int64_t width_fixed = 1, height_fixed = 1;

  uint32_t apply(uint32_t c, int64_t fu, int64_t fv) const {
    switch (mode) {
      case Mode::none:
        return c;
      case Mode::uniform:
        return pixel::scale256(c, m256);
      case Mode::channels:
        return pixel::multiply(c, color);
      case Mode::corners:
        break;
    }
    uint32_t s = uint32_t(std::clamp<int64_t>(((fu + one / 2) * 256) / width_fixed, 0, 256));
    uint32_t t = uint32_t(std::clamp<int64_t>(((fv + one / 2) * 256) / height_fixed, 0, 256));
    uint32_t m = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      auto ch = [shift](uint32_t p) { return (p >> shift) & 255; };
      uint32_t top = ch(corner[0]) * (256 - s) + ch(corner[1]) * s;
      uint32_t bottom = ch(corner[3]) * (256 - s) + ch(corner[2]) * s;
      uint32_t v = (top * (256 - t) + bottom * t + 32768) >> 16;
      m |= v << shift;
    }
    return pixel::multiply(c, m);
  }
};

Rgba combine(Rgba a, Rgba b, double alpha) {
  auto mul = [](uint8_t x, uint8_t y) { return uint8_t(div255(uint32_t(x) * y)); };
  Rgba c{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
  return faded(c, alpha);
}

Tint make_tint(Rgba tint, double alpha, const Rgba* corners, int w, int h) {
  Tint t;
  if (corners) {
    t.mode = Tint::Mode::corners;
    for (int i = 0; i < 4; ++i) t.corner[i] = premultiply(combine(corners[i], tint, alpha));
    t.width_fixed = int64_t(w) * one;
    t.height_fixed = int64_t(h) * one;
    return t;
  }
  Rgba c = faded(tint, alpha);
  if (c.r == 255 && c.g == 255 && c.b == 255) {
    if (c.a == 255) return t;
    t.mode = Tint::Mode::uniform;
    t.m256 = pixel::to256(c.a);
    return t;
  }
  t.mode = Tint::Mode::channels;
  t.color = premultiply(c);
  return t;
}

bool is_clear(const Tint& t) {
  if (t.mode == Tint::Mode::uniform) return t.m256 == 0;
  if (t.mode == Tint::Mode::channels) return alpha_of(t.color) == 0;
  if (t.mode == Tint::Mode::corners) {
    return (t.corner[0] | t.corner[1] | t.corner[2] | t.corner[3]) >> 24 == 0;
  }
  return false;
}

// `oy`: the target row 0 is row oy of what it stands for (a picture taller than its surface).
// `opaque`: every texel is known to be opaque, so untinted rows need no look before they are copied.
void copy_blit(Image& dst, int oy, const Image& src, int left, int top, int w, int h, int dx, int dy, const Tint& tint,
               const Clip& clip, bool opaque) {
  int x0 = std::max({dx, 0, clip.x0}), y0 = std::max({dy, oy, clip.y0});
  int x1 = std::min({dx + w, dst.width, clip.x1}), y1 = std::min({dy + h, oy + dst.height, clip.y1});
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* s = src.row(top + y - dy) + (left + x0 - dx);
    uint32_t* d = dst.row(y - oy) + x0;
    int n = x1 - x0;
    switch (tint.mode) {
      case Tint::Mode::none:
        if (opaque || pixel::opaque_row(s, n))
          std::memcpy(d, s, size_t(n) * sizeof(uint32_t));
        else
          pixel::blend_row(d, s, n);
        break;
      case Tint::Mode::uniform:
        pixel::blend_row_scaled(d, s, n, tint.m256);
        break;
      case Tint::Mode::channels:
        pixel::blend_row_multiplied(d, s, n, tint.color);
        break;
      default:
        for (int i = 0; i < n; ++i) {
          if (s[i]) pixel::blend(d[i], tint.apply(s[i], 0, 0));
        }
        break;
    }
  }
}

// Samples a w x h block of an image; fu, fv are fixed-point texel
// coordinates (texel centres at whole numbers) relative to that block.
struct Sampler {
  const uint32_t* base;
  int stride, w, h;

  uint32_t texel(int64_t i, int64_t j) const {
    if (i < 0 || j < 0 || i >= w || j >= h) return 0;
    return base[j * stride + i];
  }
  uint32_t checked(int64_t fu, int64_t fv) const {
    int64_t i = whole(fu), j = whole(fv);
    uint32_t p00, p10, p01, p11;
    if (uint64_t(i) < uint64_t(w - 1) && uint64_t(j) < uint64_t(h - 1)) {
      const uint32_t* p = base + j * stride + i;
      p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
    } else {
      p00 = texel(i, j), p10 = texel(i + 1, j), p01 = texel(i, j + 1), p11 = texel(i + 1, j + 1);
    }
    // Around a sprite's border mostly nothing is there.
    if ((p00 | p10 | p01 | p11) == 0) return 0;
    return bilinear(p00, p10, p01, p11, weight(fu), weight(fv));
  }
};

template <Tint::Mode Mode>
inline uint32_t tinted(uint32_t c, const Tint& tint, int64_t fu, int64_t fv) {
  if constexpr (Mode == Tint::Mode::uniform) return pixel::scale256(c, tint.m256);
  if constexpr (Mode == Tint::Mode::channels || Mode == Tint::Mode::corners) return tint.apply(c, fu, fv);
  return c;
}

// Pixels whose four texels may lie outside the block.
template <Tint::Mode Mode>
void edge_run(uint32_t* d, int64_t k0, int64_t k1, int64_t fu0, int64_t fv0, int64_t dfu, int64_t dfv, const Sampler& s,
              const Tint& tint) {
  int64_t fu = fu0 + k0 * dfu, fv = fv0 + k0 * dfv;
  for (int64_t k = k0; k <= k1; ++k, fu += dfu, fv += dfv) {
    uint32_t c = s.checked(fu, fv);
    if (c) pixel::blend(d[k], tinted<Mode>(c, tint, fu, fv));
  }
}

// Scratch rows for the sampled colours and for vertically blended texels.
thread_local std::vector<uint32_t> sampled_row, blended_row;

// Level rows that step at most this many texels a pixel blend their two source rows down first.
constexpr int64_t level_blend_steps = 2;

// The bulk of a sprite, where all four texels are inside: sampled into a
// row first, then blended four pixels at a time.
template <Tint::Mode Mode>
void sample_inner(uint32_t* out, int n, int64_t fu, int64_t fv, int64_t dfu, int64_t dfv, const Sampler& s,
                  const Tint& tint) {
  const int64_t stride = s.stride;
  for (int k = 0; k < n; ++k, fu += dfu, fv += dfv) {
    const uint32_t* p = s.base + whole(fv) * stride + whole(fu);
    uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
    uint32_t c = p00;
    // Flat art is mostly runs of one colour: no interpolation needed.
    if (!(p00 == p10 && p00 == p01 && p00 == p11)) c = bilinear(p00, p10, p01, p11, weight(fu), weight(fv));
    if constexpr (Mode == Tint::Mode::channels || Mode == Tint::Mode::corners) {
      if (c) c = tint.apply(c, fu, fv);
    }
    out[k] = c;
  }
}

// The same when the row runs along the texel rows (no rotation): the two
// source rows are blended once, then sampled horizontally.
// The two source rows a level run of n pixels reads, blended down once: texel
// i of the image is at [i - first].
const uint32_t* level_row(int n, int64_t fu, int64_t fv, int64_t dfu, const Sampler& s, int64_t& first) {
  int64_t last = fu + int64_t(n - 1) * dfu;
  first = std::min(whole(fu), whole(last));
  int64_t count = std::max(whole(fu), whole(last)) - first + 2;
  const uint32_t* top = s.base + whole(fv) * s.stride + first;
  uint32_t wy = weight(fv);
  if (wy == 0) return top;
  if (blended_row.size() < size_t(count)) blended_row.resize(size_t(count));
  pixel::lerp_row(blended_row.data(), top, top + s.stride, int(count), wy);
  return blended_row.data();
}

template <Tint::Mode Mode>
void sample_inner_level(uint32_t* out, int n, int64_t fu, int64_t fv, int64_t dfu, const Sampler& s, const Tint& tint) {
  int64_t first_col = 0;
  const uint32_t* row = level_row(n, fu, fv, dfu, s, first_col);
  for (int k = 0; k < n; ++k, fu += dfu) {
    int64_t i = whole(fu) - first_col;
    uint32_t a = row[i], b = row[i + 1];
    uint32_t c = a == b ? a : pixel::lerp(a, b, weight(fu));
    if constexpr (Mode == Tint::Mode::channels || Mode == Tint::Mode::corners) {
      if (c) c = tint.apply(c, fu, fv);
    }
    out[k] = c;
  }
}

// Level rows that skip texels (shrinking): the same two source rows for the
// whole run, sampled directly.
template <Tint::Mode Mode>
void sample_inner_level_sparse(uint32_t* out, int n, int64_t fu, int64_t fv, int64_t dfu, const Sampler& s,
                               const Tint& tint) {
  const uint32_t* top = s.base + whole(fv) * s.stride;
  const uint32_t* bottom = top + s.stride;
  uint32_t wy = weight(fv);
  for (int k = 0; k < n; ++k, fu += dfu) {
    int64_t i = whole(fu);
    uint32_t p00 = top[i], p10 = top[i + 1], p01 = bottom[i], p11 = bottom[i + 1];
    uint32_t c = p00;
    if (!(p00 == p10 && p00 == p01 && p00 == p11)) c = bilinear(p00, p10, p01, p11, weight(fu), wy);
    if constexpr (Mode == Tint::Mode::channels || Mode == Tint::Mode::corners) {
      if (c) c = tint.apply(c, fu, fv);
    }
    out[k] = c;
  }
}

#if defined(__SSE2__)
namespace quads {

namespace sse = pixel::sse;

// The low 32 bits of f, f + df, f + 2 df and f + 3 df: a fraction steps exactly in a 32-bit lane, and its
// top byte is the weight.
inline __m128i fractions(int64_t f, int64_t df) {
  auto low = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
  return _mm_set_epi32(low(f + 3 * df), low(f + 2 * df), low(f + df), low(f));
}
inline __m128i fraction_step(int64_t df) { return _mm_set1_epi32(int32_t(uint32_t(uint64_t(4 * df)))); }

// Four 32-bit weights to two pixels' worth of 16-bit lanes each.
inline void weight_pairs(__m128i w32, __m128i& w01, __m128i& w23) {
  __m128i lo = _mm_unpacklo_epi32(w32, w32), hi = _mm_unpackhi_epi32(w32, w32);
  w01 = _mm_or_si128(lo, _mm_slli_epi32(lo, 16));
  w23 = _mm_or_si128(hi, _mm_slli_epi32(hi, 16));
}

// a + (b - a) * w / 256 in 16-bit lanes, as pixel::lerp rounds it.
inline __m128i lerp16(__m128i a, __m128i b, __m128i w) {
  const __m128i half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w)), half), 8);
}

// Two texels side by side.
inline __m128i load2(const uint32_t* q) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)); }

// Bytes: the left texels of two pixels, then their right ones.
inline __m128i pair_of(const uint32_t* a, const uint32_t* b) { return _mm_unpacklo_epi32(load2(a), load2(b)); }

// Two pixels from their left and right texels (a pair_of), weighted by wx.
inline __m128i across(__m128i texels, __m128i wx) {
  const __m128i zero = _mm_setzero_si128();
  return lerp16(_mm_unpacklo_epi8(texels, zero), _mm_unpackhi_epi8(texels, zero), wx);
}

// Four sampled colours tinted and blended, as the row blends do.
template <Tint::Mode Mode>
inline void blend4(uint32_t* d, __m128i c, const Tint& tint) {
  if constexpr (Mode == Tint::Mode::uniform) c = sse::scale256_4(c, tint.m256);
  if constexpr (Mode == Tint::Mode::channels)
    c = sse::multiply4(c, _mm_unpacklo_epi8(_mm_set1_epi32(int(tint.color)), _mm_setzero_si128()));
  sse::store(d, sse::opaque4(c) ? c : sse::over4(sse::load(d), c));
}

#if defined(QUILLON_WIDE)
// The same kernels eight pixels at a time, for processors that have them:
// pixels 0, 1 | 4, 5 in one register and 2, 3 | 6, 7 in another, so that
// packing the two gives 0..7 in order.
namespace wide {

namespace avx = pixel::avx;

QUILLON_WIDE_CODE inline __m256i fractions(int64_t f, int64_t df) {
  auto low = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
  return _mm256_set_epi32(low(f + 7 * df), low(f + 6 * df), low(f + 5 * df), low(f + 4 * df), low(f + 3 * df),
                          low(f + 2 * df), low(f + df), low(f));
}

QUILLON_WIDE_CODE inline void weight_pairs(__m256i w32, __m256i& w_a, __m256i& w_b) {
  __m256i lo = _mm256_unpacklo_epi32(w32, w32), hi = _mm256_unpackhi_epi32(w32, w32);
  w_a = _mm256_or_si256(lo, _mm256_slli_epi32(lo, 16));
  w_b = _mm256_or_si256(hi, _mm256_slli_epi32(hi, 16));
}

QUILLON_WIDE_CODE inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
  const __m256i half = _mm256_set1_epi16(128), full = _mm256_set1_epi16(256);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(b, w)),
                       half),
      8);
}

// Pairs of pixels (see quads::pair_of) side by side: a in the low half, b in the high.
QUILLON_WIDE_CODE inline __m256i halves(__m128i a, __m128i b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

QUILLON_WIDE_CODE inline __m256i across(__m256i texels, __m256i wx) {
  const __m256i zero = _mm256_setzero_si256();
  return lerp16(_mm256_unpacklo_epi8(texels, zero), _mm256_unpackhi_epi8(texels, zero), wx);
}

// Down first, then across, as bilinear() does.
QUILLON_WIDE_CODE inline __m256i two(__m256i top, __m256i bottom, __m256i wy, __m256i wx) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i left = lerp16(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), wy);
  __m256i right = lerp16(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), wy);
  return lerp16(left, right, wx);
}

template <Tint::Mode Mode>
QUILLON_WIDE_CODE inline void blend8(uint32_t* d, __m256i c, const Tint& tint) {
  if constexpr (Mode == Tint::Mode::uniform) c = avx::scale256_8(c, tint.m256);
  if constexpr (Mode == Tint::Mode::channels)
    c = avx::multiply8(c, _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tint.color)), _mm256_setzero_si256()));
  avx::store(d, avx::opaque8(c) ? c : avx::over8(avx::load(d), c));
}

template <Tint::Mode Mode>
QUILLON_WIDE_CODE int sample(uint32_t* d, int n, int64_t fu, int64_t fv, int64_t dfu, int64_t dfv, const Sampler& s,
                             const Tint& tint) {
  const int64_t stride = s.stride;
  const __m256i step_u = _mm256_set1_epi32(int32_t(uint32_t(uint64_t(8 * dfu)))),
                step_v = _mm256_set1_epi32(int32_t(uint32_t(uint64_t(8 * dfv))));
  __m256i frac_u = fractions(fu, dfu), frac_v = fractions(fv, dfv);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const uint32_t* p[8];
    for (int j = 0; j < 8; ++j, fu += dfu, fv += dfv) p[j] = s.base + whole(fv) * stride + whole(fu);
    __m256i top_a = halves(quads::pair_of(p[0], p[1]), quads::pair_of(p[4], p[5]));
    __m256i top_b = halves(quads::pair_of(p[2], p[3]), quads::pair_of(p[6], p[7]));
    __m256i bottom_a =
        halves(quads::pair_of(p[0] + stride, p[1] + stride), quads::pair_of(p[4] + stride, p[5] + stride));
    __m256i bottom_b =
        halves(quads::pair_of(p[2] + stride, p[3] + stride), quads::pair_of(p[6] + stride, p[7] + stride));
    __m256i wx32 = _mm256_srli_epi32(frac_u, 24), wy32 = _mm256_srli_epi32(frac_v, 24);
    frac_u = _mm256_add_epi32(frac_u, step_u);
    frac_v = _mm256_add_epi32(frac_v, step_v);
    if (avx::clear8(_mm256_or_si256(_mm256_or_si256(top_a, top_b), _mm256_or_si256(bottom_a, bottom_b)))) continue;
    __m256i wx_a, wx_b, wy_a, wy_b;
    weight_pairs(wx32, wx_a, wx_b);
    weight_pairs(wy32, wy_a, wy_b);
    blend8<Mode>(d + k, _mm256_packus_epi16(two(top_a, bottom_a, wy_a, wx_a), two(top_b, bottom_b, wy_b, wx_b)), tint);
  }
  return k;
}

template <Tint::Mode Mode>
QUILLON_WIDE_CODE int sample_across(uint32_t* d, int n, int64_t fu, int64_t dfu, const uint32_t* row, int64_t first,
                                    const Tint& tint) {
  const __m256i step_u = _mm256_set1_epi32(int32_t(uint32_t(uint64_t(8 * dfu))));
  __m256i frac_u = fractions(fu, dfu);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const uint32_t* p[8];
    for (int j = 0; j < 8; ++j, fu += dfu) p[j] = row + (whole(fu) - first);
    __m256i texels_a = halves(quads::pair_of(p[0], p[1]), quads::pair_of(p[4], p[5]));
    __m256i texels_b = halves(quads::pair_of(p[2], p[3]), quads::pair_of(p[6], p[7]));
    __m256i wx32 = _mm256_srli_epi32(frac_u, 24);
    frac_u = _mm256_add_epi32(frac_u, step_u);
    if (avx::clear8(_mm256_or_si256(texels_a, texels_b))) continue;
    __m256i wx_a, wx_b;
    weight_pairs(wx32, wx_a, wx_b);
    blend8<Mode>(d + k, _mm256_packus_epi16(across(texels_a, wx_a), across(texels_b, wx_b)), tint);
  }
  return k;
}

// Steps lo up and hi down by whole eights of texels that are clear on both rows, within [lo, hi].
QUILLON_WIDE_CODE inline bool clear8(const uint32_t* a, const uint32_t* b) {
  return avx::clear8(_mm256_or_si256(avx::load(a), avx::load(b)));
}
QUILLON_WIDE_CODE inline void skip_clear(const uint32_t* top, const uint32_t* bottom, int64_t& lo, int64_t& hi) {
  while (lo + 7 <= hi && clear8(top + lo, bottom + lo)) lo += 8;
  while (hi - 7 >= lo && clear8(top + hi - 7, bottom + hi - 7)) hi -= 8;
}

}  // namespace wide
#endif

// The inner run sampled and blended four pixels at a time, straight into the
// target, with no branch per pixel: the same arithmetic as bilinear(), lane
// by lane. Returns how many pixels it did (a multiple of four).
template <Tint::Mode Mode, bool Level>
int sample(uint32_t* d, int n, int64_t fu, int64_t fv, int64_t dfu, int64_t dfv, const Sampler& s, const Tint& tint) {
#if defined(QUILLON_WIDE)
  if constexpr (!Level) {
    if (pixel::wide_vectors() && n >= 8) {
      int done = wide::sample<Mode>(d, n, fu, fv, dfu, dfv, s, tint);
      return done + sample<Mode, Level>(d + done, n - done, fu + done * dfu, fv + done * dfv, dfu, dfv, s, tint);
    }
  }
#endif
  const int64_t stride = s.stride;
  const __m128i zero = _mm_setzero_si128(), step_u = fraction_step(dfu), step_v = fraction_step(dfv);
  __m128i frac_u = fractions(fu, dfu), frac_v = fractions(fv, dfv);
  __m128i wy01 = _mm_set1_epi16(short(weight(fv))), wy23 = wy01;
  const uint32_t* level_row = s.base + whole(fv) * stride;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const uint32_t* p[4];
    for (int j = 0; j < 4; ++j, fu += dfu) {
      if constexpr (Level) {
        p[j] = level_row + whole(fu);
      } else {
        p[j] = s.base + whole(fv) * stride + whole(fu);
        fv += dfv;
      }
    }
    __m128i top01 = pair_of(p[0], p[1]), top23 = pair_of(p[2], p[3]);
    __m128i bottom01 = pair_of(p[0] + stride, p[1] + stride), bottom23 = pair_of(p[2] + stride, p[3] + stride);
    __m128i wx32 = _mm_srli_epi32(frac_u, 24);
    frac_u = _mm_add_epi32(frac_u, step_u);
    __m128i wy32 = _mm_srli_epi32(frac_v, 24);
    frac_v = _mm_add_epi32(frac_v, step_v);
    if (sse::clear4(_mm_or_si128(_mm_or_si128(top01, top23), _mm_or_si128(bottom01, bottom23)))) continue;
    if constexpr (!Level) weight_pairs(wy32, wy01, wy23);
    __m128i wx01, wx23;
    weight_pairs(wx32, wx01, wx23);
    // Down first, then across, as bilinear() does.
    auto two = [&](__m128i top, __m128i bottom, __m128i wy, __m128i wx) {
      __m128i left = lerp16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero), wy);
      __m128i right = lerp16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero), wy);
      return lerp16(left, right, wx);
    };
    blend4<Mode>(d + k, _mm_packus_epi16(two(top01, bottom01, wy01, wx01), two(top23, bottom23, wy23, wx23)), tint);
  }
  return k;
}

// The same along one row already blended down (texel i of the image at row[i - first]).
template <Tint::Mode Mode>
int sample_across(uint32_t* d, int n, int64_t fu, int64_t dfu, const uint32_t* row, int64_t first, const Tint& tint) {
#if defined(QUILLON_WIDE)
  if (pixel::wide_vectors() && n >= 8) {
    int done = wide::sample_across<Mode>(d, n, fu, dfu, row, first, tint);
    return done + sample_across<Mode>(d + done, n - done, fu + done * dfu, dfu, row, first, tint);
  }
#endif
  const __m128i step_u = fraction_step(dfu);
  __m128i frac_u = fractions(fu, dfu);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const uint32_t* p[4];
    for (int j = 0; j < 4; ++j, fu += dfu) p[j] = row + (whole(fu) - first);
    __m128i texels01 = pair_of(p[0], p[1]), texels23 = pair_of(p[2], p[3]);
    __m128i wx32 = _mm_srli_epi32(frac_u, 24);
    frac_u = _mm_add_epi32(frac_u, step_u);
    if (sse::clear4(_mm_or_si128(texels01, texels23))) continue;
    __m128i wx01, wx23;
    weight_pairs(wx32, wx01, wx23);
    blend4<Mode>(d + k, _mm_packus_epi16(across(texels01, wx01), across(texels23, wx23)), tint);
  }
  return k;
}

// Steps of a texel a pixel give or take this share of one (a picture made at a raster scale
// and drawn at its size) are shifted_across's.
constexpr int64_t near_unscaled = 4096;

// Unscaled between pixels: pixel after pixel mixes the next two texels at the same weight, for
// as long as the drift of a step away from a whole texel leaves the weight as it is (a whole
// row, or a few runs of one), so the row is mixed and blended run by run, as sample_across
// would give it.
template <Tint::Mode Mode>
int shifted_across(uint32_t* d, int n, int64_t fu, int64_t dfu, const uint32_t* row, int64_t first, const Tint& tint) {
  if (sampled_row.size() < size_t(n)) sampled_row.resize(size_t(n));
  const int64_t drift = dfu - one;
  // The weight is the top byte of the fraction; this is what lies below it.
  constexpr int64_t below_weight = int64_t(1) << 24;
  for (int k = 0; k < n;) {
    int64_t low = int64_t(uint64_t(fu) & uint64_t(below_weight - 1)), run = n - k;
    if (drift > 0) run = std::min(run, (below_weight - low + drift - 1) / drift);
    if (drift < 0) run = std::min(run, low / -drift + 1);
    const uint32_t* left = row + (whole(fu) - first);
    pixel::lerp_row(sampled_row.data() + k, left, left + 1, int(run), weight(fu));
    k += int(run);
    fu += run * dfu;
  }
  if constexpr (Mode == Tint::Mode::uniform)
    pixel::blend_row_scaled(d, sampled_row.data(), n, tint.m256);
  else if constexpr (Mode == Tint::Mode::channels)
    pixel::blend_row_multiplied(d, sampled_row.data(), n, tint.color);
  else
    pixel::blend_row(d, sampled_row.data(), n);
  return n;
}

// The first and last texels of [0, count) that are not clear on either row; false when all are.
inline bool visible_span(const uint32_t* top, const uint32_t* bottom, int64_t count, int64_t& lo, int64_t& hi) {
  auto clear_at = [&](int64_t i) { return (top[i] | bottom[i]) == 0; };
  auto clear_quad = [&](int64_t i) { return sse::clear4(_mm_or_si128(sse::load(top + i), sse::load(bottom + i))); };
  lo = 0;
  hi = count - 1;
#if defined(QUILLON_WIDE)
  if (pixel::wide_vectors()) wide::skip_clear(top, bottom, lo, hi);
#endif
  while (lo + 3 <= hi && clear_quad(lo)) lo += 4;
  while (lo <= hi && clear_at(lo)) ++lo;
  if (lo > hi) return false;
  while (hi - 3 > lo && clear_quad(hi - 3)) hi -= 4;
  while (clear_at(hi)) --hi;
  return true;
}

// The inner pixels [i0, i1] of a level row: only those that reach a texel that is not clear, from the
// two source rows blended down there once.
template <Tint::Mode Mode>
void level_run(uint32_t* d, int64_t i0, int64_t i1, int64_t fu0, int64_t fv0, int64_t dfu, const Sampler& s,
               const Tint& tint) {
  int64_t fu = fu0 + i0 * dfu, last = fu + (i1 - i0) * dfu;
  int64_t first = std::min(whole(fu), whole(last)), count = std::max(whole(fu), whole(last)) - first + 2;
  const uint32_t* top = s.base + whole(fv0) * s.stride + first;
  uint32_t wy = weight(fv0);
  int64_t lo = 0, hi = 0;
  if (!visible_span(top, wy ? top + s.stride : top, count, lo, hi)) return;
  // Pixel k reads texels whole(fu) and the one after it.
  int64_t a = i0, b = i1;
  narrow(fu0, dfu, (first + lo - 1) * one, (first + hi + 1) * one, true, a, b);
  if (a > b) return;
  int64_t j0 = std::max<int64_t>(lo - 1, 0), j1 = std::min(hi + 1, count - 1);
  const uint32_t* row = top;
  if (wy != 0) {
    if (blended_row.size() < size_t(count)) blended_row.resize(size_t(count));
    pixel::lerp_row(blended_row.data() + j0, top + j0, top + j0 + s.stride, int(j1 - j0 + 1), wy);
    row = blended_row.data();
  }
  int n = int(b - a + 1);
  bool unscaled = dfu - one <= one / near_unscaled && one - dfu <= one / near_unscaled;
  int done = unscaled ? shifted_across<Mode>(d + a, n, fu0 + a * dfu, dfu, row, first, tint)
                      : sample_across<Mode>(d + a, n, fu0 + a * dfu, dfu, row, first, tint);
  edge_run<Mode>(d, a + done, b, fu0, fv0, dfu, 0, s, tint);
}

}  // namespace quads
#endif

template <Tint::Mode Mode>
void sample_row(uint32_t* d, int64_t k0, int64_t k1, int64_t i0, int64_t i1, int64_t fu0, int64_t fv0, int64_t dfu,
                int64_t dfv, const Sampler& s, const Tint& tint) {
  if (i0 > i1) {
    edge_run<Mode>(d, k0, k1, fu0, fv0, dfu, dfv, s, tint);
    return;
  }
  edge_run<Mode>(d, k0, i0 - 1, fu0, fv0, dfu, dfv, s, tint);
  int64_t fu = fu0 + i0 * dfu, fv = fv0 + i0 * dfv;
  int n = int(i1 - i0 + 1);
#if defined(__SSE2__)
  if constexpr (Mode != Tint::Mode::corners) {
    int done = 0;
    if (dfv != 0) {
      done = quads::sample<Mode, false>(d + i0, n, fu, fv, dfu, dfv, s, tint);
    } else if (dfu <= level_blend_steps * one && dfu >= -level_blend_steps * one) {
      quads::level_run<Mode>(d, i0, i1, fu0, fv0, dfu, s, tint);
      done = n;
    } else {
      done = quads::sample<Mode, true>(d + i0, n, fu, fv, dfu, dfv, s, tint);
    }
    edge_run<Mode>(d, i0 + done, k1, fu0, fv0, dfu, dfv, s, tint);
    return;
  }
#endif
  if (sampled_row.size() < size_t(n)) sampled_row.resize(size_t(n));
  uint32_t* out = sampled_row.data();
  // Blending the two source rows first pays when texels are not skipped.
  if (dfv != 0)
    sample_inner<Mode>(out, n, fu, fv, dfu, dfv, s, tint);
  else if (dfu <= one && dfu >= -one)
    sample_inner_level<Mode>(out, n, fu, fv, dfu, s, tint);
  else
    sample_inner_level_sparse<Mode>(out, n, fu, fv, dfu, s, tint);
  if constexpr (Mode == Tint::Mode::uniform)
    pixel::blend_row_scaled(d + i0, out, n, tint.m256);
  else
    pixel::blend_row(d + i0, out, n);
  edge_run<Mode>(d, i1 + 1, k1, fu0, fv0, dfu, dfv, s, tint);
}

}  // namespace

Renderer::Renderer(int width, int height) : screen_(Image::make(width, height)) {}

Image& Renderer::target() {
  if (&current_target() != &screen_) {
    close_stream(target_stack_.back());  // it may be drawn on directly
    return current_target();
  }
  settle();
  screen_known_ = false;  // it may be drawn on directly
  return screen_;
}

Image& Renderer::current_target() {
  if (!target_stack_.empty()) {
    SurfaceId id = target_stack_.back();
    if (surface_exists(id)) return surfaces_[size_t(id)];
  }
  return screen_;
}

void Renderer::clear(Rgba color) {
  Call call;
  call.kind = Call::Kind::clear;
  call.color = color;
  issue(std::move(call));
}

namespace {

const Image* frame_of(const Sprite& sprite, int frame) {
  if (sprite.frames.empty()) return nullptr;
  int n = int(sprite.frames.size());
  return &sprite.frames[size_t(((frame % n) + n) % n)];
}

size_t frame_index(const Sprite& sprite, int frame) {
  int n = int(sprite.frames.size());
  return size_t(((frame % n) + n) % n);
}

// Sprite pixels are raster_scale times the design size.
DrawParams in_pixels(const Sprite& sprite, const DrawParams& params) {
  DrawParams p = params;
  p.xscale /= sprite.raster_scale;
  p.yscale /= sprite.raster_scale;
  return p;
}

}  // namespace

void Renderer::draw_sprite(const Sprite& sprite, int frame, double x, double y, const DrawParams& params) {
  const Image* image = frame_of(sprite, frame);
  if (!image) return;
  double rs = sprite.raster_scale;
  sprite_part(sprite, frame, 0, 0, image->width, image->height, sprite.origin_x * rs, sprite.origin_y * rs, x, y,
              in_pixels(sprite, params), nullptr);
}

void Renderer::draw_sprite_part(const Sprite& sprite, int frame, double left, double top, double width, double height,
                                double x, double y, const DrawParams& params) {
  const Image* image = frame_of(sprite, frame);
  if (!image) return;
  double rs = sprite.raster_scale;
  auto px = [rs](double v) { return int(std::floor(std::clamp(v * rs, -1e9, 1e9) + 0.5)); };
  int l = px(left), t = px(top), r = px(left + width), b = px(top + height);
  sprite_part(sprite, frame, l, t, r - l, b - t, l, t, x, y, in_pixels(sprite, params), nullptr);
}

void Renderer::draw_sprite_gradient(const Sprite& sprite, int frame, double x, double y, const DrawParams& params,
                                    Rgba top_left, Rgba top_right, Rgba bottom_right, Rgba bottom_left) {
  const Image* image = frame_of(sprite, frame);
  if (!image) return;
  double rs = sprite.raster_scale;
  Rgba corners[4] = {top_left, top_right, bottom_right, bottom_left};
  sprite_part(sprite, frame, 0, 0, image->width, image->height, sprite.origin_x * rs, sprite.origin_y * rs, x, y,
              in_pixels(sprite, params), corners);
}

void Renderer::draw_image(const Image& image, double x, double y, const DrawParams& params) {
  draw_image_part(image, 0, 0, image.width, image.height, 0, 0, x, y, params);
}

void Renderer::draw_image_gradient(const Image& image, double x, double y, const DrawParams& params, Rgba top_left,
                                   Rgba top_right, Rgba bottom_right, Rgba bottom_left) {
  Rgba corners[4] = {top_left, top_right, bottom_right, bottom_left};
  draw_image_part(image, 0, 0, image.width, image.height, 0, 0, x, y, params, corners);
}

namespace {

// One draw of a block of an image: texel (i, j) of the block is image texel
// (left + i, top + j); the block point `anchor` lands on screen point `at`.
struct Blit {
  const Image& image;
  int left, top, w, h;
  double anchor_x, anchor_y, x, y;
  double c, s, sx, sy;  // rotation cosine and sine, scales
  Tint tint;
};

void sample_any_row(uint32_t* d, int64_t k0, int64_t k1, int64_t i0, int64_t i1, int64_t fu0, int64_t fv0, int64_t dfu,
                    int64_t dfv, const Sampler& s, const Tint& tint) {
  switch (tint.mode) {
    case Tint::Mode::none:
      sample_row<Tint::Mode::none>(d, k0, k1, i0, i1, fu0, fv0, dfu, dfv, s, tint);
      break;
    case Tint::Mode::uniform:
      sample_row<Tint::Mode::uniform>(d, k0, k1, i0, i1, fu0, fv0, dfu, dfv, s, tint);
      break;
    case Tint::Mode::channels:
      sample_row<Tint::Mode::channels>(d, k0, k1, i0, i1, fu0, fv0, dfu, dfv, s, tint);
      break;
    case Tint::Mode::corners:
      sample_row<Tint::Mode::corners>(d, k0, k1, i0, i1, fu0, fv0, dfu, dfv, s, tint);
      break;
  }
}

// Screen = at + R S (block - anchor), R turning counter-clockwise on screen.
// Each destination pixel centre is mapped back into the block.
void transformed_blit(Image& dst, int oy, const Blit& b, const Clip& clip) {
  double m00 = b.c * b.sx, m01 = b.s * b.sy, m10 = -b.s * b.sx, m11 = b.c * b.sy;
  double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
  for (int k = 0; k < 4; ++k) {
    // The half texel beyond the block still gets some of the border texels.
    double u = (k & 1 ? b.w + 0.5 : -0.5) - b.anchor_x, v = (k & 2 ? b.h + 0.5 : -0.5) - b.anchor_y;
    double X = b.x + m00 * u + m01 * v, Y = b.y + m10 * u + m11 * v;
    bx0 = std::min(bx0, X);
    bx1 = std::max(bx1, X);
    by0 = std::min(by0, Y);
    by1 = std::max(by1, Y);
  }
  int X0 = int(std::clamp(std::floor(bx0), 0.0, double(dst.width)));
  int X1 = int(std::clamp(std::ceil(bx1), 0.0, double(dst.width)));
  int Y0 = int(std::clamp(std::floor(by0), double(oy), double(oy + dst.height)));
  int Y1 = int(std::clamp(std::ceil(by1), double(oy), double(oy + dst.height)));
  if (X0 >= X1 || Y0 >= Y1) return;

  double i00 = b.c / b.sx, i01 = -b.s / b.sx, i10 = b.s / b.sy, i11 = b.c / b.sy;
  if (std::fabs(i00) > 1e6 || std::fabs(i10) > 1e6 || std::fabs(i01) > 1e6 || std::fabs(i11) > 1e6) return;
  int64_t dfu = to_fixed(i00), dfv = to_fixed(i10);
  Sampler sampler{b.image.row(b.top) + b.left, b.image.width, b.w, b.h};
  const int64_t W = int64_t(b.w) * one, H = int64_t(b.h) * one;
  // Unturned, every row starts at the same texel column (i01 * py adds a zero) and steps down
  // none (dfv 0): which pixels get any texel, and which get four inside, is worked out once
  // across, and each row is all of them or none.
  bool level = i01 == 0 && dfv == 0;
  int64_t level_fu = 0, level_k0 = 0, level_k1 = 0, level_i0 = 0, level_i1 = 0;
  if (level) {
    double u = b.anchor_x + i00 * (X0 + 0.5 - b.x) - 0.5;
    if (std::fabs(u) > 1e9) return;
    level_fu = to_fixed(u) + weight_rounding;
    level_k0 = std::max(0, clip.x0 - X0), level_k1 = std::min(X1, clip.x1) - X0 - 1;
    narrow(level_fu, dfu, -one, W, false, level_k0, level_k1);
    level_i0 = level_k0, level_i1 = level_k1;
    narrow(level_fu, dfu, 0, W - one, true, level_i0, level_i1);
  }
  // Clipped, each row and pixel is still worked out from the unclipped start, for the same bits.
  for (int Y = std::max(Y0, clip.y0); Y < std::min(Y1, clip.y1); ++Y) {
    double px = X0 + 0.5 - b.x, py = Y + 0.5 - b.y;
    if (level) {
      double v = b.anchor_y + i10 * px + i11 * py - 0.5;
      if (std::fabs(v) > 1e9) continue;
      int64_t fv0 = to_fixed(v) + weight_rounding;
      int64_t k0 = level_k0, k1 = level_k1, i0 = level_i0, i1 = level_i1;
      narrow(fv0, 0, -one, H, false, k0, k1);
      if (k0 > k1) continue;
      narrow(fv0, 0, 0, H - one, true, i0, i1);
      sample_any_row(dst.row(Y - oy) + X0, k0, k1, i0, i1, level_fu, fv0, dfu, 0, sampler, b.tint);
      continue;
    }
    double u = b.anchor_x + i00 * px + i01 * py - 0.5, v = b.anchor_y + i10 * px + i11 * py - 0.5;
    if (std::fabs(u) > 1e9 || std::fabs(v) > 1e9) continue;
    int64_t fu0 = to_fixed(u) + weight_rounding, fv0 = to_fixed(v) + weight_rounding;
    // Pixels that get any texel, then those whose four texels are all inside.
    int64_t k0 = std::max(0, clip.x0 - X0), k1 = std::min(X1, clip.x1) - X0 - 1;
    narrow(fu0, dfu, -one, W, false, k0, k1);
    narrow(fv0, dfv, -one, H, false, k0, k1);
    if (k0 > k1) continue;
    int64_t i0 = k0, i1 = k1;
    narrow(fu0, dfu, 0, W - one, true, i0, i1);
    narrow(fv0, dfv, 0, H - one, true, i0, i1);
    sample_any_row(dst.row(Y - oy) + X0, k0, k1, i0, i1, fu0, fv0, dfu, dfv, sampler, b.tint);
  }
}

// A gradient that runs down only (text), unscaled at a whole-pixel offset:
// the same pixels as the sampler gives there (every texel lands on one pixel
// with no weights), with each row's tint worked out once.
void vertical_gradient_blit(Image& dst, int oy, const Blit& b, int dx, int dy, const Clip& clip) {
  int x0 = std::max({dx, 0, clip.x0}), x1 = std::min({dx + b.w, dst.width, clip.x1});
  int y0 = std::max({dy, oy, clip.y0}), y1 = std::min({dy + b.h, oy + dst.height, clip.y1});
  if (x0 >= x1) return;
  for (int Y = y0; Y < y1; ++Y) {
    // The sampler's own texel coordinate for this row, for the same tint.
    double py = Y + 0.5 - b.y;
    double v = b.anchor_y + 0.0 * (x0 + 0.5 - b.x) + 1.0 * py - 0.5;
    int64_t fv = to_fixed(v) + weight_rounding;
    uint32_t m = b.tint.apply(0xFFFFFFFFu, 0, fv);
    const uint32_t* s = b.image.row(b.top + Y - dy) + (b.left + x0 - dx);
    pixel::blend_row_multiplied(dst.row(Y - oy) + x0, s, x1 - x0, m);
  }
}

}  // namespace

void Renderer::draw_image_part(const Image& image, int left, int top, int width, int height, double anchor_x,
                               double anchor_y, double x, double y, const DrawParams& params, const Rgba* corners) {
  // Any image may change or go: it is drawn at once.
  if (&current_target() == &screen_) {
    settle();
    screen_known_ = false;
  } else {
    close_stream(target_stack_.back());
  }
  image_part(image, left, top, width, height, anchor_x, anchor_y, x, y, params, corners);
}

void Renderer::image_part(const Image& image, int left, int top, int width, int height, double anchor_x,
                          double anchor_y, double x, double y, const DrawParams& params, const Rgba* corners,
                          bool opaque) {
  Image& dst = current_target();
  if (&dst == &image) {
    Image copy = image;
    image_part(copy, left, top, width, height, anchor_x, anchor_y, x, y, params, corners, opaque);
    return;
  }
  image_part_into(dst, 0, image, left, top, width, height, anchor_x, anchor_y, x, y, params, corners, opaque);
}

void Renderer::image_part_into(Image& dst, int first_row, const Image& image, int left, int top, int width, int height,
                               double anchor_x, double anchor_y, double x, double y, const DrawParams& params,
                               const Rgba* corners, bool opaque) {
  // The crop, clipped to the image; a gradient spans the clipped block.
  int l = std::max(left, 0), t = std::max(top, 0);
  int r = int(std::min<int64_t>(int64_t(left) + width, image.width));
  int b = int(std::min<int64_t>(int64_t(top) + height, image.height));
  if (l >= r || t >= b) return;
  int w = r - l, h = b - t;
  double sx = params.xscale, sy = params.yscale;
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(x) || !std::isfinite(y)) return;
  if (std::fabs(sx * w) < 1e-3 || std::fabs(sy * h) < 1e-3) return;
  Tint tint = make_tint(params.tint, clamp01(params.alpha), corners, w, h);
  if (is_clear(tint)) return;
  // Most draws are not turned (every glyph): no need to work out that cos 0 is 1.
  bool level = params.angle == 0;
  double turn_cos = level ? 1 : cos_deg(params.angle), turn_sin = level ? 0 : sin_deg(params.angle);
  Blit blit{image, l, t, w, h, anchor_x - l, anchor_y - t, x, y, turn_cos, turn_sin, sx, sy, tint};
  if (blit.c == 1 && blit.s == 0 && sx == 1 && sy == 1 && corners && tint.corner[0] == tint.corner[1] &&
      tint.corner[3] == tint.corner[2]) {
    double ox = x - blit.anchor_x, oy = y - blit.anchor_y;
    if (ox == std::floor(ox) && oy == std::floor(oy) && std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9) {
      vertical_gradient_blit(dst, first_row, blit, int(ox), int(oy), clip_of(dst));
      return;
    }
  }
  if (blit.c == 1 && blit.s == 0 && sx == 1 && sy == 1 && !corners) {
    double ox = x - blit.anchor_x, oy = y - blit.anchor_y;
    double rx = std::floor(ox + 0.5), ry = std::floor(oy + 0.5);
    if (std::fabs(ox - rx) < 1e-6 && std::fabs(oy - ry) < 1e-6 && std::fabs(rx) < 1e9 && std::fabs(ry) < 1e9) {
      copy_blit(dst, first_row, image, l, t, w, h, int(rx), int(ry), tint, clip_of(dst), opaque);
      return;
    }
  }
  transformed_blit(dst, first_row, blit, clip_of(dst));
}

Renderer::Call Renderer::shape_call(Call::Kind kind, std::array<double, 5> values, Rgba color, double alpha) {
  Call call;
  call.kind = kind;
  std::copy(values.begin(), values.end(), call.v);
  call.color = color;
  call.alpha = alpha;
  return call;
}

void Renderer::fill_rect(double x1, double y1, double x2, double y2, Rgba color, double alpha) {
  issue(shape_call(Call::Kind::rect, {x1, y1, x2, y2, 0}, color, alpha));
}

void Renderer::rect(double x1, double y1, double x2, double y2, Rgba color, double alpha) {
  Image& dst = current_target();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!(x2 > 0 && y2 > 0 && x1 < dst.width && y1 < dst.height)) return;
  uint32_t src = premultiply(faded(color, clamp01(alpha)));
  if (src == 0) return;
  // A pixel's share depends only on the edges on its own side, so clamping to whole-pixel bounds changes no share.
  const Clip clip = clip_of(dst);
  x1 = std::max({x1, 0.0, double(clip.x0)});
  y1 = std::max({y1, 0.0, double(clip.y0)});
  x2 = std::min({x2, double(dst.width), double(clip.x1)});
  y2 = std::min({y2, double(dst.height), double(clip.y1)});
  if (!(x1 < x2 && y1 < y2)) return;
  bool aa = antialias_ > 1;
  // Share of pixel p inside [a, b].
  auto share = [aa](int p, double a, double b) {
    double s = std::min(b, p + 1.0) - std::max(a, double(p));
    s = s > 0 ? s : 0;
    if (!aa) return s >= 0.5 ? 255u : 0u;
    return uint32_t(s * 255 + 0.5);
  };
  int X0 = int(std::floor(x1)), X1 = int(std::ceil(x2)), Y0 = int(std::floor(y1)), Y1 = int(std::ceil(y2));
  std::vector<uint32_t> columns(size_t(X1 - X0));
  for (int x = X0; x < X1; ++x) columns[size_t(x - X0)] = share(x, x1, x2);
  // Columns fully covered, for the plain loop in fully covered rows.
  int full0 = X0, full1 = X1;
  while (full0 < X1 && columns[size_t(full0 - X0)] != 255) ++full0;
  while (full1 > full0 && columns[size_t(full1 - 1 - X0)] != 255) --full1;
  for (int y = Y0; y < Y1; ++y) {
    uint32_t ry = share(y, y1, y2);
    if (ry == 0) continue;
    uint32_t* d = dst.row(y);
    if (ry == 255 && full0 < full1) {
      pixel::blend_fill(d + full0, full1 - full0, src);
      for (int x = X0; x < full0; ++x) pixel::blend(d[x], pixel::scale255(src, columns[size_t(x - X0)]));
      for (int x = full1; x < X1; ++x) pixel::blend(d[x], pixel::scale255(src, columns[size_t(x - X0)]));
      continue;
    }
    for (int x = X0; x < X1; ++x) {
      uint32_t cov = ry == 255 ? columns[size_t(x - X0)] : div255(ry * columns[size_t(x - X0)]);
      if (cov == 255)
        pixel::blend(d[x], src);
      else if (cov)
        pixel::blend(d[x], pixel::scale255(src, cov));
    }
  }
}

void Renderer::fill_shape(const Path& path, Rgba color, double alpha) {
  VectorCanvas canvas(current_target());
  canvas.set_antialias(antialias_ > 1);
  canvas.set_alpha(clamp01(alpha));
  canvas.fill(path, color);
}

void Renderer::fill_ellipse(double x1, double y1, double x2, double y2, Rgba color, double alpha, double softness_px) {
  issue(shape_call(Call::Kind::ellipse, {x1, y1, x2, y2, softness_px}, color, alpha));
}

void Renderer::ellipse(double x1, double y1, double x2, double y2, Rgba color, double alpha, double softness_px) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5, rx = (x2 - x1) * 0.5, ry = (y2 - y1) * 0.5;
  if (!(rx > 0 && ry > 0)) return;
  if (!(softness_px > 0)) {
    Path p;
    p.add_ellipse(float(cx), float(cy), float(rx), float(ry));
    fill_shape(p, color, alpha);
    return;
  }
  // Feathered: a smooth step across softness_px centred on the edge, using
  // the ellipse's first-order distance estimate.
  Image& dst = current_target();
  uint32_t src = premultiply(faded(color, clamp01(alpha)));
  if (src == 0) return;
  double half = softness_px * 0.5;
  const Clip clip = clip_of(dst);
  int X0 = std::max(int(std::clamp(std::floor(x1 - half), 0.0, double(dst.width))), clip.x0);
  int X1 = std::min(int(std::clamp(std::ceil(x2 + half), 0.0, double(dst.width))), clip.x1);
  int Y0 = std::max(int(std::clamp(std::floor(y1 - half), 0.0, double(dst.height))), clip.y0);
  int Y1 = std::min(int(std::clamp(std::ceil(y2 + half), 0.0, double(dst.height))), clip.y1);
  // The estimate's gradient is at most 1 / min(rx, ry), so a pixel whose q lies this far within 1
  // is at least half the softness inside (all of the colour), and this far beyond it, outside
  // (none); only the band between is worked out pixel by pixel.
  double reach = (half + 1e-6) / std::min(rx, ry);
  double inner = 1 - reach, outer = 1 + reach;
  for (int y = Y0; y < Y1; ++y) {
    uint32_t* d = dst.row(y);
    double dy = (y + 0.5 - cy) / ry;
    if (dy * dy >= outer * outer) continue;
    // The columns where q < outer, and within them those where q <= inner, a pixel to spare.
    auto column = [X0, X1](double v) { return int(std::clamp(v, X0 - 2.0, X1 + 2.0)); };
    double out_w = rx * std::sqrt(outer * outer - dy * dy);
    int lo = std::max(X0, column(std::floor(cx - out_w - 0.5)) - 1);
    int hi = std::min(X1, column(std::ceil(cx + out_w - 0.5)) + 2);
    if (lo >= hi) continue;
    int in0 = hi, in1 = hi;
    if (inner > 0 && dy * dy < inner * inner) {
      double in_w = rx * std::sqrt(inner * inner - dy * dy);
      in0 = std::clamp(column(std::ceil(cx - in_w - 0.5)) + 1, lo, hi);
      in1 = std::clamp(column(std::floor(cx + in_w - 0.5)), in0, hi);
    }
    auto put = [&](int x, uint32_t cov) {
      if (cov == 255)
        pixel::blend(d[x], src);
      else if (cov)
        pixel::blend(d[x], pixel::scale255(src, cov));
    };
    auto edge = [&](int x0, int x1) {
      int x = x0;
#if defined(__SSE2__)
      // Two pixels at a time: the same correctly rounded steps in each lane.
      const __m128d centre = _mm_set1_pd(cx), radius = _mm_set1_pd(rx), radius2 = _mm_set1_pd(rx * rx);
      const __m128d down2 = _mm_set1_pd(dy * dy), down_scaled = _mm_set1_pd(dy * dy / (ry * ry));
      const __m128d half_one = _mm_set1_pd(0.5), one_d = _mm_set1_pd(1), zero = _mm_setzero_pd();
      for (; x + 2 <= x1; x += 2) {
        __m128d dx = _mm_div_pd(_mm_sub_pd(_mm_set_pd(x + 1 + 0.5, x + 0.5), centre), radius);
        __m128d q = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), down2));
        if (_mm_movemask_pd(_mm_cmpgt_pd(q, zero)) != 3) break;  // the centre itself: one at a time
        __m128d g = _mm_div_pd(_mm_sqrt_pd(_mm_add_pd(_mm_div_pd(_mm_mul_pd(dx, dx), radius2), down_scaled)), q);
        __m128d dist = _mm_div_pd(_mm_sub_pd(q, one_d), g);
        __m128d t = _mm_sub_pd(half_one, _mm_div_pd(dist, _mm_set1_pd(softness_px)));
        t = _mm_min_pd(_mm_max_pd(t, zero), one_d);
        t = _mm_mul_pd(_mm_mul_pd(t, t), _mm_sub_pd(_mm_set1_pd(3), _mm_mul_pd(_mm_set1_pd(2), t)));
        __m128i cov = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(t, _mm_set1_pd(255)), half_one));
        put(x, uint32_t(_mm_cvtsi128_si32(cov)));
        put(x + 1, uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(cov, 1))));
      }
#endif
      for (; x < x1; ++x) {
        double dx = (x + 0.5 - cx) / rx;
        double q = std::sqrt(dx * dx + dy * dy);
        double g = q > 0 ? std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry)) / q : 1 / std::min(rx, ry);
        double dist = (q - 1) / g;
        double t = clamp01(0.5 - dist / softness_px);
        t = t * t * (3 - 2 * t);
        put(x, uint32_t(t * 255 + 0.5));
      }
    };
    edge(lo, in0);
    if (in1 > in0) pixel::blend_fill(d + in0, in1 - in0, src);
    edge(in1, hi);
  }
}

void Renderer::draw_line(double x1, double y1, double x2, double y2, double width, Rgba color, double alpha) {
  issue(shape_call(Call::Kind::line, {x1, y1, x2, y2, width}, color, alpha));
}

void Renderer::line(double x1, double y1, double x2, double y2, double width, Rgba color, double alpha) {
  double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !(width > 0)) return;
  double nx = -dy / len * width * 0.5, ny = dx / len * width * 0.5;
  Path p;
  p.move_to(float(x1 + nx), float(y1 + ny))
      .line_to(float(x2 + nx), float(y2 + ny))
      .line_to(float(x2 - nx), float(y2 - ny))
      .line_to(float(x1 - nx), float(y1 - ny))
      .close();
  fill_shape(p, color, alpha);
}

SurfaceId Renderer::surface_create(int width, int height) {
  Image image = Image::make(std::max(width, 1), std::max(height, 1));
  if (!freed_surfaces_.empty()) {
    SurfaceId id = freed_surfaces_.back();
    freed_surfaces_.pop_back();
    surfaces_[size_t(id)] = std::move(image);
    surface_alive_[size_t(id)] = true;
    surface_blank_[size_t(id)] = true;
    return id;
  }
  SurfaceId id = SurfaceId(surfaces_.size());
  surfaces_.push_back(std::move(image));
  surface_alive_.push_back(true);
  surface_blank_.push_back(true);
  return id;
}

bool Renderer::surface_exists(SurfaceId id) const {
  return id >= 0 && size_t(id) < surfaces_.size() && surface_alive_[size_t(id)];
}

void Renderer::surface_free(SurfaceId id) {
  if (!surface_exists(id)) return;
  surface_alive_[size_t(id)] = false;
  surfaces_[size_t(id)] = Image{};
  if (size_t(id) < shown_.size()) shown_[size_t(id)] = {};
  if (size_t(id) < streams_.size()) streams_[size_t(id)] = {};
  // Freed while still a target, it stays dead: the drawing that targets it falls to the screen.
  if (std::find(target_stack_.begin(), target_stack_.end(), id) == target_stack_.end()) freed_surfaces_.push_back(id);
}

bool Renderer::surface_set_target(SurfaceId id) {
  if (!surface_exists(id)) return false;
  surface_blank_[size_t(id)] = false;
  // A surface's drawing is done at once and leaves the screen's kept calls as they are.
  target_stack_.push_back(id);
  return true;
}

void Renderer::surface_reset_target() {
  if (!target_stack_.empty()) target_stack_.pop_back();
}

void Renderer::surface_clear(SurfaceId id, Rgba color) {
  if (!surface_exists(id)) return;
  if (premultiply(color) == 0 && surface_blank_[size_t(id)]) return;
  surface_blank_[size_t(id)] = false;
  // Its drawing from here to where it is next shown is kept.
  close_stream(id);
  if (!keeping_) {
    surfaces_[size_t(id)].clear(color);
    return;
  }
  if (streams_.size() <= size_t(id)) streams_.resize(size_t(id) + 1);
  Stream& st = streams_[size_t(id)];
  st.open = true;
  st.owing = !st.copy_calls.empty();
  st.same_as_last = true;
  st.matched = 0;
  st.area = 0;
  st.calls.clear();
  st.drawn.clear();
  st.shifting = !st.tall_calls.empty() && st.cleared == color;
  if (!st.shifting) {
    st.tall_calls.clear();
    st.tall = Image{};
  }
  st.cleared = color;
  if (st.shifting) st.owing = false;
  Call call;
  call.kind = Call::Kind::clear;
  call.color = color;
  call.antialias = antialias_;
  keep_in_stream(id, std::move(call));
}

Renderer::Stream* Renderer::open_stream(SurfaceId id) {
  if (!surface_exists(id) || size_t(id) >= streams_.size() || !streams_[size_t(id)].open) return nullptr;
  return &streams_[size_t(id)];
}

// Runs a kept call into its surface, whatever the target is now.
void Renderer::run_into(SurfaceId id, const Call& call) {
  target_stack_.push_back(id);
  run(call);
  target_stack_.pop_back();
}

void Renderer::record(SurfaceId id, Call call) {
  Stream& st = streams_[size_t(id)];
  st.drawn.push_back(call);
  if (st.shifting) {
    size_t k = st.drawn.size() - 1;
    int rows = 0;
    if (k < st.tall_calls.size() && moved_down(call, st.tall_calls[k], rows) && (k == 0 || rows == st.shift)) {
      st.shift = rows;
      if (k + 1 == st.tall_calls.size()) show_tall(id);
      return;
    }
    stop_shifting(id);
    return;
  }
  keep_in_stream(id, std::move(call));
}

namespace {

// An angle of 0 turns nothing, bit for bit (what every whole-pixel shortcut below relies on).
bool unturned_is_exact() {
  static const bool exact = cos_deg(0) == 1 && sin_deg(0) == 0;
  return exact;
}

}  // namespace

bool Renderer::moved_down(const Call& now, const Call& then, int& rows) {
  if (now.kind != Call::Kind::image || now.changed_from || then.changed_from || now.params.angle != 0 ||
      !unturned_is_exact())
    return false;
  if (now.same(then)) {
    rows = 0;
    return true;
  }
  Call here = now;
  here.v[3] = then.v[3];
  if (!here.same(then)) return false;
  // The block and its placing as image_part works them out.
  const Image& image = *now.image;
  int l = std::max(now.left, 0), t = std::max(now.top, 0);
  int h = int(std::min<int64_t>(int64_t(now.top) + now.height, image.height)) - t;
  if (h <= 0) return false;
  const DrawParams& p = now.params;
  double sx = p.xscale, sy = p.yscale, anchor_y = now.v[1] - t;
  double y_now = now.v[3], y_then = then.v[3];
  if (!(std::isfinite(sx) && std::isfinite(sy) && std::fabs(y_now) < 1e7 && std::fabs(y_then) < 1e7)) return false;
  double d = std::floor(y_now - y_then + 0.5);
  if (!(std::fabs(y_now - y_then - d) < 1e-3)) return false;
  Tint tint = make_tint(p.tint, clamp01(p.alpha), now.has_corners ? now.corners : nullptr, 1, 1);
  bool plain = sx == 1 && sy == 1;
  bool level = now.has_corners && tint.corner[0] == tint.corner[1] && tint.corner[3] == tint.corner[2];
  double ox = now.v[2] - (now.v[0] - l);
  enum Path { gradient, copy, sampled };
  auto path = [&](double oy) {
    if (plain && level && ox == std::floor(ox) && oy == std::floor(oy) && std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9)
      return gradient;
    double rx = std::floor(ox + 0.5), ry = std::floor(oy + 0.5);
    if (plain && !now.has_corners && std::fabs(ox - rx) < 1e-6 && std::fabs(oy - ry) < 1e-6 && std::fabs(rx) < 1e9 &&
        std::fabs(ry) < 1e9)
      return copy;
    return sampled;
  };
  double oy_now = y_now - anchor_y, oy_then = y_then - anchor_y;
  Path way = path(oy_now);
  if (path(oy_then) != way) return false;
  rows = int(d);
  if (way == copy) return std::floor(oy_now + 0.5) - std::floor(oy_then + 0.5) == d;
  // Sampled: each row's texel row in fixed point, the same at the rows moved to.
  double step = way == gradient ? 1.0 : 1.0 / sy;
  auto texel_row = [&](int row, double y) {
    double py = row + 0.5 - y;
    return anchor_y + 0.0 * 0.5 + step * py - 0.5;
  };
  int first, last;
  if (way == gradient) {
    if (std::floor(oy_now) - std::floor(oy_then) != d) return false;
    first = int(oy_then), last = int(oy_then) + h;
  } else {
    PixelClip a, b;
    image_bounds(then, a);
    image_bounds(now, b);
    first = std::min(a.y0, b.y0 - rows), last = std::max(a.y1, b.y1 - rows);
  }
  for (int row = first; row < last; ++row) {
    double v_then = texel_row(row, y_then), v_now = texel_row(row + rows, y_now);
    if (!(std::fabs(v_then) < 1e8 && std::fabs(v_now) < 1e8) || to_fixed(v_then) != to_fixed(v_now)) return false;
  }
  return true;
}

void Renderer::make_tall(SurfaceId id) {
  Stream& st = streams_[size_t(id)];
  if (!st.tall_calls.empty()) return;
  size_t n = 0;
  int rows = 0, moved = 0;
  while (n < std::min(st.drawn.size(), st.last_drawn.size()) && moved_down(st.drawn[n], st.last_drawn[n], moved) &&
         (n == 0 || moved == rows)) {
    rows = moved;
    if (rows == 0) break;
    ++n;
  }
  if (n == 0 || rows == 0) return;  // not moved: the stream's own copy keeps it
  const Image& surface = surfaces_[size_t(id)];
  double top = 1e300, bottom = -1e300, area = 0;
  for (size_t k = 0; k < n; ++k) {
    PixelClip box;
    image_bounds(st.drawn[k], box);
    top = std::min(top, double(box.y0));
    bottom = std::max(bottom, double(box.y1));
    area += double(box.x1 - box.x0) * (box.y1 - box.y0);
  }
  // Worth it when they draw more than the surface holds, and kept to a few surfaces' height.
  if (area < double(surface.width) * surface.height || bottom - top > 4.0 * surface.height + 256) return;
  int first = int(top);
  st.tall = Image::make(surface.width, int(bottom) - first);
  st.tall.clear(st.cleared);
  for (size_t k = 0; k < n; ++k) {
    const Call& call = st.drawn[k];
    image_part_into(st.tall, first, *call.image, call.left, call.top, call.width, call.height, call.v[0], call.v[1],
                    call.v[2], call.v[3], call.params, call.has_corners ? call.corners : nullptr);
  }
  st.tall_calls.assign(st.drawn.begin(), st.drawn.begin() + ptrdiff_t(n));
  st.tall_top = first;
}

void Renderer::show_tall(SurfaceId id) {
  Stream& st = streams_[size_t(id)];
  Image& surface = surfaces_[size_t(id)];
  uint32_t blank = premultiply(st.cleared);
  for (int y = 0; y < surface.height; ++y) {
    int from = y - st.shift - st.tall_top;
    if (from >= 0 && from < st.tall.height && st.tall.width == surface.width)
      std::copy(st.tall.row(from), st.tall.row(from) + surface.width, surface.row(y));
    else
      std::fill(surface.row(y), surface.row(y) + surface.width, blank);
  }
  st.shifting = false;
  st.copy_calls.clear();
}

// The calls held so far are drawn as any others, and the tall picture let go.
void Renderer::stop_shifting(SurfaceId id) {
  Stream& st = streams_[size_t(id)];
  st.shifting = false;
  st.tall_calls.clear();
  st.tall = Image{};
  for (const Call& call : st.drawn) keep_in_stream(id, call);
}

void Renderer::keep_in_stream(SurfaceId id, Call call) {
  Stream& st = streams_[size_t(id)];
  const Image& surface = surfaces_[size_t(id)];
  PixelClip box;
  bool covers = false;
  double area = 0;
  if (!measure(call, surface.width, surface.height, box, covers, area)) return;
  call.opaque = covers;
  st.area += area;
  call.area_so_far = st.area;
  size_t i = st.calls.size();
  if (st.same_as_last && i < st.last_calls.size() && st.last_calls[i].same(call))
    ++st.matched;
  else
    st.same_as_last = false;
  st.calls.push_back(std::move(call));
  if (st.owing) {
    if (i + 1 < st.copy_calls.size() && st.copy_calls[i].same(st.calls.back())) return;
    pay_stream(id);
    return;
  }
  run_into(id, st.calls.back());
  keep_stream_copy(id, i);
}

void Renderer::keep_stream_copy(SurfaceId id, size_t i) {
  Stream& st = streams_[size_t(id)];
  if (i + 1 == st.copy_wanted && st.matched >= st.copy_wanted) {
    st.copy = surfaces_[size_t(id)];
    st.copy_calls.assign(st.calls.begin(), st.calls.begin() + ptrdiff_t(st.copy_wanted));
  }
}

void Renderer::pay_stream(SurfaceId id) {
  Stream& st = streams_[size_t(id)];
  if (!st.owing) return;
  st.owing = false;
  size_t start = 0, n = st.calls.size(), kept = st.copy_calls.size(), same = 0;
  while (same < std::min(n, kept) && st.copy_calls[same].same(st.calls[same])) ++same;
  Image& surface = surfaces_[size_t(id)];
  if (kept > 0 && same == kept && st.copy.width == surface.width && st.copy.height == surface.height) {
    std::copy(st.copy.pixels.begin(), st.copy.pixels.end(), surface.pixels.begin());
    start = kept;
  } else if (same < std::min(n, kept)) {
    st.copy_calls.clear();
  }
  for (size_t k = start; k < n; ++k) {
    run_into(id, st.calls[k]);
    keep_stream_copy(id, k);
  }
}

void Renderer::close_stream(SurfaceId id) {
  Stream* st = open_stream(id);
  if (!st) return;
  if (st->shifting) stop_shifting(id);  // fewer calls than the tall picture's
  pay_stream(id);
  st->open = false;
  st->copy_wanted = 0;
  make_tall(id);
  std::swap(st->last_drawn, st->drawn);
  st->drawn.clear();
  if (!st->tall_calls.empty()) {
    st->copy_calls.clear();
    std::swap(st->last_calls, st->calls);
    st->calls.clear();
    return;
  }
  const Image& surface = surfaces_[size_t(id)];
  double whole = double(surface.width) * surface.height;
  if (st->matched > st->copy_calls.size() && st->calls[st->matched - 1].area_so_far >= copy_pays_after_screens * whole)
    st->copy_wanted = st->matched;
  std::swap(st->last_calls, st->calls);
  st->calls.clear();
}

void Renderer::draw_surface(SurfaceId id, double x, double y, const DrawParams& params) {
  // Nothing drawn into it yet (a popup's strip before it is filled): it shows nothing.
  if (!surface_exists(id) || surface_blank_[size_t(id)]) return;
  close_stream(id);
  const Image& now = surfaces_[size_t(id)];
  if (!open_ || &current_target() != &screen_) {
    draw_image(now, x, y, params);
    return;
  }
  // Kept as a copy of what it holds now (it may be cleared or drawn on before the frame's
  // calls are drawn); the same copy while its pixels stay the same, so the call stays the same.
  if (shown_.size() <= size_t(id)) shown_.resize(size_t(id) + 1);
  Shown& shown = shown_[size_t(id)];
  // The rows that changed since, in bands of rows next to each other.
  std::vector<PixelClip> changed{{0, 0, now.width, now.height}};
  const Image* before = shown.copy.get();
  if (before && before->width == now.width && before->height == now.height) {
    changed.clear();
    for (int row = 0; row < now.height; ++row) {
      const uint32_t *a = before->row(row), *b = now.row(row);
      if (std::equal(a, a + now.width, b)) continue;
      int first = 0, last = now.width;
      while (a[first] == b[first]) ++first;
      while (a[last - 1] == b[last - 1]) --last;
      if (!changed.empty() && changed.back().y1 == row) {
        PixelClip& band = changed.back();
        band = {std::min(band.x0, first), band.y0, std::max(band.x1, last), row + 1};
      } else {
        changed.push_back({first, row, last, row + 1});
      }
    }
  }
  if (!changed.empty()) shown.copy = std::make_shared<const Image>(now);
  Call call;
  call.kind = Call::Kind::image;
  call.keep = shown.copy;
  call.image = call.keep.get();
  call.width = now.width, call.height = now.height;
  call.v[2] = x, call.v[3] = y;
  call.params = params;
  call.changed_from = before;
  call.changed = changed;
  issue(std::move(call));
}

const Image* Renderer::surface_image(SurfaceId id) const {
  const_cast<Renderer*>(this)->close_stream(id);
  return surface_exists(id) ? &surfaces_[size_t(id)] : nullptr;
}

void Renderer::lose_surfaces() {
  settle();
  freed_surfaces_.clear();
  shown_.clear();
  streams_.clear();
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    surface_alive_[i] = false;
    surfaces_[i] = Image{};
  }
  target_stack_.clear();
}

SpriteId Renderer::snapshot(SpriteBank& bank, std::string name) const {
  // Nobody looks at the pixels of a game that only keeps boxes.
  if (bank.boxes_only()) return bank.add_image(std::move(name), Image::make(1, 1), 0, 0);
  settle();
  SpriteId id = bank.add_image(std::move(name), screen_, 0, 0);
  // Drawn as the next frame's first cover, it is what the screen holds already.
  if (screen_known_ && !framing_) shot_ = bank.get(id).frames.shared(0);
  return id;
}

namespace {

// Pixels a call may touch, for judging whether copying its result pays.
double area_of(double x1, double y1, double x2, double y2, int width, int height) {
  double w = std::min(std::max(x1, x2), double(width)) - std::max(std::min(x1, x2), 0.0);
  double h = std::min(std::max(y1, y2), double(height)) - std::max(std::min(y1, y2), 0.0);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

void Renderer::sprite_part(const Sprite& sprite, int frame, int left, int top, int width, int height, double anchor_x,
                           double anchor_y, double x, double y, const DrawParams& params, const Rgba* corners) {
  Call call;
  call.kind = Call::Kind::image;
  call.keep = sprite.frames.shared(frame_index(sprite, frame));
  call.image = call.keep.get();
  call.left = left, call.top = top, call.width = width, call.height = height;
  call.v[0] = anchor_x, call.v[1] = anchor_y, call.v[2] = x, call.v[3] = y;
  call.params = params;
  if (corners) {
    call.has_corners = true;
    std::copy(corners, corners + 4, call.corners);
  }
  issue(std::move(call));
}

void Renderer::draw_kept_image_part(const Image& image, int left, int top, int width, int height, double anchor_x,
                                    double anchor_y, double x, double y, const DrawParams& params,
                                    const Rgba* corners) {
  Call call;
  call.kind = Call::Kind::image;
  call.image = &image;
  call.left = left, call.top = top, call.width = width, call.height = height;
  call.v[0] = anchor_x, call.v[1] = anchor_y, call.v[2] = x, call.v[3] = y;
  call.params = params;
  if (corners) {
    call.has_corners = true;
    std::copy(corners, corners + 4, call.corners);
  }
  issue(std::move(call));
}

bool Renderer::hidden_columns(const Call& call, const PixelClip& part, int& x0, int& x1) {
  const DrawParams& p = call.params;
  // A surface's copy is new whenever it changes: not worth a look at its pixels.
  bool surface = call.changed_from || !call.changed.empty();
  if (call.kind != Call::Kind::image || !call.keep || surface || call.has_corners || p.angle != 0 || p.xscale != 1 ||
      p.yscale != 1 || !(p.tint == white) || p.alpha < 1 || !unturned_is_exact())
    return false;
  const Image& image = *call.image;
  int l = std::max(call.left, 0), t = std::max(call.top, 0);
  int r = int(std::min<int64_t>(int64_t(call.left) + call.width, image.width));
  int b = int(std::min<int64_t>(int64_t(call.top) + call.height, image.height));
  // Drawn as a copy of its texels (see image_part): screen pixel (x, y) is texel (x - dx, y - dy).
  double ox = call.v[2] - (call.v[0] - l), oy = call.v[3] - (call.v[1] - t);
  double rx = std::floor(ox + 0.5), ry = std::floor(oy + 0.5);
  if (!(std::fabs(ox - rx) < 1e-6 && std::fabs(oy - ry) < 1e-6 && std::fabs(rx) < 1e9 && std::fabs(ry) < 1e9))
    return false;
  int dx = int(rx) - l, dy = int(ry) - t;
  if (part.y0 - dy < t || part.y1 - dy > b) return false;
  x0 = std::max(part.x0, l + dx);
  x1 = std::min(part.x1, r + dx);
  if (2 * (x1 - x0) < part.x1 - part.x0) return false;  // too narrow to pay for a look at its pixels
  const std::vector<std::pair<int, int>>& runs = opaque_runs(call.keep);
  for (int y = part.y0; y < part.y1 && x0 < x1; ++y) {
    const std::pair<int, int>& run = runs[size_t(y - dy)];
    x0 = std::max(x0, run.first + dx);
    x1 = std::min(x1, run.second + dx);
  }
  return 2 * (x1 - x0) >= part.x1 - part.x0;
}

// The value worked out of a picture before, while it lives; the eight latest are kept.
template <class T, class Work>
const T& Renderer::seen(std::vector<Seen<T>>& seen, const std::shared_ptr<const Image>& image, Work work) {
  std::erase_if(seen, [](const Seen<T>& one) { return one.alive.expired(); });
  for (const Seen<T>& one : seen)
    if (one.image == image.get()) return one.value;
  if (seen.size() >= 8) seen.erase(seen.begin());
  seen.push_back({image.get(), image, work(*image)});
  return seen.back().value;
}

const std::vector<std::pair<int, int>>& Renderer::opaque_runs(const std::shared_ptr<const Image>& image) {
  return seen(runs_, image, [](const Image& image) {
    std::vector<std::pair<int, int>> runs(size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
      const uint32_t* row = image.row(y);
      std::pair<int, int>& widest = runs[size_t(y)];
      for (int x = 0; x < image.width;) {
        if (alpha_of(row[x]) != 255) {
          ++x;
          continue;
        }
        int end = x;
        while (end < image.width && alpha_of(row[end]) == 255) ++end;
        if (end - x > widest.second - widest.first) widest = {x, end};
        x = end;
      }
    }
    return runs;
  });
}

bool Renderer::opaque(const std::shared_ptr<const Image>& image) {
  return seen(opaque_, image, [](const Image& image) {
    bool is = true;
    for (int y = 0; y < image.height && is; ++y) is = pixel::opaque_row(image.row(y), image.width);
    return is;
  });
}

void Renderer::run(const Call& call) {
  switch (call.kind) {
    case Call::Kind::clear: {
      Image& dst = current_target();
      PixelClip c = clip_of(dst);
      if (c.x0 <= 0 && c.y0 <= 0 && c.x1 >= dst.width && c.y1 >= dst.height) {
        dst.clear(call.color);
        break;
      }
      for (int y = std::max(c.y0, 0); y < std::min(c.y1, dst.height); ++y)
        std::fill(dst.row(y) + std::max(c.x0, 0), dst.row(y) + std::min(c.x1, dst.width), premultiply(call.color));
      break;
    }
    case Call::Kind::image:
      image_part(*call.image, call.left, call.top, call.width, call.height, call.v[0], call.v[1], call.v[2], call.v[3],
                 call.params, call.has_corners ? call.corners : nullptr, call.opaque);
      break;
    case Call::Kind::rect:
      rect(call.v[0], call.v[1], call.v[2], call.v[3], call.color, call.alpha);
      break;
    case Call::Kind::ellipse:
      ellipse(call.v[0], call.v[1], call.v[2], call.v[3], call.color, call.alpha, call.v[4]);
      break;
    case Call::Kind::line:
      line(call.v[0], call.v[1], call.v[2], call.v[3], call.v[4], call.color, call.alpha);
      break;
  }
}

void Renderer::image_extent(const Call& call, double& x0, double& y0, double& x1, double& y1) {
  const DrawParams& p = call.params;
  // A box round every pixel it may touch (the sampler reaches half a texel past the block).
  double c = cos_deg(p.angle), sn = sin_deg(p.angle);
  double m00 = c * p.xscale, m01 = sn * p.yscale, m10 = -sn * p.xscale, m11 = c * p.yscale;
  x0 = y0 = 1e300, x1 = y1 = -1e300;
  for (int k = 0; k < 4; ++k) {
    double u = (k & 1 ? call.left + call.width + 2.5 : call.left - 2.5) - call.v[0];
    double v = (k & 2 ? call.top + call.height + 2.5 : call.top - 2.5) - call.v[1];
    double X = call.v[2] + m00 * u + m01 * v, Y = call.v[3] + m10 * u + m11 * v;
    x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
  }
}

void Renderer::image_bounds(const Call& call, PixelClip& box) {
  double x0, y0, x1, y1;
  image_extent(call, x0, y0, x1, y1);
  auto to_int = [](double v) { return int(std::clamp(v, -1e8, 1e8)); };
  box = {to_int(std::floor(x0) - 1), to_int(std::floor(y0) - 1), to_int(std::ceil(x1) + 1), to_int(std::ceil(y1) + 1)};
}

bool Renderer::measure(const Call& call, double w, double h, PixelClip& box, bool& covers, double& area) {
  // Every pixel the call may touch lies in `box`.
  box = {0, 0, int(w), int(h)};
  covers = false;
  area = 0;
  auto bound = [&box, w, h](double x0, double y0, double x1, double y1) {
    box = {int(std::clamp(std::floor(x0) - 1, 0.0, w)), int(std::clamp(std::floor(y0) - 1, 0.0, h)),
           int(std::clamp(std::ceil(x1) + 1, 0.0, w)), int(std::clamp(std::ceil(y1) + 1, 0.0, h))};
  };
  switch (call.kind) {
    case Call::Kind::clear:
      area += w * h;
      covers = true;
      break;
    case Call::Kind::image: {
      const DrawParams& p = call.params;
      double bx0, by0, bx1, by1;
      image_extent(call, bx0, by0, bx1, by1);
      // Wholly off the screen: it draws nothing, and a frame that changes only there is the same frame.
      if (!(bx1 > 0 && by1 > 0 && bx0 < w && by0 < h)) return false;
      area += area_of(bx0, by0, bx1, by1, int(w), int(h));
      bound(bx0, by0, bx1, by1);
      double ox = call.v[2] - call.v[0], oy = call.v[3] - call.v[1];
      covers = call.keep && !call.has_corners && p.angle == 0 && p.xscale == 1 && p.yscale == 1 && p.tint == white &&
               p.alpha >= 1 && call.left == 0 && call.top == 0 && call.width == call.image->width &&
               call.height == call.image->height && ox == std::floor(ox) && oy == std::floor(oy) && ox <= 0 &&
               oy <= 0 && ox + call.width >= w && oy + call.height >= h && opaque(call.keep);
      break;
    }
    case Call::Kind::rect:
      area += area_of(call.v[0], call.v[1], call.v[2], call.v[3], int(w), int(h));
      bound(std::min(call.v[0], call.v[2]), std::min(call.v[1], call.v[3]), std::max(call.v[0], call.v[2]),
            std::max(call.v[1], call.v[3]));
      covers = call.color.a == 255 && call.alpha >= 1 && std::min(call.v[0], call.v[2]) <= 0 &&
               std::min(call.v[1], call.v[3]) <= 0 && std::max(call.v[0], call.v[2]) >= w &&
               std::max(call.v[1], call.v[3]) >= h;
      break;
    case Call::Kind::ellipse:
      area += area_of(call.v[0] - call.v[4], call.v[1] - call.v[4], call.v[2] + call.v[4], call.v[3] + call.v[4],
                      int(w), int(h));
      bound(
          std::min(call.v[0], call.v[2]) - std::fabs(call.v[4]), std::min(call.v[1], call.v[3]) - std::fabs(call.v[4]),
          std::max(call.v[0], call.v[2]) + std::fabs(call.v[4]), std::max(call.v[1], call.v[3]) + std::fabs(call.v[4]));
      break;
    case Call::Kind::line:
      area += area_of(std::min(call.v[0], call.v[2]) - call.v[4], std::min(call.v[1], call.v[3]) - call.v[4],
                      std::max(call.v[0], call.v[2]) + call.v[4], std::max(call.v[1], call.v[3]) + call.v[4], int(w),
                      int(h));
      bound(
          std::min(call.v[0], call.v[2]) - std::fabs(call.v[4]), std::min(call.v[1], call.v[3]) - std::fabs(call.v[4]),
          std::max(call.v[0], call.v[2]) + std::fabs(call.v[4]), std::max(call.v[1], call.v[3]) + std::fabs(call.v[4]));
      break;
  }
  return true;
}

// image_part copies a picture unturned and unscaled within a millionth of a whole pixel as if it lay
// there: placed exactly there, an object still creeping by a billionth of a pixel (half the way
// left each frame) draws the same call as the frame before.
void Renderer::snap_to_whole_pixel(Call& call) {
  const DrawParams& p = call.params;
  if (call.kind != Call::Kind::image || call.has_corners || p.angle != 0 || p.xscale != 1 || p.yscale != 1) return;
  double anchor_x = call.v[0] - std::max(call.left, 0), anchor_y = call.v[1] - std::max(call.top, 0);
  double ox = call.v[2] - anchor_x, oy = call.v[3] - anchor_y;
  double rx = std::floor(ox + 0.5), ry = std::floor(oy + 0.5);
  if (!(std::fabs(ox - rx) < 1e-6 && std::fabs(oy - ry) < 1e-6 && std::fabs(rx) < 1e9 && std::fabs(ry) < 1e9)) return;
  double x = rx + anchor_x, y = ry + anchor_y;
  if (x - anchor_x == rx && y - anchor_y == ry) call.v[2] = x, call.v[3] = y;
}

void Renderer::issue(Call call) {
  call.antialias = antialias_;
  snap_to_whole_pixel(call);
  bool on_screen = &current_target() == &screen_;
  if (!on_screen && !target_stack_.empty() && open_stream(target_stack_.back())) {
    record(target_stack_.back(), std::move(call));
    return;
  }
  if (!open_ || !on_screen) {
    if (on_screen) screen_known_ = false;
    run(call);
    return;
  }
  PixelClip box;
  bool covers = false;
  double area = 0;
  if (!measure(call, screen_.width, screen_.height, box, covers, area)) return;  // off the screen: draws nothing
  call.opaque = covers;
  area_ += area;
  call.area_so_far = area_;
  call.box = box;
  size_t i = calls_.size();
  if (covers && first_cover_ == no_cover) first_cover_ = i;
  if (same_as_last_ && i < last_calls_.size() && last_calls_[i].same(call))
    ++matched_;
  else
    same_as_last_ = false;
  calls_.push_back(std::move(call));
  if (owing_) {
    // Waiting to see what changed, or whether the frame begins as the copy's did.
    if (deferring_) return;
    if (i + 1 < copy_calls_.size() && copy_calls_[i].same(calls_.back())) return;
    pay();
    return;
  }
  run(calls_.back());
  keep_copy_after(i);
}

void Renderer::keep_copy_after(size_t i) {
  if (i + 1 == copy_wanted_ && matched_ >= copy_wanted_ && first_cover_ <= i) {
    copy_ = screen_;
    copy_calls_.assign(calls_.begin(), calls_.begin() + ptrdiff_t(copy_wanted_));
  }
}

size_t Renderer::calls_after_shot() const {
  std::shared_ptr<const Image> shot = shot_.lock();
  if (!shot || first_cover_ == no_cover) return 0;
  // A cover is drawn whole at a whole pixel; of the screen's size, it lies at 0, 0.
  const Call& cover = calls_[first_cover_];
  bool is_shot = cover.kind == Call::Kind::image && cover.image == shot.get() && shot->width == screen_.width &&
                 shot->height == screen_.height;
  return is_shot ? first_cover_ + 1 : 0;
}

void Renderer::pay() {
  if (!owing_) return;
  // Nothing of the frame drawn yet: the screen holds what the last frame left.
  size_t shot = deferring_ ? calls_after_shot() : 0;
  owing_ = deferring_ = false;
  size_t start = 0, n = calls_.size(), kept = copy_calls_.size();
  size_t same = 0;
  while (same < std::min(n, kept) && copy_calls_[same].same(calls_[same])) ++same;
  if (kept > 0 && same == kept && kept >= shot) {
    std::copy(copy_.pixels.begin(), copy_.pixels.end(), screen_.pixels.begin());
    start = kept;
    copied_ = kept;
  } else if (shot > 0) {
    start = copied_ = shot;
  }
  if (same < std::min(n, kept)) copy_calls_.clear();  // not the frame it was made in
  for (size_t k = start; k < n; ++k) {
    run(calls_[k]);
    keep_copy_after(k);
  }
}

bool Renderer::moved_pixels_only(const Call& now, const Call& before) {
  if (now.changed_from == nullptr || now.changed_from != before.image) return false;
  const DrawParams& p = now.params;
  if (p.xscale != 1 || p.yscale != 1 || p.angle != 0 || now.has_corners) return false;
  if (now.v[2] != std::floor(now.v[2]) || now.v[3] != std::floor(now.v[3])) return false;
  Call same_image = now;
  same_image.image = before.image;
  return same_image.same(before);
}

bool Renderer::redraw_changes() {
  // The screen holds what the last frame's calls drew; from a cover both frames share,
  // a pixel no changed call touches comes out as it is.
  size_t c = first_cover_;
  if (c == no_cover || c >= last_calls_.size() || !calls_[c].same(last_calls_[c])) return false;
  // The parts that changed, apart from each other, so that no pixel is drawn twice.
  std::vector<PixelClip> parts;
  auto meet = [](const PixelClip& a, const PixelClip& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  auto add = [&](PixelClip b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    for (size_t k = 0; k < parts.size();) {
      if (!meet(parts[k], b)) {
        ++k;
        continue;
      }
      b = {std::min(b.x0, parts[k].x0), std::min(b.y0, parts[k].y0), std::max(b.x1, parts[k].x1),
           std::max(b.y1, parts[k].y1)};
      parts.erase(parts.begin() + ptrdiff_t(k));
      k = 0;  // the grown part may meet one passed already
    }
    parts.push_back(b);
  };
  // Calls paired with the last frame's in order: a pixel that no unpaired call touches meets the
  // same calls in both frames.
  auto pairs = [&](size_t i, size_t j) {
    return calls_[i].same(last_calls_[j]) || moved_pixels_only(calls_[i], last_calls_[j]);
  };
  auto alike = [&](size_t i, size_t j) {
    const Call &now = calls_[i], &before = last_calls_[j];
    if (now.same(before)) return true;
    if (!moved_pixels_only(now, before)) return false;
    // A surface drawn whole-pixel and unscaled: only the pixels that changed in it change on the screen.
    int dx = int(now.v[2]), dy = int(now.v[3]);
    for (const PixelClip& band : now.changed)
      add({std::max(band.x0 + dx, 0), std::max(band.y0 + dy, 0), std::min(band.x1 + dx, screen_.width),
           std::min(band.y1 + dy, screen_.height)});
    return true;
  };
  // From the front and from the back, then in between: where a call came or went (a bubble, a
  // surface let go) or a few of them, the pairing picks up again after them.
  size_t n = calls_.size(), m = last_calls_.size(), front = c + 1, back = 0;
  while (front < n && front < m && alike(front, front)) ++front;
  while (n - back > front && m - back > front && alike(n - 1 - back, m - 1 - back)) ++back;
  constexpr size_t look_ahead = 4;
  // Calls after all of the last frame's (a veil and a panel opening over it) are drawn whole on
  // what the others give.
  size_t tail = n;
  for (size_t i = front, j = front; i < n - back || j < m - back;) {
    if (back == 0 && j == m) {
      tail = i;
      break;
    }
    if (i < n - back && j < m - back && alike(i, j)) {
      ++i, ++j;
      continue;
    }
    size_t came = 0, went = 0;
    for (size_t k = 1; k <= look_ahead && !came && !went; ++k) {
      if (j < m - back && i + k < n - back && pairs(i + k, j)) came = k;
      if (i < n - back && j + k < m - back && pairs(i, j + k)) went = k;
    }
    if (came) {
      for (; came > 0; --came) add(calls_[i++].box);
    } else if (went) {
      for (; went > 0; --went) add(last_calls_[j++].box);
    } else {
      if (i < n - back) add(calls_[i++].box);
      if (j < m - back) add(last_calls_[j++].box);
    }
    if (parts.size() > 16) return false;
  }
  copied_ = tail;
  double changed = 0, screen = double(screen_.width) * screen_.height;
  for (const PixelClip& part : parts) changed += double(part.x1 - part.x0) * (part.y1 - part.y0);
  if (changed > screen / 2) return false;
  // Where the frame begins as the kept copy's did, a part starts from the copy's pixels
  // (what those calls give unclipped) and only the calls after them are drawn.
  size_t from = c, kept = copy_calls_.size();
  if (kept > c + 1 && kept <= tail && copy_.width == screen_.width && copy_.height == screen_.height) {
    size_t same = 0;
    while (same < kept && copy_calls_[same].same(calls_[same])) ++same;
    if (same == kept) from = kept;
  }
  // Each part, and the call its pixels begin from: where an opaque picture (a panel under a
  // list) hides most of it, that picture's columns begin there.
  struct Piece {
    PixelClip clip;
    size_t start;
  };
  std::vector<Piece> pieces;
  for (const PixelClip& part : parts) {
    size_t cover = no_cover;
    int x0 = 0, x1 = 0;
    for (size_t i = tail; i-- > from;)
      if (meet(calls_[i].box, part) && hidden_columns(calls_[i], part, x0, x1)) {
        cover = i;
        break;
      }
    if (cover == no_cover) {
      pieces.push_back({part, from});
      continue;
    }
    pieces.push_back({{part.x0, part.y0, x0, part.y1}, from});
    pieces.push_back({{x0, part.y0, x1, part.y1}, cover});
    pieces.push_back({{x1, part.y0, part.x1, part.y1}, from});
  }
  std::erase_if(pieces, [](const Piece& p) { return p.clip.x0 >= p.clip.x1 || p.clip.y0 >= p.clip.y1; });
  // Shapes go through the coverage rasterizer, which cannot leave part of a shape out and give the same bits.
  for (const Piece& piece : pieces)
    for (size_t i = piece.start; i < tail; ++i) {
      const Call& call = calls_[i];
      bool rasterized = call.kind == Call::Kind::line || (call.kind == Call::Kind::ellipse && !(call.v[4] > 0));
      if (rasterized && meet(call.box, piece.clip)) return false;
    }
  clipping_ = true;
  for (const Piece& piece : pieces) {
    clip_ = piece.clip;
    if (piece.start == from && from > c)
      for (int y = clip_.y0; y < clip_.y1; ++y)
        std::copy(copy_.row(y) + clip_.x0, copy_.row(y) + clip_.x1, screen_.row(y) + clip_.x0);
    for (size_t i = piece.start; i < tail; ++i)
      if (meet(calls_[i].box, clip_)) run(calls_[i]);
  }
  clipping_ = false;
  for (size_t i = tail; i < n; ++i) run(calls_[i]);
  for (size_t i = from; i < tail; ++i)
    for (const PixelClip& part : parts)
      if (meet(calls_[i].box, part)) {
        --copied_;
        break;
      }
  return true;
}

void Renderer::settle_now() {
  if (framing_) whole_ = false;
  pay();
  open_ = false;
}

void Renderer::begin_frame() {
  if (framing_) end_frame();
  framing_ = true;
  open_ = keeping_ && target_stack_.empty();
  whole_ = open_;
  calls_.clear();
  deferring_ = open_ && screen_known_;
  owing_ = open_ && (deferring_ || !copy_calls_.empty());
  if (!deferring_) shot_.reset();
  first_cover_ = no_cover;
  same_as_last_ = true;
  area_ = 0;
  copied_ = 0;
  matched_ = 0;
}

void Renderer::end_frame() {
  if (owing_ && deferring_ && redraw_changes()) owing_ = deferring_ = false;
  pay();
  shot_.reset();
  framing_ = open_ = false;
  screen_known_ = whole_;
  // The calls this frame began with as the last did are worth a copy next time, when they are many.
  copy_wanted_ = 0;
  double screen = double(screen_.width) * screen_.height;
  if (matched_ > copy_calls_.size() && calls_[matched_ - 1].area_so_far >= copy_pays_after_screens * screen)
    copy_wanted_ = matched_;
  std::swap(last_calls_, calls_);
  calls_.clear();
}

PixelClip Renderer::clip_of(const Image& dst) const { return clipping_ && &dst == &screen_ ? clip_ : PixelClip{}; }

}  // namespace quillon
