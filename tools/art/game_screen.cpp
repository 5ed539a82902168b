// The game screen's backdrops and panels: the table with the deck's and the hand places'
// engraved slots and the left rail, the round buttons (pause, settings, the four charms),
// the plates of the read-outs (deck counter, level, coins, scoreboard, selection total),
// the pause panel with its buttons. Every text on them is a label of the layout (from the
// string table), never part of an image.
#include <algorithm>
#include <cmath>
#include <string>

#include "registry.h"
#include "shapes.h"
#include "text.h"
#include "widgets.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRailW = 90;  // the left rail: pause, the charms, settings

// The slot of a card on the table: 82x140 at the board's 0.9 scale, top-left corner at
// (x, top) in screen points (y up), drawn into the table image (y down).
void drawSlot(Canvas& c, float x, float top, bool deck) {
  // The hard-coded size is the scaled card: 82 * 0.9 = 73.8 and 140 * 0.9 = 126. Subtracting `top`
  // from the image height flips the axis: with the 480-point table and top 136, the slot runs from
  // y = 344 down to 470, ten points above the lower edge.
  const float w = 73.8f, h = 126, y = c.heightPts() - top;
  const Sdf slot = roundRect(x, y, w, h, 6.5f);
  // The slot with 6 points to spare on each side, passed to every fill below. Whatever is added to
  // the slot has to stay inside it, as the pips do.
  const Box box{x - 6, y - 6, w + 12, h + 12};
  c.fill(slot, withAlpha(hex(0x000000), 0.2f), box);
  // The second argument of ring is half the line's width, so a ring of 0.6 on the outline drawn in
  // by 0.6 covers exactly the outermost 1.2 points of the slot.
  c.fill(ring(grow(slot, -0.6f), 0.6f), withAlpha(hex(0xffffff), 0.22f), box);
  c.fill(ring(grow(slot, -4.0f), 0.35f), withAlpha(hex(0xffffff), deck ? 0.16f : 0.1f), box);
  if (deck) {
    const float cx = x + w / 2, cy = y + h / 2;
    // The four pips form a diamond around a point 2 points below the slot's centre: 18 above and
    // below it, 15 to either side. They are faint white, so they read as engraving and not as
    // printed suits.
    c.fill(placed(pipShape(Suit::Spades), cx, cy - 16, 18), withAlpha(hex(0xffffff), 0.14f), box);
    c.fill(placed(pipShape(Suit::Hearts), cx + 15, cy + 2, 18), withAlpha(hex(0xffffff), 0.14f), box);
    c.fill(placed(pipShape(Suit::Clubs), cx, cy + 20, 18), withAlpha(hex(0xffffff), 0.14f), box);
    c.fill(placed(pipShape(Suit::Diamonds), cx - 15, cy + 2, 18), withAlpha(hex(0xffffff), 0.14f), box);
  }
}

