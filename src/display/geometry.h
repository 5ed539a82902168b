#pragma once
// Plain geometry of the display layer. Design coordinates: points of the 800 by 480
// screen, origin at the bottom left, y pointing up.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  double x = 0;  // left
  double y = 0;  // bottom
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double top() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Edges on the left and bottom are inside, those on the right and top are not, so two
  // rects side by side never both contain a point.
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < top(); }
  Rect intersect(const Rect& o) const {
    double l = std::max(x, o.x), b = std::max(y, o.y);
    double r = std::min(right(), o.right()), t = std::min(top(), o.top());
    return {l, b, std::max(0.0, r - l), std::max(0.0, t - b)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour tint, 0..255 per channel; white leaves an image as drawn.
struct Color3 {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  friend bool operator==(const Color3&, const Color3&) = default;
  // Channel-wise product, as a tint of a tint.
  Color3 operator*(const Color3& o) const {
    return {static_cast<std::uint8_t>(r * o.r / 255), static_cast<std::uint8_t>(g * o.g / 255),
            static_cast<std::uint8_t>(b * o.b / 255)};
  }
};

// Scale and translation (the scene graph has no rotation): p' = (a * p.x + tx, d * p.y + ty).
struct Affine {
  double a = 1;
  double d = 1;
  double tx = 0;
  double ty = 0;

  Point apply(Point p) const { return {a * p.x + tx, d * p.y + ty}; }
  // this after inner: first inner, then this.
  Affine operator*(const Affine& inner) const {
    return {a * inner.a, d * inner.d, a * inner.tx + tx, d * inner.ty + ty};
  }
  bool invertible() const { return a != 0 && d != 0; }
  Affine inverse() const { return {1 / a, 1 / d, -tx / a, -ty / d}; }
  Rect apply(const Rect& r) const {
    Point p0 = apply(Point{r.x, r.y});
    Point p1 = apply(Point{r.right(), r.top()});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
  }
};

}  // namespace bw
