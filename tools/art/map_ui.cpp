// The world map's own pieces: level buttons (open, pressed, locked), the level stars,
// the unlock burst, the trail stones, the bar at the top (hearts, coins, stars), the
// round settings and menu buttons, the star chest and the daily reward panel.
#include <algorithm>
#include <cmath>

#include "map_art.h"
#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

// Draws the pictures of the map screen in code, one function per picture. Each function builds
// signed distance shapes in the canvas's own points and paints them back to front: a shadow, then
// the body, then outlines, shines and marks, so the order of the calls decides what covers what.
// Small helpers (the badge, the padlock, the coin, the round button base) are shared by several
// pictures and take their differences as arguments. Nothing is kept between pictures. addMapArt
// ties each function to a file name and a canvas size, and those sizes have to agree with the
// coordinates written inside the functions.
constexpr float kPi = 3.14159265f;

Rgba black(float a) { return withAlpha(hex(0x000000), a); }
Rgba white(float a) { return withAlpha(hex(0xffffff), a); }

// --- level buttons ---------------------------------------------------------------------

// A glossy round badge: gold rim, coloured face, a highlight on the upper half.
void drawBadge(Canvas& c, Rgba face, Rgba faceDark, Rgba rim, float drop, float shrink) {
  // drop moves the badge down and shrink takes points off its radius. The pressed badge passes 1.5
  // and 1, so its centre is at y 22.5 and its radius is 19; the bottom edge is then at 41.5, still
  // inside the 44 point canvas.
  const float cx = 22, cy = 21 + drop, r = 20 - shrink;
  const Box limit{0, 0, 44, 44};
  // The shadow's offset loses what the badge gains in drop, so the shadow stays put while the
  // badge sinks onto it: 21 + 2 when open, 22.5 + 0.5 when pressed, both 23.
  c.shadow(circle(cx, cy, r), 2.2f, 0, 2.0f - drop, black(0.45f));
  c.fill(circle(cx, cy, r), linear({0, cy - r}, lighter(rim, 0.35f), {0, cy + r}, darker(rim, 0.35f)), limit);
  // The same rim colour with light and dark swapped, which makes the inner part of the rim look
  // bevelled. The face leaves only a 1.2 point band of it showing, from r - 4.2 to r - 3.
  c.fill(circle(cx, cy, r - 3), linear({0, cy - r}, darker(rim, 0.3f), {0, cy + r}, lighter(rim, 0.2f)), limit);
  c.fill(circle(cx, cy, r - 4.2f), radial({cx - 4, cy - 6}, r * 1.25f, lighter(face, 0.25f), faceDark), limit);
  // The shine: an ellipse cut to the face.
  c.fill(intersect(ellipse(cx, cy - r * 0.42f, r * 0.62f, r * 0.38f), circle(cx, cy, r - 4.2f)),
         linear({0, cy - r}, white(0.55f), {0, cy}, white(0.05f)), limit);
}

void drawLevelOpen(Canvas& c) { drawBadge(c, hex(0x2f9be8), hex(0x114a9c), palette::gold(), 0, 0); }

void drawLevelPressed(Canvas& c) { drawBadge(c, hex(0x2178c2), hex(0x0b3470), palette::goldDark(), 1.5f, 1.0f); }

