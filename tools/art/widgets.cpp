/*
 * Draws buttons, framed panels, icons and a coin as stacks of filled shapes on a canvas measured
 * in points. A shape is a function of (x, y) that is negative inside; simple shapes are united,
 * subtracted or intersected into one before a paint fills them. Later fills cover earlier ones, so
 * the order of shadow, rim, face, outline and gloss makes the look. Buttons and panels take their
 * size from the canvas, while icons and the coin take a centre and a size, which lets
 * drawRoundButton call an icon through a pointer. No state is kept between calls except what is on
 * the canvas.
 */
#include "widgets.h"

#include <cmath>

#include "shapes.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;

// Both button kinds pass the two ends of their face gradient through here, so a press darkens the
// face evenly while the gold rim keeps its brightness.
Rgba shade(Rgba c, Press press) { return press == Press::Down ? darker(c, 0.22f) : c; }

// Diagonal lines both ways, `spacing` points apart along each axis: a lattice in one shape.
Sdf lattice(float spacing, float halfWidth) {
  return [spacing, halfWidth](float x, float y) {
    auto nearest = [spacing](float v) { return std::abs(v - spacing * std::round(v / spacing)); };
    // The lines lie where x - y or x + y is a multiple of the spacing, and dividing by the root of
    // two turns that offset into a distance at right angles to the line. With spacing 12 and
    // half-width 0.45, the point (7, 0) is 5 off along the axis, 3.54 from the line, and so 3.09
    // outside it.
    return std::min(nearest(x - y), nearest(x + y)) / std::sqrt(2.0f) - halfWidth;
  };
}
}  // namespace

void drawRoundButton(Canvas& c, Press press, IconDraw icon, Rgba disc) {
  // The width alone sets the circle for both axes, so the canvas has to be square. At 64 points
  // the rim's radius is 29, the disc's 25.4 and the icon's size 31.75.
  const float s = static_cast<float>(c.widthPts());
  const float cx = s / 2, cy = s / 2, r = s / 2 - 3;
  const float sink = press == Press::Down ? 1.0f : 0.0f;
  c.shadow(circle(cx, cy + 1.5f, r), 2.5f, 0, press == Press::Down ? 0.5f : 1.5f, withAlpha(hex(0x000000), 0.5f));
  // The gold rim, lit from above, and a dark line that seats it.
  c.fill(circle(cx, cy, r), goldPaint(cy - r, cy + r));
  c.fill(ring(circle(cx, cy, r - 0.3f), 0.3f), withAlpha(palette::goldDark(), 0.9f));
  const float inner = r - 3.6f;
  const Rgba top = shade(lighter(disc, 0.28f), press), bottom = shade(darker(disc, 0.45f), press);
  // The highlight sits up and to the left of the centre and moves down a point with the press, as
  // the icon does; the disc's outline stays put.
  c.fill(circle(cx, cy, inner), radial({cx - inner * 0.3f, cy - inner * 0.45f + sink}, inner * 1.7f, top, bottom));
  c.fill(ring(circle(cx, cy, inner), 0.45f), withAlpha(hex(0x0b1a33), 0.8f));
  if (press == Press::Up) {
    // The gloss: a soft lens over the upper half of the disc.
    c.fill(intersect(circle(cx, cy, inner - 0.8f), ellipse(cx, cy - inner * 0.55f, inner * 0.8f, inner * 0.5f)),
           linear({0, cy - inner}, withAlpha(hex(0xffffff), 0.34f), {0, cy}, withAlpha(hex(0xffffff), 0.0f)));
  }
  // A null icon leaves a plain disc. Otherwise the same function runs twice, and the dark copy has
  // to come first to lie under the light one.
  if (icon) {
    const float size = inner * 1.25f, iy = cy + sink;
    // A dark drop under the icon lifts it off the disc.
    icon(c, cx, iy + 1.0f, size, solid(withAlpha(hex(0x071226), 0.55f)));
    icon(c, cx, iy, size, linear({0, iy - size / 2}, hex(0xffffff), {0, iy + size / 2}, hex(0xf1e4c2)));
  }
}

