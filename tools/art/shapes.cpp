#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

bool isRed(Suit s) { return s == Suit::Hearts || s == Suit::Diamonds; }

Rgba suitInk(Suit s, Inks inks) {
  if (inks == Inks::Four && s == Suit::Clubs) return hex(0x17803a);
  if (inks == Inks::Four && s == Suit::Diamonds) return hex(0x1c56c4);
  return isRed(s) ? palette::red() : palette::black();
}

namespace {

// The point where a line from p touches the circle (c, r), on the side away from x = 0.
Pt tangentPoint(Pt p, Pt c, float r) {
  const float dx = p.x - c.x, dy = p.y - c.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float base = std::atan2(dy, dx), spread = std::acos(r / d);
  const Pt a{c.x + r * std::cos(base + spread), c.y + r * std::sin(base + spread)};
  const Pt b{c.x + r * std::cos(base - spread), c.y + r * std::sin(base - spread)};
  return std::abs(a.x) > std::abs(b.x) ? a : b;
}

HeartParts heartParts(float lobeY, float lobeX, float lobeR, float tipY) {
  const Pt tip{0, tipY}, left{-lobeX, lobeY}, right{lobeX, lobeY};
  const Pt tl = tangentPoint(tip, left, lobeR), tr = tangentPoint(tip, right, lobeR);
  return {left, right, lobeR, {tip, tl, left, {0, lobeY + lobeR * 0.2f}, right, tr}};
}

// Two round lobes meeting in a point at the bottom.
Sdf heartShape(float lobeY, float lobeX, float lobeR, float tipY) {
  const HeartParts h = heartParts(lobeY, lobeX, lobeR, tipY);
  return smoothUnite(unite(circle(h.left.x, h.left.y, h.lobeR), circle(h.right.x, h.right.y, h.lobeR)),
                     polygon(h.body), 0.02f);
}

// A flared stem under spades and clubs.
Sdf stem(float topY) {
  return polygon({{-0.03f, topY}, {0.03f, topY}, {0.07f, 0.36f}, {0.17f, 0.5f}, {-0.17f, 0.5f}, {-0.07f, 0.36f}});
}

}  // namespace

HeartParts heartPipParts() { return heartParts(-0.21f, 0.24f, 0.265f, 0.5f); }

Sdf pipShape(Suit s) {
  switch (s) {
    case Suit::Hearts:
      return heartShape(-0.21f, 0.24f, 0.265f, 0.5f);
    case Suit::Diamonds: {
      // Slightly pinched sides read as a diamond pip rather than a square on its corner.
      Sdf d = polygon({{0, -0.5f}, {0.2f, -0.22f}, {0.38f, 0}, {0.2f, 0.22f}, {0, 0.5f}, {-0.2f, 0.22f},
                       {-0.38f, 0}, {-0.2f, -0.22f}});
      return d;
    }
    case Suit::Spades: {
      // A heart turned over, on a stem.
      Sdf body = heartShape(-0.21f, 0.24f, 0.265f, 0.5f);
      Sdf upside = [body](float x, float y) { return body(x / 0.84f, -(y - 0.02f) / 0.84f) * 0.84f; };
      return smoothUnite(upside, stem(0.1f), 0.03f);
    }
    case Suit::Clubs: {
      Sdf leaves = unite(circle(0, -0.255f, 0.215f),
                         unite(circle(-0.235f, 0.09f, 0.215f), circle(0.235f, 0.09f, 0.215f)));
      leaves = smoothUnite(leaves, circle(0, 0.0f, 0.12f), 0.04f);
      return smoothUnite(leaves, stem(0.05f), 0.03f);
    }
  }
  return circle(0, 0, 0.5f);
}

Paint pipPaint(Suit s, float cy, float height, Inks inks) {
  const Rgba base = suitInk(s, inks);
  return linear({0, cy - height / 2}, lighter(base, isRed(s) ? 0.18f : 0.22f), {0, cy + height / 2},
                darker(base, 0.18f));
}

void drawPip(Canvas& c, Suit s, float cx, float cy, float height, bool flip, Inks inks) {
  const Sdf shape = placed(pipShape(s), cx, cy, height, flip);
  const Box limit{cx - height * 0.6f, cy - height * 0.6f, height * 1.2f, height * 1.2f};
  c.fill(shape, pipPaint(s, cy, height, inks), limit);
  // A soft highlight on the upper part, clipped to the pip.
  const Sdf shine = intersect(shape, grow(placed(pipShape(s), cx - height * 0.05f, cy - height * 0.09f, height * 0.8f, flip), 0));
  c.fill(shine, withAlpha(hex(0xffffff), 0.10f), limit);
}

Paint goldPaint(float top, float bottom) {
  return [top, bottom](float, float y) {
    const float t = std::clamp((y - top) / std::max(bottom - top, 0.001f), 0.0f, 1.0f);
    // Light band a third of the way down, like polished metal.
    if (t < 0.35f) return mix(palette::goldLight(), palette::gold(), t / 0.35f);
    return mix(palette::gold(), palette::goldDark(), (t - 0.35f) / 0.65f);
  };
}

}  // namespace art