// Paints from the bottom layer up: felt, weave, darkened corners, slots, rail. The slots come
// after the darkening so that it does not dim them, and the rail comes last because it has to
// cover the felt, the weave and the darkening on the left 90 points.
void drawGameTable(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  // Reaches 10 points past each side of the image, so the shape's own soft edges never show along
  // the border.
  const Sdf all = roundRect(-10, -10, w + 20, h + 20, 0);
  c.fill(all, radial({w * 0.52f, h * 0.4f}, w * 0.62f, lighter(palette::felt(), 0.1f), palette::feltDark()));
  // The weave is two sets of 45-degree lines, 22 points apart. A line spans o to o + h sideways,
  // so for an 800x480 table just i = -21 to 36 touch the image; the wider range is slack. A table
  // taller than about 660 points would need a lower start.
  for (int i = -30; i < 60; ++i) {
    const float o = i * 22.0f;
    c.fill(segment({o, 0}, {o + h, h}, 0.5f), withAlpha(hex(0xffffff), 0.022f));
    c.fill(segment({o + h, 0}, {o, h}, 0.5f), withAlpha(hex(0xffffff), 0.022f));
  }
  // Darkens towards the corners. dx and dy run from -1 to 1 over the image, so d is 0 at the
  // centre, 0.5 at the middle of a side and 1 in a corner, which gives an alpha of 0, 0.08 and
  // 0.32. The minimum holds that limit where the shape sticks out past the image. w and h are
  // captured by value, so the paint holds no reference to this function's locals.
  c.fill(all, [w, h](float x, float y) {
    const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    const float d = std::min(1.0f, (dx * dx + dy * dy) / 2.0f);
    return withAlpha(hex(0x000000), 0.32f * d * d);
  });
  // The deck's slot, the one with pips, then the two hand places. The step of 90 leaves 16.2
  // points between slots 73.8 wide. These are fixed screen positions, so they have to move
  // together with the places where the cards are laid.
  drawSlot(c, 280, 136, true);
  drawSlot(c, 370, 136, false);
  drawSlot(c, 460, 136, false);
  // The left rail: dark leather framed in gold, with a soft shadow on the felt.
  const Sdf rail = roundRect(-8, -8, kRailW + 8, h + 16, 6);
  // The rail's shape starts 8 points outside the image at the left, top and bottom, which keeps
  // its 6-point corners out of sight and leaves a straight right edge at x = 90. The shadow goes
  // to the right by 2 points and has to be drawn before the leather that covers its inner part.
  c.shadow(rail, 6, 2, 0, withAlpha(hex(0x000000), 0.5f));
  c.fill(rail, linear({0, 0}, hex(0x2a1a12), {kRailW, 0}, hex(0x3b271b)));
  for (int i = 0; i < 60; ++i) {
    const float y = i * 8.0f;
    c.fill(segment({0, y}, {kRailW, y + 3}, 0.35f), withAlpha(hex(0x000000), 0.08f), Box{0, y - 2, kRailW, 8});
  }
  // The gold strip lies from 86.5 to 88.7 and the dark line below from 89.2 to 90, flush with the
  // rail's edge; a sliver of leather stays visible between them.
  c.fill(roundRect(kRailW - 3.5f, -8, 2.2f, h + 16, 1), goldPaint(0, h));
  c.fill(roundRect(kRailW - 0.8f, -8, 0.8f, h + 16, 0.4f), withAlpha(palette::goldDark(), 0.9f));
}

// --- round buttons ----------------------------------------------------------------------

// A round button: a gold rim around a lit disc of the given colour.
void drawRoundBase(Canvas& c, Rgba colour) {
  // Only the width is read, so the canvas must be square. The disc stays 3 points inside the sides
  // and sits half a point high to leave room for the shadow: on 58 points the centre is (29, 28.5)
  // and the radius 26.
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f, r = s / 2 - 3;
  // The circle is already 1.2 points lower than the button and the shadow is offset by 1.2 more,
  // so it falls 2.4 points below in total.
  c.shadow(circle(cx, cy + 1.2f, r), 2.2f, 0, 1.2f, withAlpha(hex(0x000000), 0.55f));
  c.fill(circle(cx, cy, r), goldPaint(cy - r, cy + r));
  // Covers the gold disc except for its outer 3 points, which remain as the rim. The light centre
  // is moved up and to the left, so the disc looks lit from there.
  c.fill(circle(cx, cy, r - 3), radial({cx - r * 0.3f, cy - r * 0.45f}, r * 1.5f, lighter(colour, 0.35f), darker(colour, 0.35f)));
  c.fill(ring(circle(cx, cy, r - 3), 0.5f), withAlpha(palette::goldDark(), 0.9f));
  // The gloss on the upper half.
  c.fill(intersect(circle(cx, cy, r - 4.5f), ellipse(cx, cy - r * 0.55f, r * 0.75f, r * 0.42f)),
         withAlpha(hex(0xffffff), 0.16f));
}

// The shared white fill of the symbols. Both ends have x = 0, so the gradient is vertical; `top`
// and `bottom` are canvas coordinates, normally the symbol's own extent, not fractions of it.
Paint iconPaint(float top, float bottom) { return linear({0, top}, hex(0xffffff), {0, bottom}, hex(0xdfe6f0)); }