// A padlock whose body (w wide) has its top edge at `top`; open, the shackle is lifted
// out of the body on the left.
void drawPadlock(Canvas& c, float cx, float top, float w, Rgba body, Rgba bodyDark, bool open) {
  // All measures follow from w, so one drawing serves both the small lock on a badge (15) and the
  // larger one of the unlock burst (18).
  const float h = w * 0.78f, R = w * 0.28f, t = w * 0.085f;
  const float lift = open ? w * 0.3f : 0;
  const Pt centre{cx, top - w * 0.12f - lift};
  // The box keeps only the upper half of the ring, from its centre line up; the two legs below
  // carry on from there with the same half thickness t.
  const Sdf arc = intersect(ring(circle(centre.x, centre.y, R), t), roundRect(cx - w, centre.y - w, 2 * w, w, 0));
  // Closed, the left leg runs 1 point into the body, as the right one does in both states. Open,
  // it stops 0.3 w above the body: with w 18 and top 16 it ends at 10.6, and its round tip at
  // about 12.1, so a clear gap shows.
  const float leftEnd = open ? centre.y + w * 0.12f : top + 1;
  const Sdf hoop = unite(arc, unite(segment({cx - R, centre.y}, {cx - R, leftEnd}, t),
                                    segment({cx + R, centre.y}, {cx + R, top + 1}, t)));
  // The hoop goes down before the body, so the body hides the ends of the legs.
  c.fill(hoop, linear({cx - w / 2, 0}, hex(0xeef1f5), {cx + w / 2, 0}, hex(0x8b96a3)));
  const Sdf box = roundRect(cx - w / 2, top, w, h, w * 0.14f);
  c.shadow(box, 1.0f, 0, 0.8f, black(0.35f));
  c.fill(box, linear({0, top}, lighter(body, 0.25f), {0, top + h}, bodyDark));
  // The stroke is centred 0.3 inside the edge and reaches 0.3 to either side, so it touches the
  // edge of the box without making the lock larger.
  c.fill(ring(grow(box, -0.3f), 0.3f), withAlpha(darker(bodyDark, 0.3f), 0.8f));
  c.fill(circle(cx, top + h * 0.42f, w * 0.1f), hex(0x3a2a10));
  // The slot starts inside the round hole above it, so the two read as one keyhole.
  c.fill(segment({cx, top + h * 0.45f}, {cx, top + h * 0.7f}, w * 0.045f), hex(0x3a2a10));
}

void drawLevelLocked(Canvas& c) {
  // Same centre, radius and shadow as the open badge, so a level's button keeps its place and size
  // when its state changes.
  const float cx = 22, cy = 21, r = 20;
  const Box limit{0, 0, 44, 44};
  c.shadow(circle(cx, cy, r), 2.2f, 0, 2.0f, black(0.45f));
  c.fill(circle(cx, cy, r), linear({0, cy - r}, hex(0xb9bfc6), {0, cy + r}, hex(0x5d646d)), limit);
  c.fill(circle(cx, cy, r - 3.5f), radial({cx - 3, cy - 5}, r * 1.3f, hex(0x9aa2ab), hex(0x4a5059)), limit);
  c.fill(intersect(ellipse(cx, cy - r * 0.45f, r * 0.6f, r * 0.34f), circle(cx, cy, r - 3.5f)),
         linear({0, cy - r}, white(0.3f), {0, cy}, white(0.0f)), limit);
  // With w 15 the lock reaches from about y 11 (top of the shackle) to 30, which puts its middle
  // close to the badge's centre at 21.
  drawPadlock(c, cx, cy - 2.5f, 15, hex(0xf0c24e), hex(0xa8741c), false);
}

// --- stars -----------------------------------------------------------------------------

void drawStarFull(Canvas& c) {
  // The centre sits below the canvas's middle because a five pointed star reaches further up than
  // down: here from 1.2 to about 16.4.
  const Sdf star = starShape(9, 9.6f, 8.4f, 3.6f);
  c.shadow(star, 1.0f, 0, 0.8f, black(0.5f));
  // The outline is a larger star painted underneath; only the 0.6 points that the next fill leaves
  // uncovered are seen.
  c.fill(grow(star, 0.6f), hex(0x8a5a08));
  c.fill(star, linear({0, 1}, hex(0xfff3a6), {0, 17}, hex(0xf0a316)));
  c.fill(intersect(star, ellipse(8, 6, 5, 3)), white(0.45f));
}

void drawStarEmpty(Canvas& c) {
  // The same numbers as the full star, so the two cover each other exactly; keep them equal when
  // changing either.
  const Sdf star = starShape(9, 9.6f, 8.4f, 3.6f);
  c.fill(grow(star, 0.6f), black(0.35f));
  c.fill(star, linear({0, 1}, withAlpha(hex(0x1b2a44), 0.55f), {0, 17}, withAlpha(hex(0x0d1524), 0.7f)));
}

// --- the unlock burst ------------------------------------------------------------------

void drawUnlockRing(Canvas& c) {
  const float cx = 40, cy = 40;
  // The band runs 7 points to either side of radius 30, from 23 to 37. d is 0 on its middle line
  // and 1 at both edges, where 1 - d * d brings the opacity to 0; halfway out it is still 0.75.
  c.fill(ring(circle(cx, cy, 30), 7), [=](float x, float y) {
    const float d = std::abs(std::hypot(x - cx, y - cy) - 30) / 7;
    return withAlpha(mix(hex(0xfffbe0), hex(0xffc53a), d), std::max(0.0f, 1 - d * d));
  });
  // A faint glow that is clear at the centre and strongest at radius 26, past the ring's inner
  // edge at 23, so the two run together without a gap.
  c.fill(circle(cx, cy, 26), radial({cx, cy}, 26, withAlpha(hex(0xfff2b0), 0.0f), withAlpha(hex(0xffe27a), 0.35f)));
}

