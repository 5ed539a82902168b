#include "platform/sdl/renderer_blend.h"

namespace bw::sdl {

namespace {

// v / 255, exactly, for every v up to 255 * 255 (a multiply and a shift, where a division
// would take most of the loop's time).
inline Uint32 by255(Uint32 v) { return (v * 32897u) >> 23; }

}  // namespace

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
  // Copied out of the rects, which the stores below cannot then be thought to change.
  const int x0 = area.x, y0 = area.y, y1 = area.y + area.h, n = area.w, fromX = area.x - at.x, fromY = at.y;
  for (int y = y0; y < y1; ++y) {
    const Uint32* __restrict in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                     static_cast<std::ptrdiff_t>(y - fromY) * from->pitch) +
                     fromX;
    Uint32* __restrict out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch) +
                x0;
    for (int x = 0; x < n; ++x) {
      const Uint32 s = in[x], d = out[x];
      // SDL's order: the colour and the alpha modulated, the colour premultiplied by the
      // alpha (a no-op at full alpha, so not skipped there), then blended.
      const Uint32 a = by255((s >> 24) * m), k = 255 - a;
      const Uint32 r = by255(by255((s >> 16 & 0xFF) * mr) * a), g = by255(by255((s >> 8 & 0xFF) * mg) * a),
                   b = by255(by255((s & 0xFF) * mb) * a);
      const Uint32 dr = r + by255(k * (d >> 16 & 0xFF)), dg = g + by255(k * (d >> 8 & 0xFF)), db = b + by255(k * (d & 0xFF));
      const Uint32 da = (a + by255(k * (d >> 24))) & keepAlpha;
      out[x] = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

}  // namespace bw::sdl