void drawPauseButton(Canvas& c) {
  drawRoundBase(c, hex(0x1f6f9a));
  // The same centre as in drawRoundBase, worked out again here. If the base's half-point shift
  // changes, the symbols of the buttons that repeat it have to follow.
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // Each bar is 7 wide and centred 6 points from the middle, so the bars cover 2.5 to 9.5 on
    // either side with a gap of 5 between them.
    const Sdf bar = roundRect(cx + side * 6 - 3.5f, cy - 10, 7, 20, 2);
    c.shadow(bar, 1, 0, 1, withAlpha(hex(0x000000), 0.35f));
    c.fill(bar, iconPaint(cy - 10, cy + 10));
  }
}

void drawSettingsButton(Canvas& c) {
  drawRoundBase(c, hex(0x4a5866));
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f;
  Sdf gear = circle(cx, cy, 10.5f);
  // Eight teeth, 45 degrees apart. A tooth reaches from 15 to 7 points from the centre and the
  // disc has a radius of 10.5, so each tooth is rooted 3.5 points deep and no seam can open. The
  // inner ends stay clear of the 4.5-point hole cut afterwards.
  for (int i = 0; i < 8; ++i) {
    const float a = kPi * i / 4;
    gear = unite(gear, rotated(roundRect(cx - 2.8f, cy - 15, 5.6f, 8, 1.2f), cx, cy, a));
  }
  gear = subtract(gear, circle(cx, cy, 4.5f));
  // The gear is a single shape by now, so it casts one shadow and the gradient runs across teeth
  // and disc without a break.
  c.shadow(gear, 1, 0, 1, withAlpha(hex(0x000000), 0.35f));
  c.fill(gear, iconPaint(cy - 15, cy + 15));
}

void drawBlackHoleCharm(Canvas& c) {
  drawRoundBase(c, hex(0x4a237a));
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f;
  // Three spiral arms, 120 degrees apart, each a trail of 26 dots. Dividing by 25 makes t end at
  // exactly 1. Along an arm the distance from the centre grows from 3 to 19, the angle turns by
  // 3.2 radians (a little over half a turn), and the dots shrink from 2.6 to 1.04 in radius while
  // fading from 0.9 to 0.4.
  for (int arm = 0; arm < 3; ++arm) {
    for (int k = 0; k < 26; ++k) {
      const float t = k / 25.0f;
      const float a = arm * 2 * kPi / 3 + t * 3.2f;
      const float r = 3 + t * 16;
      const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
      c.fill(circle(x, y, 2.6f * (1 - t * 0.6f)), withAlpha(mix(hex(0xf5d9ff), hex(0xa86bff), t), 0.9f - 0.5f * t));
    }
  }
  // Drawn last, because the arms begin at radius 3 and this core of radius 5 has to hide their
  // crowded starts.
  c.fill(circle(cx, cy, 5), radial({cx, cy}, 6, hex(0x05020a), hex(0x2b0f4a)));
}

void drawHammerCharm(Canvas& c) {
  drawRoundBase(c, hex(0xc0531c));
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f;
  // Handle and head are laid out upright, overlapping by 1 point, and turned by the same angle
  // (0.7 radians, about 40 degrees) about the same centre. Changing the angle or centre of just
  // one would pull the hammer apart.
  const Sdf handle = rotated(roundRect(cx - 2.4f, cy - 6, 4.8f, 24, 2), cx, cy, 0.7f);
  const Sdf head = rotated(roundRect(cx - 12, cy - 15, 24, 10, 2.5f), cx, cy, 0.7f);
  // One shadow for the joined shape, drawn before either part, so that the head casts none on the
  // handle.
  c.shadow(unite(handle, head), 1.2f, 0, 1.2f, withAlpha(hex(0x000000), 0.4f));
  c.fill(handle, linear({cx - 4, 0}, hex(0xa8743e), {cx + 4, 0}, hex(0x6b4220)));
  c.fill(head, linear({0, cy - 18}, hex(0xf4f7fa), {0, cy - 2}, hex(0x8d99a6)));
  c.fill(ring(head, 0.4f), withAlpha(hex(0x3a4450), 0.8f));
}