// The body starts at 16 to leave room above for the lifted shackle, whose top is near 1.9 when
// open. Both pictures use the same numbers, so the body does not shift between them.
void drawUnlockLock(Canvas& c) { drawPadlock(c, 13, 16, 18, hex(0xf5cc55), hex(0xae7a1e), false); }
void drawUnlockOpen(Canvas& c) { drawPadlock(c, 13, 16, 18, hex(0xf5cc55), hex(0xae7a1e), true); }

void drawSparkle(Canvas& c) {
  const float cx = 8, cy = 8;
  // Four tips 7.5 points from the centre, with a notch between each pair only 1.6 away in x and y;
  // a smaller notch makes the rays thinner.
  const Sdf spark = polygon({{cx, 0.5f}, {cx + 1.6f, cy - 1.6f}, {15.5f, cy}, {cx + 1.6f, cy + 1.6f}, {cx, 15.5f},
                             {cx - 1.6f, cy + 1.6f}, {0.5f, cy}, {cx - 1.6f, cy - 1.6f}});
  c.fill(circle(cx, cy, 5), radial({cx, cy}, 5, withAlpha(hex(0xfff6c8), 0.8f), withAlpha(hex(0xffd45a), 0.0f)));
  c.fill(spark, radial({cx, cy}, 8, hex(0xffffff), hex(0xffe07a)));
}

void drawTrailStone(Canvas& c) {
  c.fill(ellipse(5, 4.4f, 4.4f, 2.6f), black(0.25f));
  c.fill(ellipse(5, 3.6f, 4.3f, 2.7f), radial({4, 2.6f}, 5, hex(0xffffff), hex(0xc9c2b4)));
}

// --- the bar at the top ----------------------------------------------------------------

void drawHudPill(Canvas& c) {
  // The corner radius is half the height, which makes both ends full half circles.
  const Sdf pill = roundRect(8, 3, 150, 30, 15);
  c.shadow(pill, 2.0f, 0, 1.5f, black(0.45f));
  c.fill(pill, linear({0, 3}, withAlpha(hex(0x24345c), 0.92f), {0, 33}, withAlpha(hex(0x111a33), 0.92f)));
  c.fill(ring(grow(pill, -0.8f), 0.8f), withAlpha(palette::goldLight(), 0.85f));
  c.fill(intersect(roundRect(12, 5, 142, 12, 6), pill), white(0.12f));
}

void drawHudShade(Canvas& c) {
  // The box goes one point past the canvas on all sides, so its own soft edges fall outside and
  // each row has a single colour across. That lets the narrow strip be stretched sideways.
  c.fill(roundRect(-1, -1, 6, 72, 0), linear({0, 0}, black(0.5f), {0, 70}, black(0.0f)));
}

// The band behind the HUD, over the top of the map: solid where the map's view ends (16
// points below the top edge), then fading into the sky, so the view's edge never shows.
void drawTopBand(Canvas& c) {
  const Rgba deep = hex(0x0d1a30), low = hex(0x1a2d4d);
  c.fill(roundRect(-1, -1, 6, 18, 0), linear({0, 0}, deep, {0, 16}, low));
  // Starts at 16 while the box above ends at 17. The shared point keeps a line from showing
  // between them, and both have the colour low there.
  c.fill(roundRect(-1, 16, 6, 40, 0), linear({0, 16}, low, {0, 52}, withAlpha(low, 0.0f)));
}

void drawIconHeart(Canvas& c) {
  const Sdf heart = placed(pipShape(Suit::Hearts), 17, 16.5f, 30);
  c.shadow(heart, 1.5f, 0, 1.2f, black(0.5f));
  c.fill(grow(heart, 1.2f), hex(0x6d0712));
  c.fill(heart, linear({0, 2}, hex(0xff6a78), {0, 31}, hex(0xc3102a)));
  c.fill(intersect(heart, ellipse(11, 9, 6, 3.6f)), white(0.5f));
}

