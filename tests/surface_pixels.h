#pragma once
// Tolerant pixel checks on 800x480 renders in SDL_PIXELFORMAT_RGBA32 (what renderToSurface
// makes; convert a loaded PNG first): regions of colour with a tolerance, not byte-exact
// images, so the art may change without breaking the tests.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "display/geometry.h"

namespace bw::test_support {

struct Px {
  int r = 0, g = 0, b = 0;
};

inline Px pixel(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

// The pixel whose lower-left corner is a design point of an 800x480 render (y points up).
inline Px at(const SDL_Surface* s, double x, double y) {
  return pixel(s, static_cast<int>(x), 479 - static_cast<int>(y));
}

inline int distance(Px a, Px b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Pixels in a design rect that differ between two renders by more than a tolerance.
inline int differing(const SDL_Surface* a, const SDL_Surface* b, Rect r, int tolerance = 24) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < r.top(); ++y)
    for (int x = static_cast<int>(r.x); x < r.right(); ++x)
      if (distance(at(a, x, y), at(b, x, y)) > tolerance) ++n;
  return n;
}

// Pixels in a design rect that are close to a colour.
inline int near(const SDL_Surface* s, Rect r, Px colour, int tolerance) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < r.top(); ++y)
    for (int x = static_cast<int>(r.x); x < r.right(); ++x)
      if (distance(at(s, x, y), colour) <= tolerance) ++n;
  return n;
}

}  // namespace bw::test_support