void drawFrozenCharm(Canvas& c) {
  drawRoundBase(c, hex(0x1d86c7));
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 - 0.5f;
  // A snowflake over a small clock face.
  c.fill(circle(cx, cy, 12.5f), withAlpha(hex(0xe8f7ff), 0.35f));
  c.fill(ring(circle(cx, cy, 12.5f), 1.0f), withAlpha(hex(0xffffff), 0.85f));
  // Six arms, 60 degrees apart. The angle is measured from straight up, hence the sine for x and
  // the negative cosine for y, which grows downwards. The arms are 17 points long and so reach
  // past the 12.5-point clock face.
  for (int i = 0; i < 6; ++i) {
    const float a = kPi * i / 3;
    const Pt tip{cx + std::sin(a) * 17, cy - std::cos(a) * 17};
    c.fill(segment({cx, cy}, tip, 1.3f), hex(0xffffff));
    // Two barbs per arm, starting 11 points out and leaning 0.7 radians to either side. They are 5
    // long and so get to about 14.8 points along the arm, short of its tip.
    for (float side : {-1.0f, 1.0f}) {
      const Pt mid{cx + std::sin(a) * 11, cy - std::cos(a) * 11};
      const float b = a + side * 0.7f;
      c.fill(segment(mid, {mid.x + std::sin(b) * 5, mid.y - std::cos(b) * 5}, 0.9f), hex(0xffffff));
    }
  }
  // Covers the spot where the six arms meet.
  c.fill(circle(cx, cy, 2.2f), hex(0x0e4f7a));
}

void drawExtraCardsCharm(Canvas& c) {
  drawRoundBase(c, hex(0x1f8a4c));
  // The fan sits 5 points left of the middle to leave room for the mark at the lower right.
  const float s = c.widthPts(), cx = s / 2 - 5, cy = s / 2;
  // Counts down so that the front card is painted last. The angles are 0.19, -0.03 and -0.25
  // radians for i = 2, 1 and 0; the front one shows an ivory face, the two behind it navy backs.
  for (int i = 2; i >= 0; --i) {
    const Sdf card = rotated(roundRect(cx - 8, cy - 12, 16, 23, 2.5f), cx, cy, -0.25f + 0.22f * i);
    c.shadow(card, 1, 0, 1, withAlpha(hex(0x000000), 0.35f));
    c.fill(card, i == 0 ? solid(palette::ivory()) : solid(palette::navy()));
    c.fill(ring(card, 0.4f), withAlpha(palette::gold(), 0.9f));
  }
  // Painted over the cards as part of the picture itself, so a different number of cards means
  // changing this drawing.
  drawOutlinedText(c, Face::SansBold, "+5", cx + 14, cy + 9, 22, 16, solid(hex(0xfff3a0)), solid(hex(0x12361f)), 1.6f);
}

// --- plates of the read-outs ------------------------------------------------------------

// A plate: a dark glass panel in a gold frame.
void drawPlate(Canvas& c, float radius) {
  const float w = c.widthPts(), h = c.heightPts();
  // Ends 3 points above the lower edge but just 2 from the other sides: the extra point takes the
  // shadow, which falls 1.5 points down.
  const Sdf plate = roundRect(2, 2, w - 4, h - 5, radius);
  c.shadow(plate, 2.5f, 0, 1.5f, withAlpha(hex(0x000000), 0.55f));
  c.fill(plate, goldPaint(2, h - 3));
  // The frame is not a shape of its own: the whole plate is filled with gold, and this smaller
  // glass covers it up to 2.2 points from the edge.
  const Sdf inner = grow(plate, -2.2f);
  c.fill(inner, linear({0, 2}, hex(0x1d3350), {0, h}, hex(0x0a1526)));
  c.fill(ring(inner, 0.45f), withAlpha(palette::goldDark(), 0.9f));
  // A faint sheen on the upper 45 percent. The intersection keeps it inside the rounded glass, off
  // the gold frame.
  c.fill(intersect(inner, roundRect(0, 0, w, h * 0.45f, 0)), withAlpha(hex(0xffffff), 0.06f));
}