// Everything scales with r. The coin casts no shadow of its own, so callers lay one first, suited
// to the size.
void drawCoin(Canvas& c, float cx, float cy, float r) {
  c.fill(circle(cx, cy, r), linear({0, cy - r}, hex(0xffe07a), {0, cy + r}, hex(0xb9771a)));
  c.fill(circle(cx, cy, r * 0.78f), radial({cx - r * 0.25f, cy - r * 0.3f}, r * 1.2f, hex(0xfff4c2), hex(0xe0a526)));
  c.fill(ring(circle(cx, cy, r * 0.78f), r * 0.05f), withAlpha(hex(0x9c6410), 0.8f));
  // Set down by 0.04 r because the star's points reach 0.45 r up but only about 0.36 r down; this
  // centres it by eye.
  const Sdf mark = starShape(cx, cy + r * 0.04f, r * 0.45f, r * 0.2f);
  c.fill(mark, withAlpha(hex(0xb87812), 0.9f));
}

void drawIconCoin(Canvas& c) {
  c.shadow(circle(17, 17, 15), 1.5f, 0, 1.2f, black(0.5f));
  drawCoin(c, 17, 17, 15);
}

void drawIconStar(Canvas& c) {
  const Sdf star = starShape(18, 18.5f, 16.5f, 7.2f);
  c.shadow(star, 1.5f, 0, 1.2f, black(0.5f));
  c.fill(grow(star, 1.0f), hex(0x8a5a08));
  c.fill(star, linear({0, 2}, hex(0xfff3a6), {0, 33}, hex(0xf0a316)));
  c.fill(intersect(star, ellipse(15, 11, 8, 4.5f)), white(0.45f));
}

void drawHudPlus(Canvas& c) {
  const float cx = 11, cy = 11;
  c.shadow(circle(cx, cy, 9.5f), 1.0f, 0, 1.0f, black(0.45f));
  c.fill(circle(cx, cy, 9.5f), linear({0, 1.5f}, hex(0x8ef06a), {0, 20.5f}, hex(0x2b9a2a)));
  c.fill(ring(circle(cx, cy, 9.5f), 0.6f), withAlpha(hex(0x175e18), 0.9f));
  c.fill(unite(segment({cx - 5, cy}, {cx + 5, cy}, 1.7f), segment({cx, cy - 5}, {cx, cy + 5}, 1.7f)), hex(0xffffff));
}

// --- round buttons ---------------------------------------------------------------------

void drawRoundButton(Canvas& c) {
  // The centre is one point above the canvas's middle, to leave room below for the shadow. The
  // gear and the house are placed by these same numbers.
  const float cx = 24, cy = 23, r = 21;
  c.shadow(circle(cx, cy, r), 2.0f, 0, 2.0f, black(0.45f));
  c.fill(circle(cx, cy, r), linear({0, cy - r}, palette::goldLight(), {0, cy + r}, palette::goldDark()));
  c.fill(circle(cx, cy, r - 2.6f), radial({cx - 4, cy - 6}, r * 1.3f, hex(0x3a6fc0), hex(0x142f66)));
  c.fill(intersect(ellipse(cx, cy - r * 0.45f, r * 0.6f, r * 0.32f), circle(cx, cy, r - 2.6f)), white(0.25f));
}

void drawSettingsButton(Canvas& c) {
  // The base has to come first, since it would paint over the symbol.
  drawRoundButton(c);
  const float cx = 24, cy = 23;
  Sdf gear = circle(cx, cy, 9.2f);
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    // Each tooth is made at the top and turned about the gear's centre in steps of 45 degrees. It
    // reaches from 13.2 down to 7.2 from the centre, so its foot is buried in the 9.2 body and
    // clear of the 4.2 hole.
    gear = unite(gear, rotated(roundRect(cx - 2.4f, cy - 13.2f, 4.8f, 6, 1.2f), cx, cy, a));
  }
  gear = subtract(gear, circle(cx, cy, 4.2f));
  c.shadow(gear, 0.8f, 0, 1.0f, black(0.4f));
  c.fill(gear, linear({0, cy - 13}, hex(0xffffff), {0, cy + 13}, hex(0xc7d3e6)));
}

