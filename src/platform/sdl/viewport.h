#pragma once
// Letter-boxed scaling of the 800x480 design screen into an output of any size: the
// largest uniform scale that fits, centred, with bars on the two spare sides. Maps design
// points (origin bottom-left, y up) to output pixels (origin top-left, y down) and back.
#include "display/geometry.h"

namespace bw::sdl {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Viewport {
  double x = 0, y = 0;      // top-left of the design area in output pixels
  double scale = 1;         // output pixels per design point
  double designW = 800, designH = 480;

  static Viewport fit(int outputW, int outputH, double designW = 800, double designH = 480);

  double width() const { return designW * scale; }
  double height() const { return designH * scale; }
  // An output pixel position (may lie in a bar) to the design point under it.
  Point toDesign(double px, double py) const;
  Point toPixels(Point design) const;
  // A design rect (bottom-left based) to the output rect it covers.
  PixelRect toPixels(const Rect& design) const;
  // The same viewport seen from a sub-target whose top-left is at (px, py) of this one.
  Viewport shifted(double px, double py) const;
};

}  // namespace bw::sdl