void drawCounterPlate(Canvas& c) {
  drawPlate(c, 9);
  const float h = c.heightPts();
  // A little stack of card backs at the left.
  for (int i = 1; i >= 0; --i) {
    // The rear card (i = 1) is drawn first, 2.5 points to the right and 1.5 up, and the front one
    // over it. The stack is centred on the height but fixed at 8 points from the left, so a wider
    // plate gains its room on the right, beside the stack.
    const Sdf card = roundRect(8 + 2.5f * i, h / 2 - 9 - 1.5f * i, 13, 18, 2);
    c.fill(card, palette::navy());
    c.fill(ring(card, 0.5f), palette::goldLight());
  }
}

void drawCoinPlate(Canvas& c) {
  drawPlate(c, 13);
  // The coin keeps to x = 15 whatever the plate's width; vertically it follows the centre of the
  // image.
  const float h = c.heightPts(), cx = 15, cy = h / 2 - 0.5f, r = 9;
  c.shadow(circle(cx, cy, r), 1, 0, 0.8f, withAlpha(hex(0x000000), 0.4f));
  c.fill(circle(cx, cy, r), goldPaint(cy - r, cy + r));
  c.fill(circle(cx, cy, r - 2), radial({cx - 2, cy - 3}, r, hex(0xfff1b8), hex(0xe2b650)));
  c.fill(roundRect(cx - 1.3f, cy - 4.5f, 2.6f, 9, 1.2f), withAlpha(hex(0x8a5a12), 0.9f));
}