void drawMenuButton(Canvas& c) {
  drawRoundButton(c);
  // One point lower than the button's centre: the house goes 12 up and 10 down from here, so it
  // spans y 12 to 34 and its middle is at 23.
  const float cx = 24, cy = 24;
  // A little house: the way back to the title.
  const Sdf roof = polygon({{cx - 12, cy - 1}, {cx, cy - 12}, {cx + 12, cy - 1}, {cx + 9.5f, cy + 1}, {cx, cy - 8},
                            {cx - 9.5f, cy + 1}});
  // The door is cut half a point past the foot of the walls (cy + 10.5 against cy + 10), so no
  // strip of wall is left under it.
  const Sdf walls = subtract(roundRect(cx - 8, cy - 3, 16, 13, 1.2f), roundRect(cx - 2.6f, cy + 3, 5.2f, 7.5f, 1));
  const Sdf house = unite(roof, walls);
  c.shadow(house, 0.8f, 0, 1.0f, black(0.4f));
  c.fill(house, linear({0, cy - 12}, hex(0xffffff), {0, cy + 10}, hex(0xc7d3e6)));
}

// --- the star chest --------------------------------------------------------------------

void drawChest(Canvas& c) {
  const float l = 5, r = 49, lidTop = 5, lidBottom = 21, bottom = 43;
  const Rgba wood = hex(0xa5581f), woodDark = hex(0x5e2c0c);
  // One shadow for the whole outline, so the lid casts none on the body.
  c.shadow(roundRect(l, lidTop, r - l, bottom - lidTop, 5), 2, 0, 2, black(0.45f));
  // Body and a domed lid.
  const Sdf body = roundRect(l, lidBottom - 1, r - l, bottom - lidBottom + 1, 3);
  // The ellipse is centred on the lid's lower edge and the box cuts away its lower half, leaving a
  // dome 44 wide and 16 high. The body begins one point above that edge, so no gap opens between
  // them.
  const Sdf lid = intersect(ellipse((l + r) / 2, lidBottom, (r - l) / 2, lidBottom - lidTop),
                            roundRect(l - 1, lidTop - 1, r - l + 2, lidBottom - lidTop + 1, 0));
  c.fill(body, linear({0, lidBottom}, wood, {0, bottom}, woodDark));
  c.fill(lid, linear({0, lidTop}, lighter(wood, 0.15f), {0, lidBottom}, darker(wood, 0.2f)));
  for (float y : {28.0f, 35.0f}) c.fill(segment({l + 2, y}, {r - 2, y}, 0.35f), withAlpha(woodDark, 0.5f));
  // Gold bands and corners.
  const Paint gold = goldPaint(lidTop, bottom);
  // Reaches from 18.8 to 23.2 and so covers the joint of lid and body at 21.
  c.fill(roundRect(l - 0.5f, lidBottom - 2.2f, r - l + 1, 4.4f, 1.5f), gold);
  for (float x : {l + 9.0f, r - 9.0f}) {
    c.fill(unite(roundRect(x - 2.2f, lidTop + 1.5f, 4.4f, bottom - lidTop - 1.5f, 1),
                 intersect(lid, roundRect(x - 2.2f, lidTop, 4.4f, 20, 1))),
           gold);
  }
  // The clasp with a gem.
  const float cx = (l + r) / 2;
  c.fill(roundRect(cx - 5, lidBottom - 4, 10, 11, 2.5f), gold);
  c.fill(circle(cx, lidBottom + 1.2f, 2.4f), radial({cx - 0.6f, lidBottom + 0.4f}, 3, hex(0xff9aa8), hex(0xb3122c)));
  // Painted last so the shine also runs over the gold bands, and cut to the lid so it does not
  // spill past the dome.
  c.fill(intersect(lid, ellipse(cx - 6, lidTop + 5, 12, 3)), white(0.22f));
}

void drawChestGlow(Canvas& c) {
  // The glow fills the canvas to its edges but its opacity reaches 0 there, so no rim shows.
  c.fill(circle(45, 45, 45), radial({45, 45}, 45, withAlpha(hex(0xfff2a8), 0.85f), withAlpha(hex(0xffc83a), 0.0f)));
}

// --- the daily reward ------------------------------------------------------------------

