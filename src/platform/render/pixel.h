#pragma once
// Integer arithmetic on packed premultiplied pixels, two channels per 32-bit
// word at a time (R and B in the low bytes of each half, G and A in the high).

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// 256-bit vectors are taken when the processor has them, on x86-64 builds of gcc and clang.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(QUILLON_NO_WIDE)
#define QUILLON_WIDE 1
#include <immintrin.h>

#include <atomic>
#endif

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

// The same as over without branches, for loops the compiler can vectorize.
inline uint32_t over_flat(uint32_t dst, uint32_t src) { return src + scale255(dst, 255 - (src >> 24)); }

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

namespace quillon::pixel {

// Whole rows. With SSE2 four pixels go at a time in 16-bit lanes; the
// arithmetic per channel is exactly that of the scalar forms above, so the
// results are the same bits with or without it.
#if defined(__SSE2__)
namespace sse {

inline __m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (x + 128 + ((x + 128) >> 8)) >> 8 in each lane, as ((x + 128) * 257) >> 16:
// the same number for every x a product of two bytes can be, in fewer steps.
inline __m128i div255(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

inline __m128i alphas(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

// Two pixels in 16-bit lanes.
inline __m128i over(__m128i d, __m128i s) {
  return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alphas(s)))));
}

inline __m128i over4(__m128i d, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = over(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
  __m128i hi = over(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i scale256_4(__m128i s, uint32_t m) {
  const __m128i zero = _mm_setzero_si128(), mm = _mm_set1_epi16(short(m)), half = _mm_set1_epi16(128);
  __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), mm), half), 8);
  __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), mm), half), 8);
  return _mm_packus_epi16(lo, hi);
}

inline __m128i lerp4(__m128i a, __m128i b, uint32_t w) {
  const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(short(256 - w)), wb = _mm_set1_epi16(short(w)),
                half = _mm_set1_epi16(128);
  auto mix = [&](__m128i x, __m128i y) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, wa), _mm_mullo_epi16(y, wb)), half), 8);
  };
  return _mm_packus_epi16(mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                          mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)));
}

// Four pixels times a colour channel by channel, as multiply() does.
inline __m128i multiply4(__m128i s, __m128i m16) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m16));
  __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m16));
  return _mm_packus_epi16(lo, hi);
}

// All four alphas 255 / all four pixels zero.
inline bool opaque4(__m128i s) { return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & 0x8888) == 0x8888; }
inline bool clear4(__m128i s) { return _mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) == 0xFFFF; }

}  // namespace sse
#endif

#if defined(QUILLON_WIDE)
// Eight pixels at a time where the processor has 256-bit integer vectors (a
// choice made once, at run time): the same lane arithmetic as sse, each
// 128-bit half of a register doing what one sse register does.
#define QUILLON_WIDE_CODE __attribute__((target("avx2")))
inline bool processor_has_wide_vectors() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
inline std::atomic<bool>& wide_vectors_allowed() {
  static std::atomic<bool> allowed{true};
  return allowed;
}
inline bool wide_vectors() {
  return processor_has_wide_vectors() && wide_vectors_allowed().load(std::memory_order_relaxed);
}
namespace avx {

QUILLON_WIDE_CODE inline __m256i load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
QUILLON_WIDE_CODE inline void store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
QUILLON_WIDE_CODE inline __m256i div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
QUILLON_WIDE_CODE inline __m256i alphas(__m256i v) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}
QUILLON_WIDE_CODE inline __m256i over(__m256i d, __m256i s) {
  return _mm256_add_epi16(s, div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alphas(s)))));
}
QUILLON_WIDE_CODE inline __m256i over8(__m256i d, __m256i s) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = over(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
  __m256i hi = over(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
  return _mm256_packus_epi16(lo, hi);
}
QUILLON_WIDE_CODE inline __m256i scale256_8(__m256i s, uint32_t m) {
  const __m256i zero = _mm256_setzero_si256(), mm = _mm256_set1_epi16(short(m)), half = _mm256_set1_epi16(128);
  __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), mm), half), 8);
  __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), mm), half), 8);
  return _mm256_packus_epi16(lo, hi);
}
QUILLON_WIDE_CODE inline __m256i multiply8(__m256i s, __m256i m16) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), m16));
  __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), m16));
  return _mm256_packus_epi16(lo, hi);
}
QUILLON_WIDE_CODE inline bool opaque8(__m256i s) {
  return (uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(-1)))) & 0x88888888u) == 0x88888888u;
}
QUILLON_WIDE_CODE inline bool clear8(__m256i s) { return _mm256_testz_si256(s, s); }

