#include "platform/sdl/renderer_blend.h"

#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BW_BLEND_AVX2 1
#endif

namespace bw::sdl {

namespace {

// v / 255, rounded down, for every v up to 255 * 255: a multiply and a shift, where a
// division would take most of the loop's time. The vector loop below takes the same
// multiply in 16-bit lanes ((v * 32897) >> 16, then >> 7).
inline Uint32 by255(Uint32 v) { return (v * 32897u) >> 23; }

// One pixel at an opacity or in a colour, in SDL's order for that case: the colour and the
// alpha modulated, the colour premultiplied by the alpha (a no-op at full alpha, so not
// skipped there), then blended.
inline Uint32 blendPixel(Uint32 s, Uint32 d, Uint32 m, Uint32 mr, Uint32 mg, Uint32 mb, Uint32 keepAlpha) {
  const Uint32 a = by255((s >> 24) * m), k = 255 - a;
  const Uint32 r = by255(by255((s >> 16 & 0xFF) * mr) * a), g = by255(by255((s >> 8 & 0xFF) * mg) * a),
               b = by255(by255((s & 0xFF) * mb) * a);
  const Uint32 dr = r + by255(k * (d >> 16 & 0xFF)), dg = g + by255(k * (d >> 8 & 0xFF)), db = b + by255(k * (d & 0xFF));
  const Uint32 da = (a + by255(k * (d >> 24))) & keepAlpha;
  return da << 24 | dr << 16 | dg << 8 | db;
}

// One pixel at full opacity in white, as SDL's own loop for that case gives it: a clear
// pixel leaves the target, an opaque one replaces it whole, any other is blended by
// shifts (the alpha byte as if its colour were 255).
inline Uint32 plainPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const Uint32 k = 255 - a;
  Uint32 out = ((255 * a >> 8) + ((d >> 24) * k >> 8)) << 24;
  for (const int shift : {0, 8, 16}) out |= (((s >> shift & 0xFF) * a >> 8) + ((d >> shift & 0xFF) * k >> 8)) << shift;
  return out;
}

#if defined(__SSE2__)
// by255 on eight 16-bit lanes.
inline __m128i by255x8(__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(32897))), 7); }

// Each pixel's alpha (lane 3 of four) spread over its four 16-bit lanes.
inline __m128i spreadAlpha(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes (b, g, r, a each), the same steps as blendPixel: `mod` holds
// the colour and the opacity for the alpha lane, `alphaLane` is 0xFFFF in the alpha lanes,
// `keep` masks the written alpha (none for a target without one).
inline __m128i blendTwo(__m128i s, __m128i d, __m128i mod, __m128i alphaLane, __m128i keep) {
  const __m128i t = by255x8(_mm_mullo_epi16(s, mod));  // colour and alpha modulated
  // In the alpha lane 255, so the alpha premultiplies the colour and is kept itself.
  __m128i a = spreadAlpha(t);
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
  a = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
  const __m128i c = by255x8(_mm_mullo_epi16(t, a));
  return _mm_and_si128(_mm_add_epi16(c, by255x8(_mm_mullo_epi16(k, d))), keep);
}

// Two pixels the way plainPixel blends a partly clear one.
inline __m128i plainTwo(__m128i s, __m128i d, __m128i alphaLane) {
  const __m128i a = spreadAlpha(s);
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, by), 8), _mm_srli_epi16(_mm_mullo_epi16(d, k), 8));
}
#endif

#if defined(BW_BLEND_AVX2)
// The same steps as blendTwo and plainTwo on four pixels, where the processor has AVX2:
// each 128-bit half of a register is one blendTwo, so every pixel is the same as there.
#define BW_AVX2 __attribute__((target("avx2")))
BW_AVX2 inline __m256i by255x16(__m256i v) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(32897))), 7);
}

BW_AVX2 inline __m256i spreadAlpha16(__m256i v) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

BW_AVX2 inline __m256i blendFour(__m256i s, __m256i d, __m256i mod, __m256i alphaLane, __m256i keep) {
  const __m256i t = by255x16(_mm256_mullo_epi16(s, mod));
  __m256i a = spreadAlpha16(t);
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  a = _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, _mm256_set1_epi16(255)));
  const __m256i c = by255x16(_mm256_mullo_epi16(t, a));
  return _mm256_and_si256(_mm256_add_epi16(c, by255x16(_mm256_mullo_epi16(k, d))), keep);
}

BW_AVX2 inline __m256i plainFour(__m256i s, __m256i d, __m256i alphaLane) {
  const __m256i a = spreadAlpha16(s);
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i by = _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, _mm256_set1_epi16(255)));
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, by), 8), _mm256_srli_epi16(_mm256_mullo_epi16(d, k), 8));
}

