/*
 * Shapes and paints here are closures that take a position in points, and the combining functions
 * nest one shape inside another. Canvas evaluates a shape at pixel centres, turns the distance
 * into coverage and sends it to blend, where filling, shadows and masks meet and the clip applies.
 * Drawing therefore stacks in call order, and a clip affects only what is drawn after it. Colours
 * build up premultiplied in floats, and rgba8 converts them back to straight alpha at the end.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Rgba hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}
Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba withAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// White takes the alpha of c, so mixing changes the colour but not the opacity.
Rgba lighter(Rgba c, float amount) { return mix(c, Rgba{1, 1, 1, c.a}, amount); }
Rgba darker(Rgba c, float amount) { return mix(c, Rgba{0, 0, 0, c.a}, amount); }

Paint solid(Rgba c) {
  return [c](float, float) { return c; };
}
Paint linear(Pt from, Rgba c0, Pt to, Rgba c1) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  // The floor prevents a division by zero when both points coincide; t is then 0 and c0 fills the
  // plane.
  const float ll = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    const float t = clamp01(((x - from.x) * dx + (y - from.y) * dy) / ll);
    return mix(c0, c1, t);
  };
}
Paint radial(Pt centre, float radius, Rgba inner, Rgba outer) {
  return [=](float x, float y) { return mix(inner, outer, clamp01(len(x - centre.x, y - centre.y) / radius)); };
}

Sdf circle(float cx, float cy, float r) {
  return [=](float x, float y) { return len(x - cx, y - cy) - r; };
}
// Zero lies exactly on the outline, but distances along the longer axis come out short. With rx 10
// and ry 5, a point 20 right of the centre gives (2 - 1) * 5 = 5 instead of 10, so growing the
// shape by 1 moves that end by 2.
Sdf ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) { return (len((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry); };
}
Sdf roundRect(float x, float y, float w, float h, float r) {
  // hx and hy are the half sizes of the inner box left after taking off the corner radius, so r
  // should not exceed half the shorter side. For 82 by 140 with r 7 the centre gives max(-34, -63)
  // - 7 = -41, the distance to the nearer side.
  const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
  return [=](float px, float py) {
    const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
// Needs at least one point, since v[0] is read unconditionally. d holds the smallest squared
// distance to an edge, and s flips at each edge crossed on one side of the point, so an odd count
// means inside, whichever way the points run.
Sdf polygon(std::vector<Pt> v) {
  return [v = std::move(v)](float px, float py) {
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.0f;
    // j trails i and starts at the last point, which includes the closing edge.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      const float wx = px - v[i].x, wy = py - v[i].y;
      const float t = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-9f));
      const float bx = wx - ex * t, by = wy - ey * t;
      d = std::min(d, bx * bx + by * by);
      // The range in y is half-open, so a vertex shared by two edges is not counted twice and
      // horizontal edges never flip the sign.
      const bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Sdf segment(Pt a, Pt b, float halfWidth) {
  return [=](float px, float py) {
    const float bx = b.x - a.x, by = b.y - a.y, wx = px - a.x, wy = py - a.y;
    const float t = clamp01((wx * bx + wy * by) / std::max(bx * bx + by * by, 1e-9f));
    return len(wx - bx * t, wy - by * t) - halfWidth;
  };
}
Sdf unite(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Where the distances differ by k or more this is the plain minimum. Where they are equal it is k
// / 4 lower, which fills the joint: 2 and 2 with k 4 give 1. k must not be 0.
Sdf smoothUnite(Sdf a, Sdf b, float k) {
  return [a = std::move(a), b = std::move(b), k](float x, float y) {
    const float da = a(x, y), db = b(x, y);
    const float h = clamp01(0.5f + 0.5f * (db - da) / k);
    return db + (da - db) * h - k * h * (1.0f - h);
  };
}
Sdf intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf grow(Sdf a, float by) {
  return [a = std::move(a), by](float x, float y) { return a(x, y) - by; };
}
// The band reaches halfWidth to both sides of the outline, so it is twice that wide.
Sdf ring(Sdf a, float halfWidth) {
  return [a = std::move(a), halfWidth](float x, float y) { return std::abs(a(x, y)) - halfWidth; };
}
Sdf placed(Sdf unit, float cx, float cy, float height, bool flip) {
  return [unit = std::move(unit), cx, cy, height, flip](float x, float y) {
    const float ux = (x - cx) / height, uy = (y - cy) / height;
    // Scaling the result by height turns it back into points; without that, coverage would be
    // computed from unit-box distances and edges would blur.
    return unit(ux, flip ? -uy : uy) * height;
  };
}

Sdf rotated(Sdf shape, float cx, float cy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return [shape = std::move(shape), cx, cy, c, s](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    // The sample point is turned the opposite way, which makes the shape itself appear turned by
    // angle.
    return shape(cx + dx * c + dy * s, cy - dx * s + dy * c);
  };
}

float Mask::sample(float x, float y) const {
  // Floor, not a plain cast, keeps the weights right below zero: -0.5 gives pixel -1 and weight
  // 0.5. Pixels outside count as 0, so the mask fades out at its border.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
  const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

Canvas::Canvas(int widthPts, int heightPts, float scale)
    : wPts_(widthPts),
      hPts_(heightPts),
      scale_(scale),
      w_(static_cast<int>(std::lround(widthPts * scale))),
      h_(static_cast<int>(std::lround(heightPts * scale))),
      px_(static_cast<std::size_t>(w_) * h_) {}

// Source-over on premultiplied pixels. x and y are not checked here, so callers must stay within
// the canvas. An empty clip_ means no clipping.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (!clip_.empty()) coverage *= clip_[y * w_ + x];
  const float a = c.a * coverage;
  if (a <= 0.0f) return;
  Rgba& d = px_[y * w_ + x];
  d.r = c.r * a + d.r * (1 - a);
  d.g = c.g * a + d.g * (1 - a);
  d.b = c.b * a + d.b * (1 - a);
  d.a = a + d.a * (1 - a);
}

namespace {
struct PxRange {
  int x0, y0, x1, y1;
};
// The extra pixel on each side leaves room for soft edges: x 10, width 20 at scale 2 gives pixels
// 19 up to, not including, 61. A box wholly off the canvas gives an empty range.
PxRange rangeOf(Box b, float scale, int w, int h) {
  if (b.w <= 0 || b.h <= 0) return {0, 0, w, h};
  return {std::max(0, static_cast<int>(std::floor(b.x * scale)) - 1),
          std::max(0, static_cast<int>(std::floor(b.y * scale)) - 1),
          std::min(w, static_cast<int>(std::ceil((b.x + b.w) * scale)) + 1),
          std::min(h, static_cast<int>(std::ceil((b.y + b.h) * scale)) + 1)};
}
}  // namespace

void Canvas::fill(const Sdf& shape, const Paint& paint, Box limit, float opacity) {
  const PxRange r = rangeOf(limit, scale_, w_, h_);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const float px = (x + 0.5f) / scale_, py = (y + 0.5f) / scale_;
      // Distance in pixels becomes coverage: 0.5 on the outline, full from half a pixel inside. At
      // scale 2, a distance of -0.1 gives 0.7.
      const float cov = clamp01(0.5f - shape(px, py) * scale_);
      if (cov > 0.0f) blend(x, y, paint(px, py), cov * opacity);
    }
  }
}

void Canvas::shadow(const Sdf& shape, float blurPts, float dx, float dy, Rgba colour) {
  std::vector<float> cov(static_cast<std::size_t>(w_) * h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      cov[y * w_ + x] = clamp01(0.5f - shape((x + 0.5f) / scale_ - dx, (y + 0.5f) / scale_ - dy) * scale_);
  // Three box blurs approximate a Gaussian.
  const int radius = std::max(1, static_cast<int>(std::lround(blurPts * scale_ / 3.0f)));
  // Each pass blurs rows into tmp and columns back into cov, so a window never reads values
  // already changed in the same step.
  std::vector<float> tmp(cov.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        float s = 0;
        // Pixels beyond the canvas add 0 while the divisor stays the same, so a shadow weakens
        // near the canvas border.
        for (int k = -radius; k <= radius; ++k) s += (x + k >= 0 && x + k < w_) ? cov[y * w_ + x + k] : 0.0f;
        tmp[y * w_ + x] = s / (2 * radius + 1);
      }
    }
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) s += (y + k >= 0 && y + k < h_) ? tmp[(y + k) * w_ + x] : 0.0f;
        cov[y * w_ + x] = s / (2 * radius + 1);
      }
    }
  }
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blend(x, y, colour, cov[y * w_ + x]);
}

void Canvas::drawMask(const Mask& mask, Box dest, const Paint& paint, bool flip, float opacity) {
  if (mask.w == 0 || mask.h == 0 || dest.w <= 0 || dest.h <= 0) return;
  const PxRange r = rangeOf(dest, scale_, w_, h_);
  // Mask pixels per canvas pixel. A mask 300 wide drawn over 100 pixels gives 3, hence 3 samples
  // across; the cap of 8 bounds the work for stronger shrinking.
  const float sx = mask.w / (dest.w * scale_), sy = mask.h / (dest.h * scale_);
  // Averages several samples per pixel when the mask is shrunk, so text stays smooth.
  const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 8);
  const int ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 8);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      float sum = 0;
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          const float ppx = x + (i + 0.5f) / nx, ppy = y + (j + 0.5f) / ny;
          float u = (ppx - dest.x * scale_) * sx, v = (ppy - dest.y * scale_) * sy;
          if (flip) {
            u = mask.w - u;
            v = mask.h - v;
          }
          // Mask values sit at pixel centres, so u 0.5 must read pixel 0 exactly.
          sum += mask.sample(u - 0.5f, v - 0.5f);
        }
      }
      const float cov = sum / (nx * ny);
      if (cov > 0.0f) blend(x, y, paint((x + 0.5f) / scale_, (y + 0.5f) / scale_), cov * opacity);
    }
  }
}

// Replaces the previous clip rather than intersecting with it.
void Canvas::clipTo(const Sdf& shape) {
  clip_.assign(static_cast<std::size_t>(w_) * h_, 0.0f);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      clip_[y * w_ + x] = clamp01(0.5f - shape((x + 0.5f) / scale_, (y + 0.5f) / scale_) * scale_);
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out(px_.size() * 4);
  for (std::size_t i = 0; i < px_.size(); ++i) {
    const Rgba& p = px_[i];
    const float a = clamp01(p.a);
    // Fully transparent pixels have no colour to recover and are written as zeros. A premultiplied
    // red of 0.25 at alpha 0.5 becomes 0.5, stored as 128.
    const float inv = a > 0 ? 1.0f / a : 0.0f;
    out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(clamp01(p.r * inv) * 255));
    out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(clamp01(p.g * inv) * 255));
    out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(clamp01(p.b * inv) * 255));
    out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
  }
  return out;
}

}  // namespace art