// The level plate: a plaque with a small crown of three stars on top.
void drawLevelPlate(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  // The plaque starts 9 points down to make room for the stars. The outer two are centred on its
  // top edge, and the middle one, centred at y = 7 with radius 7, just touches the top of the
  // image; raising it would cut off its point.
  const Sdf plate = roundRect(3, 9, w - 6, h - 12, 10);
  c.shadow(plate, 3, 0, 2, withAlpha(hex(0x000000), 0.55f));
  c.fill(plate, goldPaint(9, h));
  const Sdf inner = grow(plate, -2.4f);
  c.fill(inner, linear({0, 9}, hex(0x9c1a28), {0, h}, hex(0x5e0d17)));
  c.fill(ring(inner, 0.45f), withAlpha(palette::goldLight(), 0.8f));
  c.fill(intersect(inner, roundRect(0, 0, w, 9 + (h - 9) * 0.42f, 0)), withAlpha(hex(0xffffff), 0.08f));
  auto star = [&](float cx, float cy, float r) {
    std::vector<Pt> pts;
    // Ten corners, 36 degrees apart, starting straight up at -90 degrees; the even ones lie at the
    // full radius, the odd ones at 0.45 of it, which gives five points.
    for (int i = 0; i < 10; ++i) {
      const float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45f : r;
      pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.fill(polygon(pts), goldPaint(cy - r, cy + r));
    c.fill(ring(polygon(pts), 0.35f), withAlpha(palette::goldDark(), 0.9f));
  };
  star(w / 2 - 14, 9, 5);
  star(w / 2 + 14, 9, 5);
  star(w / 2, 7, 7);
}

void drawScoreboard(Canvas& c) {
  drawPlate(c, 14);
  const float h = c.heightPts();
  // Dividers between the diamond, the score and the clock.
  for (float x : {64.0f, 166.0f}) {
    // The dark line with a thin light one right beside it looks like a groove. The positions 64
    // and 166 are fixed points on the 252-point scoreboard and do not scale with the canvas, so a
    // new width or new label positions mean changing them too.
    c.fill(roundRect(x, 12, 1.2f, h - 26, 0.6f), withAlpha(palette::goldDark(), 0.7f));
    c.fill(roundRect(x + 1.2f, 12, 0.6f, h - 26, 0.3f), withAlpha(hex(0xffffff), 0.12f));
  }
}

void drawTotalPill(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  // The radius is half the pill's height, so the ends are full half circles: 24 points high with
  // radius 12 on a 28-point image.
  const Sdf pill = roundRect(2, 2, w - 4, h - 4, (h - 4) / 2);
  c.shadow(pill, 2, 0, 1, withAlpha(hex(0x000000), 0.5f));
  c.fill(pill, linear({0, 2}, hex(0x2a5e3f), {0, h - 2}, hex(0x123423)));
  c.fill(ring(grow(pill, -0.6f), 0.8f), withAlpha(palette::goldLight(), 0.9f));
}

// The charm's name beside its button: a navy plate in a gold rim with a notch pointing
// left at the button.
void drawCharmTip(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  // The notch's base lies at x = 12, 2 points inside the plate's left side at 10, so the two join
  // without a gap. (h - 2) / 2 is the middle of the plate, which runs from 3 to h - 5, and not of
  // the image. Being one shape, plate and notch share the shadow and an even gold rim.
  const Sdf plate = unite(roundRect(10, 3, w - 13, h - 8, 10),
                          polygon({{2, (h - 2) / 2}, {12, (h - 2) / 2 - 8}, {12, (h - 2) / 2 + 8}}));
  c.shadow(plate, 3, 0, 2, withAlpha(hex(0x000000), 0.55f));
  c.fill(plate, goldPaint(3, h - 5));
  const Sdf inner = grow(plate, -2);
  c.fill(inner, linear({0, 3}, hex(0x23466e), {0, h - 5}, hex(0x0d1c33)));
  c.fill(ring(inner, 0.45f), withAlpha(palette::goldDark(), 0.9f));
}

// --- the pause panel --------------------------------------------------------------------

void drawPausePanel(Canvas& c) {
  drawNavyPanel(c, 0.6f);
}

// A wide button in a gold frame; its text is a label on top.
void drawWideButton(Canvas& c, Rgba colour) {
  const float w = c.widthPts(), h = c.heightPts();
  // Rounded by half its height, like the pill. The 5 points left below the button hold the shadow,
  // which is set 2 points down.
  const Sdf b = roundRect(3, 3, w - 6, h - 8, (h - 8) / 2);
  c.shadow(b, 2.5f, 0, 2, withAlpha(hex(0x000000), 0.55f));
  c.fill(b, goldPaint(3, h - 5));
  const Sdf inner = grow(b, -2.5f);
  // The shades are derived from the one colour passed in, so another button needs no more than
  // another base colour.
  c.fill(inner, linear({0, 3}, lighter(colour, 0.25f), {0, h - 5}, darker(colour, 0.3f)));
  c.fill(intersect(inner, roundRect(0, 0, w, h * 0.45f, 0)), withAlpha(hex(0xffffff), 0.14f));
  c.fill(ring(inner, 0.45f), withAlpha(darker(colour, 0.5f), 0.9f));
}

void drawPlayIcon(Canvas& c) {
  const float s = c.widthPts();
  // The corners are fractions of the width, so the symbol scales with its image; at 24 points they
  // are (6, 3.6), (20.4, 12) and (6, 20.4).
  const Sdf tri = polygon({{s * 0.25f, s * 0.15f}, {s * 0.85f, s * 0.5f}, {s * 0.25f, s * 0.85f}});
  c.shadow(tri, 1, 0, 1, withAlpha(hex(0x000000), 0.4f));
  c.fill(tri, iconPaint(0, s));
}

void drawMapIcon(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  const float x0 = 2, x1 = w / 3, x2 = 2 * w / 3, x3 = w - 2;
  const Rgba folds[] = {hex(0xf3e3b8), hex(0xd9c38e), hex(0xf3e3b8)};
  const float xs[] = {x0, x1, x2, x3};
  // Three folds of a paper map. Neighbouring strips must agree on their common side: the sides at
  // x0 and x2 are 2.5 points shorter at top and bottom than those at x1 and x3. On a 24-point
  // height they measure 13, 18, 13 and 18, which gives the zigzag.
  for (int i = 0; i < 3; ++i) {
    const float up = i % 2 ? 2.5f : 0;
    c.fill(polygon({{xs[i], 3 + (i % 2 ? 0 : 2.5f)}, {xs[i + 1], 3 + up}, {xs[i + 1], h - 3 - (i % 2 ? 2.5f : 0)},
                    {xs[i], h - 3 - (i % 2 ? 0 : 2.5f)}}),
           folds[i]);
  }
  // The route: two red strokes meeting at the same point, then a dot for the goal just beyond
  // their end.
  c.fill(segment({x0 + 4, h * 0.65f}, {x1 + 3, h * 0.4f}, 0.7f), withAlpha(hex(0xc8102e), 0.9f));
  c.fill(segment({x1 + 3, h * 0.4f}, {x2 + 2, h * 0.6f}, 0.7f), withAlpha(hex(0xc8102e), 0.9f));
  c.fill(circle(x2 + 5, h * 0.42f, 2.4f), hex(0xc8102e));
}

// A circular arrow: the level dealt again.
void drawRestartIcon(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2, r = s * 0.32f;
  // Three quarters and more of a ring, open at the upper right, with the head at its end.
  const Sdf arc = subtract(ring(circle(cx, cy, r), s * 0.075f),
                           polygon({{cx, cy}, {cx + s, cy - s * 0.15f}, {cx + s * 0.35f, cy - s}}));
  // The head's base stands across the ring near its top, and its tip points right into the gap cut
  // by the wedge, which opens about 62 degrees.
  const Sdf head = polygon({{cx + s * 0.06f, cy - r - s * 0.17f}, {cx + s * 0.36f, cy - r + s * 0.02f},
                            {cx + s * 0.04f, cy - r + s * 0.2f}});
  const Sdf arrow = unite(arc, head);
  c.shadow(arrow, 1, 0, 1, withAlpha(hex(0x000000), 0.4f));
  c.fill(arrow, iconPaint(0, s));
}

void drawHeartIcon(Canvas& c) {
  const float s = c.widthPts();
  const Sdf heart = placed(pipShape(Suit::Hearts), s / 2, s / 2, s * 0.9f);
  c.shadow(heart, 1, 0, 0.8f, withAlpha(hex(0x000000), 0.4f));
  c.fill(heart, linear({0, 0}, hex(0xff6b7d), {0, s}, hex(0xb3122a)));
}

}  // namespace

