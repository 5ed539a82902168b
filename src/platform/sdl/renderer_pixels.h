#pragma once
// Small pixel-rectangle helpers and the digest of what decides a node's pixels, shared
// by the scene renderer's files (listing and damage, drawing, clipping).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

#include "display/geometry.h"
#include "display/label.h"
#include "platform/sdl/viewport.h"

namespace bw::sdl::renderer_detail {

inline Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

inline Color3 scaled(Color3 c, double k) {
  return {static_cast<std::uint8_t>(c.r * k), static_cast<std::uint8_t>(c.g * k), static_cast<std::uint8_t>(c.b * k)};
}

// A pixel coordinate as an int: a node placed or scaled far off the screen (or a NaN)
// must not overflow the conversion.
inline int pixel(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e9, 1e9)); }

inline SDL_Rect outerPixels(const PixelRect& r) {
  const int x0 = pixel(std::floor(r.x)), y0 = pixel(std::floor(r.y));
  const int x1 = pixel(std::ceil(static_cast<double>(r.x) + r.w)), y1 = pixel(std::ceil(static_cast<double>(r.y) + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

inline SDL_FRect toF(const PixelRect& p) { return {p.x, p.y, p.w, p.h}; }

// Where a block of w x h pixels goes inside a box, by the label's alignment.
inline SDL_FPoint placeIn(const PixelRect& box, float w, float h, TextAlign ha, VerticalAlign va) {
  const float x = ha == TextAlign::Left ? box.x : ha == TextAlign::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
  const float y = va == VerticalAlign::Top      ? box.y
                  : va == VerticalAlign::Bottom ? box.y + box.h - h
                                                : box.y + (box.h - h) / 2;
  return {x, y};
}

inline int alignCode(TextAlign a) { return a == TextAlign::Left ? 0 : a == TextAlign::Right ? 2 : 1; }

// Digests of what decides a node's pixels.
struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  Digest& add(std::uint64_t v) {
    value = (value ^ v) * 1099511628211ull;
    value ^= value >> 29;
    return *this;
  }
  Digest& add(double v) { return add(static_cast<std::uint64_t>(std::llround(v * 4096.0))); }
  Digest& add(const void* p) { return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  Digest& add(std::string_view text) { return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text))); }
  Digest& add(const SDL_Rect& r) {
    return add(static_cast<std::uint64_t>(r.x)).add(static_cast<std::uint64_t>(r.y)).add(static_cast<std::uint64_t>(r.w)).add(static_cast<std::uint64_t>(r.h));
  }
  Digest& add(const SDL_FRect& r) { return add(static_cast<double>(r.x)).add(static_cast<double>(r.y)).add(static_cast<double>(r.w)).add(static_cast<double>(r.h)); }
  Digest& add(Color3 c) { return add(static_cast<std::uint64_t>(c.r << 16 | c.g << 8 | c.b)); }
};

inline bool meets(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

inline SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

inline long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Nearest whole pixels of a drawn rect: a texture of exactly that size is copied one to one.
inline SDL_Rect snapped(const SDL_FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
          static_cast<int>(std::lround(r.h))};
}

inline SDL_Rect offset(const SDL_Rect& r, const SDL_Point& by) { return {r.x + by.x, r.y + by.y, r.w, r.h}; }

}  // namespace bw::sdl::renderer_detail
