/*
 * fit sets the scale and offsets that the conversions share, each flipping y through designH.
 */
#include "platform/sdl/viewport.h"

#include <algorithm>

namespace bw::sdl {

Viewport Viewport::fit(int outputW, int outputH, double designW, double designH) {
  Viewport v;
  v.designW = designW;
  v.designH = designH;
  // A zero or negative size keeps scale 1, so toDesign can still divide by it.
  if (outputW <= 0 || outputH <= 0) return v;
  // For 1920x1080 and 800x480: min(2.4, 2.25) = 2.25, giving x 60 and y 0.
  v.scale = std::min(outputW / designW, outputH / designH);
  v.x = (outputW - designW * v.scale) / 2;
  v.y = (outputH - designH * v.scale) / 2;
  return v;
}

Point Viewport::toDesign(double px, double py) const {
  return {(px - x) / scale, designH - (py - y) / scale};
}

Point Viewport::toPixels(Point design) const {
  return {x + design.x * scale, y + (designH - design.y) * scale};
}

PixelRect Viewport::toPixels(const Rect& r) const {
  // After the flip the rect's top edge has the smaller y.
  return {static_cast<float>(x + r.x * scale), static_cast<float>(y + (designH - r.top()) * scale),
          static_cast<float>(r.width * scale), static_cast<float>(r.height * scale)};
}

Viewport Viewport::shifted(double px, double py) const {
  Viewport v = *this;
  v.x -= px;
  v.y -= py;
  return v;
}

}  // namespace bw::sdl