// Eight pixels at a step of a row, as the four-pixel loop does them; returns how many it
// did (a multiple of eight), the rest left to that loop.
BW_AVX2 int blendRowAvx2(const Uint32* __restrict in, Uint32* __restrict out, int n, bool plain, Uint32 m, Uint32 mr,
                         Uint32 mg, Uint32 mb, Uint32 keepAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const auto lane = [](Uint32 v) { return static_cast<short>(v); };
  const __m256i mod = _mm256_set_epi16(lane(m), lane(mr), lane(mg), lane(mb), lane(m), lane(mr), lane(mg), lane(mb), lane(m),
                                       lane(mr), lane(mg), lane(mb), lane(m), lane(mr), lane(mg), lane(mb));
  const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const short ka = lane(keepAlpha);
  const __m256i keep = _mm256_set_epi16(ka, 255, 255, 255, ka, 255, 255, 255, ka, 255, 255, 255, ka, 255, 255, 255);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i alphas = _mm256_and_si256(s, alphaBytes);
    const __m256i clear = _mm256_cmpeq_epi32(alphas, zero);
    const bool allClear = _mm256_movemask_epi8(clear) == -1;
    if (plain) {
      const __m256i opaque = _mm256_cmpeq_epi32(alphas, alphaBytes);
      if (allClear) continue;
      if (_mm256_movemask_epi8(opaque) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), s);
        continue;
      }
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
      const __m256i blended =
          _mm256_packus_epi16(plainFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), alphaLane),
                              plainFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), alphaLane));
      const __m256i either = _mm256_or_si256(_mm256_and_si256(opaque, s), _mm256_and_si256(clear, d));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                          _mm256_or_si256(either, _mm256_andnot_si256(_mm256_or_si256(opaque, clear), blended)));
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
    if (allClear) {
      if (!keepAlpha) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_andnot_si256(alphaBytes, d));
      continue;
    }
    const __m256i low = blendFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod, alphaLane, keep);
    const __m256i high = blendFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod, alphaLane, keep);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
  }
  return x;
}
#undef BW_AVX2

bool wide = __builtin_cpu_supports("avx2");
#endif

}  // namespace

bool useWideBlend(bool on) {
#if defined(BW_BLEND_AVX2)
  const bool was = wide;
  wide = on && __builtin_cpu_supports("avx2");
  return was;
#else
  (void)on;
  return false;
#endif
}

bool canBlendDirectly(const SDL_Surface* from, const SDL_Surface* to) {
  if (!from || !to || SDL_MUSTLOCK(from) || SDL_MUSTLOCK(to)) return false;
  const Uint32 target = to->format->format;
  return from->format->format == SDL_PIXELFORMAT_ARGB8888 &&
         (target == SDL_PIXELFORMAT_ARGB8888 || target == SDL_PIXELFORMAT_RGB888);
}

void blendDirectly(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& at, const SDL_Rect& clip,
                   std::uint8_t alpha, SDL_Color colour) {
  SDL_Rect area{0, 0, 0, 0};
  const SDL_Rect whole{0, 0, to->w, to->h};
  if (!SDL_IntersectRect(&at, &clip, &area) || !SDL_IntersectRect(&area, &whole, &area)) return;
  const Uint32 keepAlpha = to->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFFu : 0u;
  const Uint32 m = alpha, mr = colour.r, mg = colour.g, mb = colour.b;
  const bool plain = !needsModulation(alpha, colour);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = _mm_set_epi16(static_cast<short>(m), static_cast<short>(mr), static_cast<short>(mg),
                                    static_cast<short>(mb), static_cast<short>(m), static_cast<short>(mr),
                                    static_cast<short>(mg), static_cast<short>(mb));
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i keep = _mm_set_epi16(static_cast<short>(keepAlpha), 255, 255, 255, static_cast<short>(keepAlpha), 255, 255, 255);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#endif
  // Copied out of the rects, which the stores below cannot then be thought to change.
  const int x0 = area.x, y0 = area.y, y1 = area.y + area.h, n = area.w, fromX = area.x - at.x, fromY = at.y;
  for (int y = y0; y < y1; ++y) {
    const Uint32* __restrict in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                     static_cast<std::ptrdiff_t>(y - fromY) * from->pitch) +
                     fromX;
    Uint32* __restrict out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch) +
                x0;
    int x = 0;
#if defined(BW_BLEND_AVX2)
    if (wide) x = blendRowAvx2(in, out, n, plain, m, mr, mg, mb, keepAlpha);
#endif
#if defined(__SSE2__)
    // Four pixels at a step.
    for (; x + 4 <= n; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i alphas = _mm_and_si128(s, alphaBytes);
      const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
      if (plain) {
        // The target is read only where it shows through: an image's opaque middle is
        // written as a copy would write it.
        const __m128i opaque = _mm_cmpeq_epi32(alphas, alphaBytes);
        const int opaqueBits = _mm_movemask_epi8(opaque), clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xFFFF) continue;  // a glow's corners, a sparkle's edge
        if (opaqueBits == 0xFFFF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
          continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i blended = _mm_packus_epi16(plainTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alphaLane),
                                                 plainTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alphaLane));
        const __m128i either = _mm_or_si128(_mm_and_si128(opaque, s), _mm_and_si128(clear, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(either, _mm_andnot_si128(_mm_or_si128(opaque, clear), blended)));
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      // Four clear pixels leave the target's colour as it is; a target without alpha has
      // its unused byte written 0, as SDL does at an opacity.
      if (_mm_movemask_epi8(clear) == 0xFFFF) {
        if (!keepAlpha) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_andnot_si128(alphaBytes, d));
        continue;
      }
      const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod, alphaLane, keep);
      const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod, alphaLane, keep);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    if (plain) {
      for (; x < n; ++x) out[x] = plainPixel(in[x], out[x]);
    } else {
      for (; x < n; ++x) out[x] = blendPixel(in[x], out[x], m, mr, mg, mb, keepAlpha);
    }
  }
}

}  // namespace bw::sdl
