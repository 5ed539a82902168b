#pragma once
// A small anti-aliased rasteriser for the game's art. Shapes are signed distance
// functions in points (negative inside, image coordinates: origin top-left, y down);
// a canvas has a size in points and a pixel scale, so every image is drawn once, in
// points, and saved at the scale the game's textures use.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

// 0xRRGGBB with an opacity.
Rgba hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba withAlpha(Rgba c, float alpha);
Rgba lighter(Rgba c, float amount);  // towards white
Rgba darker(Rgba c, float amount);   // towards black

struct Pt {
  float x = 0, y = 0;
};

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Paints.
Paint solid(Rgba c);
Paint linear(Pt from, Rgba c0, Pt to, Rgba c1);
Paint radial(Pt centre, float radius, Rgba inner, Rgba outer);

// Shapes.
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);  // approximate distance
Sdf roundRect(float x, float y, float w, float h, float r);
Sdf polygon(std::vector<Pt> points);
Sdf segment(Pt a, Pt b, float halfWidth);  // a capsule
Sdf unite(Sdf a, Sdf b);
Sdf smoothUnite(Sdf a, Sdf b, float k);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);       // positive grows, negative shrinks
Sdf ring(Sdf a, float halfWidth);  // the outline band of a shape
// The shape drawn in a unit box (centre 0,0, height 1) placed at a centre with a height;
// flip turns it upside down.
Sdf placed(Sdf unit, float cx, float cy, float height, bool flip = false);
// The shape turned by an angle (radians, clockwise on screen) about a point.
Sdf rotated(Sdf shape, float cx, float cy, float angle);

// A coverage mask (0..1 per pixel), e.g. rendered text.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[y * w + x]; }
  float sample(float x, float y) const;  // bilinear, in mask pixels
};

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // points
};

class Canvas {
 public:
  Canvas(int widthPts, int heightPts, float scale);

  int widthPts() const { return wPts_; }
  int heightPts() const { return hPts_; }
  int widthPx() const { return w_; }
  int heightPx() const { return h_; }
  float scale() const { return scale_; }

  // Fills the inside of a shape; the box (points) limits the work, empty = whole canvas.
  void fill(const Sdf& shape, const Paint& paint, Box limit = {}, float opacity = 1.0f);
  void fill(const Sdf& shape, Rgba colour, Box limit = {}) { fill(shape, solid(colour), limit); }
  // A blurred, offset copy of the shape's coverage in one colour, below what follows.
  void shadow(const Sdf& shape, float blurPts, float dx, float dy, Rgba colour);
  // Paints through a mask stretched over the box; flip turns it by 180 degrees.
  void drawMask(const Mask& mask, Box dest, const Paint& paint, bool flip = false, float opacity = 1.0f);
  // Restricts later drawing to the inside of a shape until clearClip.
  void clipTo(const Sdf& shape);
  void clearClip() { clip_.clear(); }

  // Straight-alpha RGBA, 8 bits per channel, row by row.
  std::vector<std::uint8_t> rgba8() const;

 private:
  void blend(int px, int py, Rgba c, float coverage);
  int wPts_, hPts_;
  float scale_;
  int w_, h_;
  std::vector<Rgba> px_;  // premultiplied
  std::vector<float> clip_;
};

}  // namespace art