// One colour over n pixels, eight at a time as blend_fill does four; returns how many it did.
QUILLON_WIDE_CODE inline int blend_fill(uint32_t* dst, int n, uint32_t src) {
  const __m256i low_bytes = _mm256_set1_epi16(0x00FF), k = _mm256_set1_epi16(short(255 - (src >> 24))),
                s = _mm256_set1_epi32(int(src));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i d = load(dst + i);
    __m256i even = div255(_mm256_mullo_epi16(_mm256_and_si256(d, low_bytes), k));
    __m256i odd = div255(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), k));
    store(dst + i, _mm256_adds_epu8(_mm256_or_si256(even, _mm256_slli_epi16(odd, 8)), s));
  }
  return i;
}

QUILLON_WIDE_CODE inline int blend_row(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = load(src + i);
    if (clear8(s)) continue;
    store(dst + i, opaque8(s) ? s : over8(load(dst + i), s));
  }
  return i;
}

QUILLON_WIDE_CODE inline int blend_row_scaled(uint32_t* dst, const uint32_t* src, int n, uint32_t m) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = load(src + i);
    if (clear8(s)) continue;
    store(dst + i, over8(load(dst + i), scale256_8(s, m)));
  }
  return i;
}

QUILLON_WIDE_CODE inline int blend_row_multiplied(uint32_t* dst, const uint32_t* src, int n, uint32_t m) {
  const __m256i m16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(m)), _mm256_setzero_si256());
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = load(src + i);
    if (clear8(s)) continue;
    store(dst + i, over8(load(dst + i), multiply8(s, m16)));
  }
  return i;
}

QUILLON_WIDE_CODE inline int lerp_row(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
  const __m256i zero = _mm256_setzero_si256(), wa = _mm256_set1_epi16(short(256 - w)), wb = _mm256_set1_epi16(short(w)),
                half = _mm256_set1_epi16(128);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i x = load(a + i), y = load(b + i);
    __m256i lo =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), wa),
                                                            _mm256_mullo_epi16(_mm256_unpacklo_epi8(y, zero), wb)),
                                           half),
                          8);
    __m256i hi =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), wa),
                                                            _mm256_mullo_epi16(_mm256_unpackhi_epi8(y, zero), wb)),
                                           half),
                          8);
    store(out + i, _mm256_packus_epi16(lo, hi));
  }
  return i;
}

// The AND of n pixels, sixteen at a time; returns how many it did.
QUILLON_WIDE_CODE inline int and_row(const uint32_t* p, int n, uint32_t& all) {
  __m256i a = _mm256_set1_epi32(-1), b = a;
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    a = _mm256_and_si256(a, load(p + i));
    b = _mm256_and_si256(b, load(p + i + 8));
  }
  __m128i c = _mm_and_si128(_mm256_castsi256_si128(_mm256_and_si256(a, b)),
                            _mm256_extracti128_si256(_mm256_and_si256(a, b), 1));
  c = _mm_and_si128(c, _mm_shuffle_epi32(c, 0x4E));
  c = _mm_and_si128(c, _mm_shuffle_epi32(c, 0xB1));
  all &= uint32_t(_mm_cvtsi128_si32(c));
  return i;
}

}  // namespace avx
#endif

// Tests turn the wide kernels off to see that the narrower ones give the same bits.
inline void allow_wide_vectors([[maybe_unused]] bool on) {
#if defined(QUILLON_WIDE)
  wide_vectors_allowed().store(on, std::memory_order_relaxed);
#endif
}