void drawDailyPanel(Canvas& c) {
  // Must match the size given in addMapArt; the panel and the ribbon are laid out from these two.
  const float w = 264, h = 178;
  const Sdf panel = roundRect(6, 14, w - 12, h - 20, 14);
  c.shadow(panel, 4, 0, 3, black(0.5f));
  c.fill(panel, linear({0, 14}, hex(0xfff6dc), {0, h - 6}, hex(0xf0d9a8)));
  c.fill(ring(grow(panel, -1.2f), 1.2f), hex(0xb77a2a));
  c.fill(ring(grow(panel, -4.5f), 0.6f), withAlpha(hex(0xd9a64e), 0.8f));
  // A ribbon across the top for the title.
  const float rTop = 6, rH = 32;
  // The ribbon's two folded ends, mirrored by side. On the right x is 234, the outer corners are
  // at 256 and the notch at 248. The band painted afterwards ends at 238 and hides the inner 4
  // points.
  for (float side : {-1.0f, 1.0f}) {
    const float x = w / 2 + side * 102;
    c.fill(polygon({{x, rTop + 8}, {x + side * 22, rTop + 8}, {x + side * 14, rTop + 8 + rH / 2},
                    {x + side * 22, rTop + 8 + rH}, {x, rTop + 8 + rH}}),
           hex(0x8c1622));
  }
  const Sdf band = roundRect(w / 2 - 106, rTop, 212, rH, 5);
  c.shadow(band, 2, 0, 1.5f, black(0.35f));
  c.fill(band, linear({0, rTop}, hex(0xe0394a), {0, rTop + rH}, hex(0xa31a2b)));
  c.fill(ring(grow(band, -2), 0.5f), withAlpha(palette::goldLight(), 0.9f));
}

void drawDailyButton(Canvas& c) {
  const Sdf b = roundRect(2, 2, 120, 42, 12);
  c.shadow(b, 2, 0, 2, black(0.45f));
  c.fill(b, linear({0, 2}, hex(0x8fe35f), {0, 44}, hex(0x2f8f24)));
  c.fill(ring(grow(b, -0.8f), 0.8f), hex(0x1d5c16));
  c.fill(intersect(roundRect(6, 4, 112, 16, 8), b), white(0.28f));
}

void drawCoinPile(Canvas& c) {
  // Coins lying flat in a heap, then two standing in front.
  const float base = 50;
  // Rows of 4, 3 and 2 coins from the bottom up, each 7 points higher and half a coin step to the
  // right, so upper coins lie over the gaps of the row below and cover its edges.
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 4 - row; ++i) {
      const float x = 14 + i * 14 + row * 7, y = base - 5 - row * 7;
      // The same ellipse 1.5 lower and darker shows as the coin's thickness.
      c.fill(ellipse(x, y + 1.5f, 9, 4.5f), hex(0x8f5a10));
      c.fill(ellipse(x, y, 9, 4.5f), linear({0, y - 4}, hex(0xfff0a0), {0, y + 4}, hex(0xd79a22)));
    }
  }
  c.shadow(circle(24, 36, 11), 1.5f, 0, 1, black(0.35f));
  drawCoin(c, 24, 36, 11);
  // The two standing coins overlap a little, so this shadow has to follow the first coin to fall
  // on it.
  c.shadow(circle(46, 33, 12), 1.5f, 0, 1, black(0.35f));
  drawCoin(c, 46, 33, 12);
}

// --- the episode sign and the seam between themes --------------------------------------

void drawSign(Canvas& c) {
  const Rgba wood = hex(0x9a5b2a), woodDark = hex(0x5a2f10);
  // The post starts at 28, behind the board that ends at 33, so it has to be painted before the
  // board.
  c.fill(roundRect(57, 28, 6, 16, 1.5f), linear({57, 0}, wood, {63, 0}, woodDark));
  const Sdf board = roundRect(4, 3, 112, 30, 6);
  c.shadow(board, 2, 0, 2, black(0.45f));
  c.fill(board, linear({0, 3}, lighter(wood, 0.12f), {0, 33}, woodDark));
  // Two lines cut the board's height, 3 to 33, into three planks of 10.
  for (float y : {13.0f, 23.0f}) c.fill(segment({8, y}, {112, y}, 0.35f), withAlpha(woodDark, 0.55f));
  c.fill(ring(grow(board, -1), 0.8f), withAlpha(hex(0xe2b070), 0.6f));
  for (float x : {10.0f, 110.0f}) c.fill(circle(x, 18, 1.6f), hex(0xd6c3a0));
}