void drawPillButton(Canvas& c, Press press, Rgba top, Rgba bottom) {
  const float w = static_cast<float>(c.widthPts()), h = static_cast<float>(c.heightPts());
  // The extra point taken off the height leaves four points below the body and three above it,
  // room for the shadow that falls downwards.
  const float m = 3, bw = w - 2 * m, bh = h - 2 * m - 1;
  const float sink = press == Press::Down ? 1.0f : 0.0f;
  const Sdf body = roundRect(m, m, bw, bh, bh / 2);
  c.shadow(body, 2.5f, 0, press == Press::Down ? 0.6f : 1.8f, withAlpha(hex(0x000000), 0.5f));
  c.fill(body, goldPaint(m, m + bh));
  c.fill(ring(grow(body, -0.3f), 0.3f), withAlpha(palette::goldDark(), 0.9f));
  const float rim = std::max(2.2f, bh * 0.075f);
  // Taking the rim off the corner radius as well keeps it at half the face's height, so the face
  // stays a true pill inside the body. On a canvas 40 points tall, bh is 33, the rim 2.475, the
  // face 28.05 tall and its radius 14.025.
  const Sdf face = roundRect(m + rim, m + rim, bw - 2 * rim, bh - 2 * rim, bh / 2 - rim);
  c.fill(face, linear({0, m + rim + sink}, shade(top, press), {0, m + bh - rim}, shade(bottom, press)));
  c.fill(ring(face, 0.45f), withAlpha(darker(bottom, 0.5f), 0.8f));
  if (press == Press::Up) {
    const float gh = (bh - 2 * rim) * 0.46f;
    // The gloss is inset from the face's sides and cut to the face, so its corners cannot spill
    // onto the rim.
    const Sdf gloss = intersect(face, roundRect(m + rim + 3, m + rim + 1.5f, bw - 2 * rim - 6, gh, gh / 2));
    c.fill(gloss, linear({0, m + rim}, withAlpha(hex(0xffffff), 0.42f), {0, m + rim + gh}, withAlpha(hex(0xffffff), 0.06f)));
  }
}

void drawNavyPanel(Canvas& c, float bandWidth) {
  const float w = c.widthPts(), h = c.heightPts();
  // Six points stay free above and at the sides and eight below, so the bottom edge is at h - 8,
  // where the gold gradient ends too.
  const Sdf panel = roundRect(6, 6, w - 12, h - 14, 18);
  c.shadow(panel, 8, 0, 5, withAlpha(hex(0x000000), 0.6f));
  c.fill(panel, goldPaint(6, h - 8));
  const Sdf inner = grow(panel, -4);
  c.fill(inner, radial({w / 2, h * 0.3f}, w * 0.7f, hex(0x23466e), hex(0x0d1c33)));
  c.fill(ring(inner, 0.6f), withAlpha(palette::goldDark(), 0.9f));
  c.fill(ring(grow(inner, -5), 0.35f), withAlpha(palette::goldLight(), 0.35f));
  // The title band.
  const Sdf band = roundRect(w * (1 - bandWidth) / 2, 14, w * bandWidth, 36, 10);
  // Here bandWidth is a fraction, unlike drawPanel's ribbonWidth in points: 0.6 on a canvas 400
  // wide gives a band from x = 80 to 320. Its height is fixed at 14 to 50, so a title centred on
  // it belongs at y = 32.
  c.fill(band, linear({0, 14}, hex(0xc8303f), {0, 50}, hex(0x7d1420)));
  c.fill(ring(grow(band, -1.5f), 0.5f), withAlpha(palette::goldLight(), 0.9f));
}