// Every alpha 255.
inline bool opaque_row(const uint32_t* p, int n) {
  uint32_t all = 0xFFFFFFFFu;
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::and_row(p, n, all);
#endif
#if defined(__SSE2__)
  __m128i a = _mm_set1_epi32(-1), b = a;
  for (; i + 8 <= n; i += 8) {
    a = _mm_and_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    b = _mm_and_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 4)));
  }
  a = _mm_and_si128(a, b);
  a = _mm_and_si128(a, _mm_shuffle_epi32(a, 0x4E));
  a = _mm_and_si128(a, _mm_shuffle_epi32(a, 0xB1));
  all &= uint32_t(_mm_cvtsi128_si32(a));
#endif
  for (; i < n; ++i) all &= p[i];
  return all >> 24 == 255;
}

// dst[i] = src[i] over dst[i].
inline void blend_row(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::blend_row(dst, src, n);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i s = sse::load(src + i);
    if (sse::clear4(s)) continue;
    sse::store(dst + i, sse::opaque4(s) ? s : sse::over4(sse::load(dst + i), s));
  }
#endif
  for (; i < n; ++i) blend(dst[i], src[i]);
}

// dst[i] = (src[i] * m / 256) over dst[i], m in 0..256.
inline void blend_row_scaled(uint32_t* dst, const uint32_t* src, int n, uint32_t m) {
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::blend_row_scaled(dst, src, n, m);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i s = sse::load(src + i);
    if (sse::clear4(s)) continue;
    sse::store(dst + i, sse::over4(sse::load(dst + i), sse::scale256_4(s, m)));
  }
#endif
  for (; i < n; ++i) {
    if (src[i]) blend(dst[i], scale256(src[i], m));
  }
}

// dst[i] = multiply(src[i], m) over dst[i]: a tinted row.
inline void blend_row_multiplied(uint32_t* dst, const uint32_t* src, int n, uint32_t m) {
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::blend_row_multiplied(dst, src, n, m);
#endif
#if defined(__SSE2__)
  const __m128i m16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), _mm_setzero_si128());
  for (; i + 4 <= n; i += 4) {
    __m128i s = sse::load(src + i);
    if (sse::clear4(s)) continue;
    sse::store(dst + i, sse::over4(sse::load(dst + i), sse::multiply4(s, m16)));
  }
#endif
  for (; i < n; ++i) {
    if (src[i]) blend(dst[i], multiply(src[i], m));
  }
}

// One colour over a row.
inline void blend_fill(uint32_t* dst, int n, uint32_t src) {
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::blend_fill(dst, n, src);
#endif
#if defined(__SSE2__)
  // The channels stay in place, odd and even bytes apart in 16-bit lanes;
  // adding the colour with unsigned saturation is the 16-bit sum packed.
  const __m128i low_bytes = _mm_set1_epi16(0x00FF), k = _mm_set1_epi16(short(255 - (src >> 24))),
                half = _mm_set1_epi16(128), by257 = _mm_set1_epi16(257), s = _mm_set1_epi32(int(src));
  auto scaled = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, k), half), by257); };
  for (; i + 4 <= n; i += 4) {
    __m128i d = sse::load(dst + i);
    __m128i even = scaled(_mm_and_si128(d, low_bytes)), odd = scaled(_mm_srli_epi16(d, 8));
    sse::store(dst + i, _mm_adds_epu8(_mm_or_si128(even, _mm_slli_epi16(odd, 8)), s));
  }
#endif
  for (; i < n; ++i) dst[i] = over_flat(dst[i], src);
}

// out[i] = lerp(a[i], b[i], w) as in lerp().
inline void lerp_row(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
  int i = 0;
#if defined(QUILLON_WIDE)
  if (wide_vectors()) i = avx::lerp_row(out, a, b, n, w);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) sse::store(out + i, sse::lerp4(sse::load(a + i), sse::load(b + i), w));
#endif
  for (; i < n; ++i) out[i] = lerp(a[i], b[i], w);
}

}  // namespace quillon::pixel