// Mist over the meeting of two episodes' hills and skies: strongest in the middle and at
// the top, gone at its sides and its foot.
void drawSeamFog(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  // The colour is worked out per point from two factors. At a width of 260, across is 1 within 7.8
  // points of the middle and falls to 0 at the sides; smooth eases both ends of each fade so no
  // crease shows where it starts or stops.
  c.fill(roundRect(-1, -1, w + 2, h + 2, 0), [w, h](float x, float y) {
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    // Fully opaque over the seam itself, where two episodes' skies and hills of different
    // colours meet edge to edge, so no edge shows through; thinning out to either side,
    // and into the river at the foot.
    const float across = std::clamp((1 - std::abs(x - w / 2) / (w / 2)) / 0.94f, 0.0f, 1.0f);
    // Full over the upper 55 percent, then down to 0 at the foot: at a height of 100, y 55 gives
    // 1, y 77.5 gives 0.5 and y 100 gives 0.
    const float down = std::clamp((h - y) / (h * 0.45f), 0.0f, 1.0f);
    return withAlpha(hex(0xf4f8ff), smooth(across) * smooth(down));
  });
}

// The river between two episodes, narrowing into the distance; its top fades into the
// haze at the foot of the hills.
void drawRiver(Canvas& c) {
  const float h = c.heightPts();
  // 10 points at the top and 38 at the foot, so the river is 20 wide far off and 76 wide near by.
  auto halfWidth = [h](float y) { return 10 + 28 * (y / h); };
  // The bends swing up to 6 points and grow with y, so the far end is nearly straight. The middle
  // is fixed at 50, half of the 100 wide canvas.
  auto centre = [h](float y) { return 50 + 6 * std::sin(y * 0.025f) * (y / h); };
  // This measures sideways only, not the true nearest distance. It is negative in the water and 0
  // at the bank, and growing it by 3.5 adds that much to the left and right.
  const Sdf water = [=](float x, float y) { return std::abs(x - centre(y)) - halfWidth(y); };
  const auto fade = [](float y) { return std::clamp(y / 40, 0.0f, 1.0f); };
  c.fill(grow(water, 3.5f), [=](float, float y) { return withAlpha(hex(0x5c4a2e), 0.55f * fade(y)); });
  c.fill(water, [=](float x, float y) {
    // 0 in midstream and 1 at the bank. Squaring it keeps the light blue broad: halfway to the
    // bank only a quarter of the dark blue is mixed in.
    const float t = std::clamp(std::abs(x - centre(y)) / halfWidth(y), 0.0f, 1.0f);
    return withAlpha(mix(hex(0x67c2f2), hex(0x2a73b8), t * t), fade(y));
  });
  for (int i = 0; i < 9; ++i) {
    // 37 leaves 1 when divided by 9, so the remainder equals i and the offset goes from -4 to 4
    // down the river. The largest is 0.48 of the half width, which keeps the glints well inside
    // the water.
    const float y = 60 + i * 40.0f, x = centre(y) + ((i * 37) % 9 - 4) * halfWidth(y) * 0.12f;
    c.fill(segment({x, y}, {x + 1.5f, y + 8 + y * 0.02f}, 0.7f + y * 0.002f), withAlpha(hex(0xffffff), 0.45f * fade(y)));
  }
}

// A plank bridge for the trail over the river.
void drawBridge(Canvas& c) {
  const Rgba wood = hex(0xb07840), woodDark = hex(0x5e3716);
  c.shadow(roundRect(4, 12, 76, 18, 3), 2, 0, 2, black(0.4f));
  const Sdf deck = roundRect(4, 12, 76, 18, 3);
  c.fill(deck, linear({0, 12}, lighter(wood, 0.1f), {0, 30}, darker(wood, 0.15f)));
  // Seven joints, 9.5 apart, split the 76 point deck into eight planks.
  for (int i = 1; i < 8; ++i) {
    const float x = 4 + i * 9.5f;
    c.fill(segment({x, 13}, {x, 29}, 0.45f), withAlpha(woodDark, 0.7f));
  }
  // The far rail on its posts, and the front beam.
  for (float x : {8.0f, 42.0f, 76.0f}) c.fill(roundRect(x - 1.8f, 3, 3.6f, 12, 1), linear({0, 3}, wood, {0, 15}, woodDark));
  c.fill(roundRect(5, 4, 74, 3.4f, 1.5f), linear({0, 4}, lighter(wood, 0.2f), {0, 7.4f}, woodDark));
  // The beam overlaps the deck's lower edge by 2 points and covers the ends of the plank joints.
  c.fill(roundRect(3, 28, 78, 4, 1.5f), linear({0, 28}, wood, {0, 32}, woodDark));
}