void drawPanel(Canvas& c, float margin, float ribbonWidth, float fieldTop) {
  const float w = static_cast<float>(c.widthPts()), h = static_cast<float>(c.heightPts());
  // A ribbon stands up to 16 points above the frame's top edge: the frame starts lower.
  const float lift = ribbonWidth > 0 ? 16.0f : 0.0f;
  // On a 400 x 300 canvas with margin 10, a ribbon moves the frame's top from 10 to 26 and cuts
  // its height from 280 to 264; the bottom edge stays at 290 either way.
  const float x = margin, y = margin + lift, pw = w - 2 * margin, ph = h - 2 * margin - lift;
  const Sdf outer = roundRect(x, y, pw, ph, 24);
  c.shadow(outer, margin * 0.8f, 0, margin * 0.35f, withAlpha(hex(0x000000), 0.55f));
  c.fill(outer, goldPaint(y, y + ph));
  c.fill(ring(grow(outer, -0.4f), 0.4f), withAlpha(palette::goldDark(), 0.95f));
  // The navy frame with a fine lattice, like the card back.
  const Sdf frame = roundRect(x + 5, y + 5, pw - 10, ph - 10, 20);
  c.fill(frame, radial({w / 2, y + ph * 0.3f}, std::max(pw, ph) * 0.75f, hex(0x2a5bab), palette::navyDark()));
  c.fill(intersect(frame, lattice(12, 0.45f)), withAlpha(palette::gold(), 0.12f));
  c.fill(ring(grow(frame, -2.5f), 0.5f), withAlpha(palette::goldLight(), 0.7f));
  // The ivory field the text stands on.
  const float fx = x + 16, fy = y + fieldTop, fw = pw - 32, fh = ph - fieldTop - 16;
  // The field keeps 16 points to the frame's sides and bottom, so fieldTop must stay below ph - 16
  // or no height is left. With ph = 264 and fieldTop = 40 it is 208 tall.
  const Sdf field = roundRect(fx, fy, fw, fh, 12);
  // The shadow's shape is a point larger than the field, so a dark edge still shows all round once
  // the ivory covers the middle.
  c.shadow(grow(field, 1.0f), 2.5f, 0, 1.0f, withAlpha(hex(0x000000), 0.45f));
  c.fill(field, linear({0, fy}, hex(0xfffaf0), {0, fy + fh}, hex(0xf0e5cc)));
  c.fill(ring(grow(field, -0.4f), 0.4f), withAlpha(palette::goldDark(), 0.85f));
  c.fill(ring(grow(field, -3.0f), 0.35f), withAlpha(palette::gold(), 0.55f));
  // Gold suit pips in the frame's corners.
  const Suit corner[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
  const Pt at[4] = {{x + 14, y + 14}, {x + pw - 14, y + 14}, {x + 14, y + ph - 14}, {x + pw - 14, y + ph - 14}};
  for (int i = 0; i < 4; ++i) {
    if (ribbonWidth > 0 && i < 2) continue;  // the ribbon's tails take the top corners' place
    c.fill(placed(pipShape(corner[i]), at[i].x, at[i].y, 9), goldPaint(at[i].y - 5, at[i].y + 5));
  }
  if (ribbonWidth <= 0) return;
  // The title ribbon across the top edge, its tails folded behind.
  const float rh = 40, rcx = w / 2, rcy = y;
  for (float side : {-1.0f, 1.0f}) {
    // Each tail starts six points inside the band's end, which hides the joint, and reaches 34
    // outwards. The whole ribbon is therefore ribbonWidth + 56 points wide, and that has to fit
    // the canvas.
    const float tx = rcx + side * (ribbonWidth / 2 - 6), th = rh - 8, ty = rcy + 7;
    c.fill(polygon({{tx, ty - th / 2},
                    {tx + side * 34, ty - th / 2},
                    {tx + side * 24, ty},
                    {tx + side * 34, ty + th / 2},
                    {tx, ty + th / 2}}),
           linear({0, ty - th / 2}, hex(0x8e1a26), {0, ty + th / 2}, hex(0x5e0f18)));
  }
  // Centred on the frame's top edge, the band covers 20 points above and below it. With margin 10
  // that is y = 6 to 46, so it also uses four points of the margin.
  const Sdf band = roundRect(rcx - ribbonWidth / 2, rcy - rh / 2, ribbonWidth, rh, 5);
  c.shadow(band, 3, 0, 2, withAlpha(hex(0x000000), 0.45f));
  c.fill(band, linear({0, rcy - rh / 2}, hex(0xdc3a48), {0, rcy + rh / 2}, hex(0x9c1a28)));
  c.fill(ring(grow(band, -2.5f), 0.55f), withAlpha(palette::goldLight(), 0.95f));
}

void iconGear(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  Sdf gear = circle(cx, cy, s * 0.3f);
  // The tooth is placed at the top and turned about the gear's centre in steps of 45 degrees. Its
  // foot reaches 0.25 s from the centre, inside the body's 0.3 s, so no gap opens between them.
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    gear = unite(gear, rotated(roundRect(cx - s * 0.075f, cy - s * 0.47f, s * 0.15f, s * 0.22f, s * 0.03f), cx, cy, a));
  }
  c.fill(subtract(gear, circle(cx, cy, s * 0.13f)), paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconSpeaker(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const float x = cx - s * 0.12f;  // the speaker's mouth; the waves go right of it
  // The box and the flared part overlap by 0.02 s, which keeps a seam from showing where they
  // meet.
  Sdf body = unite(roundRect(x - s * 0.3f, cy - s * 0.13f, s * 0.16f, s * 0.26f, s * 0.03f),
                   polygon({{x - s * 0.16f, cy - s * 0.13f}, {x + s * 0.04f, cy - s * 0.32f},
                            {x + s * 0.04f, cy + s * 0.32f}, {x - s * 0.16f, cy + s * 0.13f}}));
  const Sdf right = [x, s](float px, float py) {
    (void)py;
    return x + s * 0.1f - px;
  };
  const Sdf cone = [cx = x, cy](float px, float py) {
    // Within 50 degrees of the horizontal, seen from the mouth.
    const float dx = px - cx, dy = std::abs(py - cy);
    // The slope 1.2 is the tangent of about 50 degrees, and 1.56 is close to the root of 1 + 1.2
    // squared, which scales the result to a real distance. The captured cx is the speaker's mouth
    // here, not the icon's centre.
    return (dy - dx * 1.2f) / 1.56f;
  };
  for (float r : {0.22f, 0.38f}) body = unite(body, intersect(intersect(ring(circle(x, cy, s * r), s * 0.045f), right), cone));
  c.fill(body, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconMusic(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const Pt head1{cx - s * 0.2f, cy + s * 0.26f}, head2{cx + s * 0.22f, cy + s * 0.18f};
  const float hw = s * 0.045f;
  Sdf note = unite(rotated(ellipse(head1.x, head1.y, s * 0.14f, s * 0.1f), head1.x, head1.y, -0.35f),
                   rotated(ellipse(head2.x, head2.y, s * 0.14f, s * 0.1f), head2.x, head2.y, -0.35f));
  // The right head and the right stem's top are both 0.08 s higher than the left ones, so the
  // stems are equally long and the beam slants with the heads.
  const Pt top1{head1.x + s * 0.11f, cy - s * 0.3f}, top2{head2.x + s * 0.11f, cy - s * 0.38f};
  note = unite(note, segment({head1.x + s * 0.11f, head1.y - s * 0.02f}, top1, hw));
  note = unite(note, segment({head2.x + s * 0.11f, head2.y - s * 0.02f}, top2, hw));
  // The beam reaches half a stem's width past both stems, so its ends are flush with their outer
  // sides.
  note = unite(note, polygon({{top1.x - hw, top1.y}, {top2.x + hw, top2.y}, {top2.x + hw, top2.y + s * 0.14f},
                              {top1.x - hw, top1.y + s * 0.14f}}));
  c.fill(note, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconInfo(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  Sdf i = circle(cx, cy - s * 0.3f, s * 0.085f);
  i = unite(i, roundRect(cx - s * 0.075f, cy - s * 0.12f, s * 0.15f, s * 0.46f, s * 0.03f));
  i = unite(i, roundRect(cx - s * 0.16f, cy - s * 0.12f, s * 0.16f, s * 0.09f, s * 0.03f));
  i = unite(i, roundRect(cx - s * 0.17f, cy + s * 0.27f, s * 0.34f, s * 0.08f, s * 0.03f));
  c.fill(i, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconChat(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  Sdf bubble = roundRect(cx - s * 0.4f, cy - s * 0.32f, s * 0.8f, s * 0.52f, s * 0.16f);
  bubble = unite(bubble, polygon({{cx - s * 0.22f, cy + s * 0.14f}, {cx - s * 0.02f, cy + s * 0.14f},
                                  {cx - s * 0.3f, cy + s * 0.38f}}));
  // The dots are cut out of the bubble, not painted, so whatever lies beneath shows through them.
  for (float dx : {-0.2f, 0.0f, 0.2f}) bubble = subtract(bubble, circle(cx + s * dx, cy - s * 0.06f, s * 0.06f));
  c.fill(bubble, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconGrid(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const float q = s * 0.3f, gap = s * 0.09f;
  // A distance this large everywhere is an empty shape, so the first square united with it comes
  // out unchanged.
  Sdf grid = [](float, float) { return 1e9f; };
  for (int i = 0; i < 4; ++i) {
    // The remainder of i picks the column and the quotient the row. At s = 100 the squares start
    // 34.5 before and 4.5 after the centre, leaving a gap of 9.
    const float x = cx + (i % 2 ? gap / 2 : -gap / 2 - q), y = cy + (i / 2 ? gap / 2 : -gap / 2 - q);
    grid = unite(grid, roundRect(x, y, q, q, s * 0.07f));
  }
  c.fill(grid, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconCross(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const float d = s * 0.27f, hw = s * 0.085f;
  c.fill(unite(segment({cx - d, cy - d}, {cx + d, cy + d}, hw), segment({cx + d, cy - d}, {cx - d, cy + d}, hw)), paint,
         {cx - s, cy - s, 2 * s, 2 * s});
}

void drawCoin(Canvas& c, float cx, float cy, float r) {
  const float ry = r * 0.42f, edge = r * 0.2f;
  // Here (cx, cy) is the centre of the upper face, so the coin reaches lower than it rises. For r
  // = 20 it spans cy - 8.4 to cy + 12.4, and the box adds two points around that; a change to ry
  // or edge must keep the box in step.
  const Box limit{cx - r - 2, cy - ry - 2, 2 * r + 4, 2 * ry + edge + 4};
  // The edge: the same ellipse lowered, darker, with milled lines.
  c.fill(unite(ellipse(cx, cy + edge, r, ry), roundRect(cx - r, cy, 2 * r, edge, 0)),
         linear({cx - r, 0}, palette::goldDark(), {cx + r, 0}, hex(0xb98a2e)), limit);
  c.fill(ring(ellipse(cx, cy + edge, r, ry), 0.25f), withAlpha(hex(0x5e4210), 0.7f), limit);
  c.fill(ellipse(cx, cy, r, ry), goldPaint(cy - ry, cy + ry), limit);
  c.fill(ellipse(cx, cy, r * 0.76f, ry * 0.76f), radial({cx - r * 0.2f, cy - ry * 0.3f}, r, hex(0xfff1b8), hex(0xe2b650)),
         limit);
  c.fill(ring(ellipse(cx, cy, r * 0.76f, ry * 0.76f), 0.3f), withAlpha(palette::goldDark(), 0.7f), limit);
}

}  // namespace art