// Sizes are in points. Many drawings take their layout from the canvas, but some hold fixed
// positions (the slots, the scoreboard's dividers, the coin), so a new size here can call for
// changes there. The round buttons and charms must stay square, as drawRoundBase reads the width
// alone.
void addGameScreenArt(Registry& images) {
  images.add("game/table.png", 800, 480, drawGameTable);
  images.add("hud/btn_pause.png", 58, 58, drawPauseButton);
  images.add("hud/btn_settings.png", 58, 58, drawSettingsButton);
  images.add("hud/charm_blackhole.png", 62, 62, drawBlackHoleCharm);
  images.add("hud/charm_hammer.png", 62, 62, drawHammerCharm);
  images.add("hud/charm_frozen.png", 62, 62, drawFrozenCharm);
  images.add("hud/charm_extra.png", 62, 62, drawExtraCardsCharm);
  images.add("hud/counter_plate.png", 64, 34, drawCounterPlate);
  images.add("hud/coin_plate.png", 84, 30, drawCoinPlate);
  images.add("hud/level_plate.png", 84, 66, drawLevelPlate);
  images.add("hud/scoreboard.png", 252, 70, drawScoreboard);
  images.add("hud/total_pill.png", 78, 28, drawTotalPill);
  images.add("hud/charm_tip.png", 200, 60, drawCharmTip);
  // Taller than its two first buttons need: the restart button and the note go below them.
  images.add("dialog/pause_panel.png", 340, 316, drawPausePanel);
  // The three buttons share one drawing and differ in base colour alone.
  images.add("dialog/btn_green.png", 230, 56, [](Canvas& c) { drawWideButton(c, hex(0x2f9a4f)); });
  images.add("dialog/btn_orange.png", 230, 56, [](Canvas& c) { drawWideButton(c, hex(0xd0752a)); });
  images.add("dialog/btn_blue.png", 230, 56, [](Canvas& c) { drawWideButton(c, hex(0x2f6fb0)); });
  images.add("dialog/icon_restart.png", 26, 26, drawRestartIcon);
  images.add("dialog/icon_play.png", 24, 24, drawPlayIcon);
  images.add("dialog/icon_map.png", 30, 24, drawMapIcon);
  images.add("dialog/icon_heart.png", 18, 18, drawHeartIcon);
}

}  // namespace art