void drawCloud(Canvas& c) {
  Sdf cloud = unite(ellipse(55, 30, 48, 11), circle(36, 22, 14));
  // The smooth joins round off the creases between the puffs over about 4 points, where a plain
  // unite would leave sharp corners.
  cloud = smoothUnite(cloud, circle(60, 16, 15), 4);
  cloud = smoothUnite(cloud, circle(80, 24, 11), 4);
  c.fill(cloud, linear({0, 2}, white(0.95f), {0, 42}, withAlpha(hex(0xdfe8f3), 0.85f)));
}

void drawSun(Canvas& c) {
  c.fill(circle(35, 35, 35), radial({35, 35}, 35, withAlpha(hex(0xfff3b0), 0.7f), withAlpha(hex(0xffe070), 0.0f)));
  // The light's centre is up and left of the disc's, which makes the sun look round; the disc
  // covers the strongest part of the glow.
  c.fill(circle(35, 35, 17), radial({31, 31}, 20, hex(0xfffbe2), hex(0xffd44a)));
}

}  // namespace

// Ten corners, 36 degrees apart, with outer and inner radius in turn. y grows downwards, so
// starting at -90 degrees puts the first tip at the top: for (9, 9.6, 8.4, 3.6) it is (9, 1.2),
// followed by an inner corner near (11.1, 6.7). inner has to stay well below outer or the points
// flatten out.
Sdf starShape(float cx, float cy, float outer, float inner) {
  std::vector<Pt> points;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = (i % 2 == 0) ? outer : inner;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(points);
}

// Sizes are in the same points the functions draw in. Nearly all of them have their coordinates
// written in, so a changed size here needs the function changed too; only the seam fog takes both
// its width and height from the canvas.
void addMapArt(Registry& images) {
  images.add("map/level_open.png", 44, 44, drawLevelOpen);
  images.add("map/level_pressed.png", 44, 44, drawLevelPressed);
  images.add("map/level_locked.png", 44, 44, drawLevelLocked);
  images.add("map/star_full.png", 18, 18, drawStarFull);
  images.add("map/star_empty.png", 18, 18, drawStarEmpty);
  images.add("map/unlock_ring.png", 80, 80, drawUnlockRing);
  images.add("map/unlock_lock.png", 26, 34, drawUnlockLock);
  images.add("map/unlock_open.png", 26, 34, drawUnlockOpen);
  images.add("map/sparkle.png", 16, 16, drawSparkle);
  images.add("map/trail_stone.png", 10, 8, drawTrailStone);
  images.add("map/hud_pill.png", 160, 36, drawHudPill);
  images.add("map/hud_shade.png", 4, 70, drawHudShade);
  images.add("map/top_band.png", 4, 52, drawTopBand);
  images.add("map/icon_heart.png", 34, 34, drawIconHeart);
  images.add("map/icon_coin.png", 34, 34, drawIconCoin);
  images.add("map/icon_star.png", 36, 36, drawIconStar);
  images.add("map/hud_plus.png", 22, 22, drawHudPlus);
  images.add("map/btn_settings.png", 48, 48, drawSettingsButton);
  images.add("map/btn_menu.png", 48, 48, drawMenuButton);
  images.add("map/chest.png", 54, 46, drawChest);
  images.add("map/chest_glow.png", 90, 90, drawChestGlow);
  images.add("map/daily_panel.png", 264, 178, drawDailyPanel);
  images.add("map/daily_btn.png", 124, 46, drawDailyButton);
  images.add("map/coin_pile.png", 70, 56, drawCoinPile);
  images.add("map/sign.png", 120, 44, drawSign);
  images.add("map/seam_fog.png", 260, 100, drawSeamFog);
  // The height may change freely, as the river reads it, but the width may not.
  images.add("map/river.png", 100, 410, drawRiver);
  images.add("map/bridge.png", 84, 36, drawBridge);
  images.add("map/cloud.png", 110, 44, drawCloud);
  images.add("map/sun.png", 70, 70, drawSun);
}

}  // namespace art
