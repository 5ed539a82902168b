// The card art: 52 faces, the back, the selection glow, the plates under the cards of
// the formation, the deck base, and the point-value symbols.
//
// The card is 82x140 points. In the formation only the top strip of a card is sure to be
// visible (the next row covers the rest), so the index sits there: a big rank at the
// top-left and the suit at the top-right, readable at a glance on a phone.
#include <cmath>
#include <string>

#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

constexpr int kCardW = 82, kCardH = 140;
constexpr float kRadius = 7.0f;

const char* rankText(int face) {
  static const char* names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return names[face];
}

Sdf cardBody() { return roundRect(0.5f, 0.5f, kCardW - 1.0f, kCardH - 1.0f, kRadius); }

void drawBlank(Canvas& c) {
  const Sdf body = cardBody();
  c.fill(body, linear({0, 0}, palette::ivory(), {0, kCardH}, palette::ivoryShade()));
  // A crisp edge: a darker outer line and a light inner bevel.
  c.fill(ring(grow(body, -0.35f), 0.35f), withAlpha(hex(0x6f6656), 0.75f));
  c.fill(ring(grow(body, -1.3f), 0.4f), withAlpha(hex(0xffffff), 0.9f));
}

Rgba inkOf(Suit s, Inks inks) { return suitInk(s, inks); }

// Rank glyphs: the bold sans at a fixed cap height; "10" is narrowed to fit the corner.
Box drawRank(Canvas& c, Suit s, int face, float x, float y, float height, Inks inks, bool flip = false) {
  const std::string text = rankText(face);
  const float squeeze = text.size() > 1 ? 0.78f : 1.0f;
  const Rgba ink = inkOf(s, inks);
  const Paint paint = linear({0, y}, lighter(ink, 0.1f), {0, y + height}, darker(ink, 0.15f));
  if (!flip) return drawText(c, Face::SansBold, text, x, y, height, paint, squeeze);
  // Upside down, with (x, y) as the bottom-right corner of the ink.
  const Box size = measureText(Face::SansBold, text, height, squeeze);
  const Paint flipped = linear({0, y}, lighter(ink, 0.1f), {0, y - height}, darker(ink, 0.15f));
  return drawText(c, Face::SansBold, text, x - size.w, y - size.h, height, flipped, squeeze, true);
}

// A gold crown: a band with three points, each tipped with a ball.
void drawCrown(Canvas& c, float cx, float top, float w, float h, Rgba jewel) {
  const float l = cx - w / 2, r = cx + w / 2, bottom = top + h;
  const float band = h * 0.26f;
  Sdf points = polygon({{l, bottom - band},
                        {l - w * 0.02f, top + h * 0.28f},
                        {l + w * 0.24f, top + h * 0.56f},
                        {cx, top + h * 0.12f},
                        {r - w * 0.24f, top + h * 0.56f},
                        {r + w * 0.02f, top + h * 0.28f},
                        {r, bottom - band}});
  Sdf shape = unite(points, roundRect(l, bottom - band, w, band, band * 0.25f));
  const float ball = w * 0.075f;
  shape = unite(shape, circle(l - w * 0.02f, top + h * 0.28f - ball * 0.6f, ball));
  shape = unite(shape, circle(r + w * 0.02f, top + h * 0.28f - ball * 0.6f, ball));
  shape = unite(shape, circle(cx, top + h * 0.12f - ball * 0.7f, ball * 1.15f));
  const Box limit{l - w * 0.2f, top - h * 0.2f, w * 1.4f, h * 1.4f};
  c.shadow(shape, 1.2f, 0, 0.8f, withAlpha(hex(0x000000), 0.25f));
  c.fill(shape, goldPaint(top, bottom), limit);
  c.fill(ring(shape, 0.35f), withAlpha(palette::goldDark(), 0.9f), limit);
  // Jewels on the band.
  const float jy = bottom - band / 2, jr = band * 0.3f;
  for (float jx : {cx - w * 0.3f, cx, cx + w * 0.3f}) {
    c.fill(circle(jx, jy, jr), radial({jx - jr * 0.3f, jy - jr * 0.3f}, jr * 1.2f, lighter(jewel, 0.45f), jewel));
  }
}

// A diadem: a low arch of pearls over a jewelled band.
void drawDiadem(Canvas& c, float cx, float top, float w, float h, Rgba jewel) {
  const float l = cx - w / 2, bottom = top + h;
  const float band = h * 0.24f;
  // The arch: an ellipse cut off at the band.
  Sdf arch = intersect(ellipse(cx, bottom - band * 0.5f, w * 0.5f, h * 0.82f),
                       roundRect(l - 1, top - 2, w + 2, h - band * 0.5f + 2, 0));
  Sdf hollow = ellipse(cx, bottom - band * 0.1f, w * 0.34f, h * 0.5f);
  Sdf shape = unite(subtract(arch, hollow), roundRect(l + w * 0.04f, bottom - band, w * 0.92f, band, band * 0.45f));
  const Box limit{l - 3, top - 4, w + 6, h + 8};
  c.shadow(shape, 1.2f, 0, 0.8f, withAlpha(hex(0x000000), 0.25f));
  c.fill(shape, goldPaint(top, bottom), limit);
  c.fill(ring(shape, 0.35f), withAlpha(palette::goldDark(), 0.9f), limit);
  // Pearls along the arch.
  for (int i = 0; i < 5; ++i) {
    const float a = 3.14159f * (0.15f + 0.175f * i);
    const float px = cx - std::cos(a) * w * 0.42f, py = bottom - band * 0.5f - std::sin(a) * h * 0.68f;
    const float pr = (i == 2) ? w * 0.085f : w * 0.06f;
    c.fill(circle(px, py, pr), radial({px - pr * 0.35f, py - pr * 0.35f}, pr * 1.3f, hex(0xffffff), hex(0xd9d2c3)));
  }
  const float jr = band * 0.36f;
  c.fill(circle(cx, bottom - band / 2, jr),
         radial({cx - jr * 0.3f, bottom - band / 2 - jr * 0.3f}, jr * 1.2f, lighter(jewel, 0.45f), jewel));
}

// A heraldic shield carrying the suit in ivory.
void drawShield(Canvas& c, Suit s, float cx, float top, float w, float h, Inks inks) {
  const float l = cx - w / 2;
  Sdf upper = roundRect(l, top, w, h * 0.55f, w * 0.08f);
  Sdf lower = intersect(circle(cx, top + h * 0.2f, h * 0.8f), roundRect(l, top + h * 0.3f, w, h * 0.7f, 0));
  Sdf point = polygon({{l, top + h * 0.5f}, {l + w, top + h * 0.5f}, {cx, top + h}});
  Sdf shape = smoothUnite(unite(upper, intersect(lower, point)), point, w * 0.06f);
  const Box limit{l - 3, top - 3, w + 6, h + 6};
  const Rgba ink = inkOf(s, inks);
  c.shadow(shape, 1.4f, 0, 1.0f, withAlpha(hex(0x000000), 0.3f));
  c.fill(shape, goldPaint(top, top + h), limit);
  Sdf inner = grow(shape, -w * 0.09f);
  c.fill(inner, linear({0, top}, lighter(ink, 0.2f), {0, top + h}, darker(ink, 0.2f)), limit);
  c.fill(placed(pipShape(s), cx, top + h * 0.43f, h * 0.42f), palette::ivory(), limit);
}

// The picture cards share one framed panel; the emblem says which one it is.
void drawCourt(Canvas& c, Suit s, int face, Inks inks) {
  const float px = 12, py = 46, pw = kCardW - 24, ph = 80;
  const Sdf panel = roundRect(px, py, pw, ph, 5);
  const Rgba ink = inkOf(s, inks);
  c.fill(panel, linear({0, py}, mix(palette::ivory(), ink, 0.05f), {0, py + ph}, mix(palette::ivory(), ink, 0.13f)));
  c.fill(ring(panel, 0.6f), palette::gold());
  c.fill(ring(grow(panel, -2.2f), 0.3f), withAlpha(palette::goldDark(), 0.7f));
  const float cx = kCardW / 2.0f;
  // A jewel of another colour than the suit's ink.
  const Rgba jewel = isRed(s) && !(inks == Inks::Four && s == Suit::Diamonds) ? hex(0x2f7de1) : hex(0xd3263a);
  if (face == 13) {
    drawCrown(c, cx, py + 9, 38, 26, jewel);
    drawPip(c, s, cx, py + 57, 28, false, inks);
  } else if (face == 12) {
    drawDiadem(c, cx, py + 9, 38, 24, jewel);
    drawPip(c, s, cx, py + 57, 28, false, inks);
  } else {
    // Two crossed swords behind the shield.
    for (float side : {-1.0f, 1.0f}) {
      const Pt hilt{cx - side * 23, py + 73}, tip{cx + side * 21, py + 8};
      const float dx = tip.x - hilt.x, dy = tip.y - hilt.y, l = std::sqrt(dx * dx + dy * dy);
      const Pt d{dx / l, dy / l}, n{-dy / l, dx / l};
      c.fill(polygon({{hilt.x + n.x * 1.8f, hilt.y + n.y * 1.8f}, {tip.x, tip.y}, {hilt.x - n.x * 1.8f, hilt.y - n.y * 1.8f}}),
             linear({cx - 20, 0}, hex(0xf7f9fb), {cx + 20, 0}, hex(0x9aa3ad)));
      const Pt guard{hilt.x + d.x * 9, hilt.y + d.y * 9};
      c.fill(segment({guard.x - n.x * 5, guard.y - n.y * 5}, {guard.x + n.x * 5, guard.y + n.y * 5}, 1.2f),
             palette::gold());
      c.fill(segment(hilt, guard, 1.3f), palette::goldDark());
      c.fill(circle(hilt.x, hilt.y, 2.2f), palette::gold());
    }
    drawShield(c, s, cx, py + 16, 34, 44, inks);
  }
}

void drawFace(Canvas& c, Suit s, int face, Inks inks) {
  drawBlank(c);
  // Corner index.
  drawRank(c, s, face, 6, 6, 30, inks);
  drawPip(c, s, kCardW - 18, 20, 24, false, inks);
  // Centre.
  if (face >= 11) {
    drawCourt(c, s, face, inks);
  } else if (face == 1) {
    const float cy = 88;
    c.fill(ring(circle(kCardW / 2.0f, cy, 27), 0.6f), palette::gold());
    c.fill(ring(circle(kCardW / 2.0f, cy, 24.5f), 0.3f), withAlpha(palette::goldDark(), 0.6f));
    drawPip(c, s, kCardW / 2.0f, cy, 40, false, inks);
  } else {
    drawPip(c, s, kCardW / 2.0f, 88, 48, false, inks);
  }
  // A small upside-down index at the bottom-right, as on a real card.
  drawRank(c, s, face, kCardW - 6, kCardH - 6, 13, inks, true);
  drawPip(c, s, kCardW - 10 - (face == 10 ? 18 : 13) - 1, kCardH - 12, 10, true, inks);
}

void drawBack(Canvas& c) {
  const Sdf body = cardBody();
  c.fill(body, palette::ivory());
  c.fill(ring(grow(body, -0.35f), 0.35f), withAlpha(hex(0x5a5345), 0.75f));
  const Sdf field = roundRect(4.5f, 4.5f, kCardW - 9.0f, kCardH - 9.0f, kRadius - 3);
  c.fill(field, radial({kCardW / 2.0f, kCardH / 2.0f}, 80, palette::navy(), palette::navyDark()));
  // A fine lattice of diagonal lines.
  c.clipTo(grow(field, -2.0f));
  for (int i = -20; i < 30; ++i) {
    const float o = i * 9.0f;
    c.fill(segment({o, 0}, {o + kCardH, static_cast<float>(kCardH)}, 0.45f), withAlpha(palette::gold(), 0.28f));
    c.fill(segment({o + kCardH, 0}, {o, static_cast<float>(kCardH)}, 0.45f), withAlpha(palette::gold(), 0.28f));
  }
  c.clearClip();
  c.fill(ring(grow(field, -2.0f), 0.5f), withAlpha(palette::gold(), 0.85f));
  // The medallion: the four suits around a gold ring.
  const float cx = kCardW / 2.0f, cy = kCardH / 2.0f;
  c.fill(circle(cx, cy, 22), radial({cx, cy - 6}, 26, hex(0x2b5aa6), palette::navyDark()));
  c.fill(ring(circle(cx, cy, 22), 1.0f), goldPaint(cy - 22, cy + 22));
  c.fill(ring(circle(cx, cy, 18.5f), 0.35f), withAlpha(palette::goldLight(), 0.8f));
  const struct {
    Suit s;
    float dx, dy;
  } around[] = {{Suit::Spades, 0, -9}, {Suit::Hearts, 9, 0}, {Suit::Clubs, 0, 9}, {Suit::Diamonds, -9, 0}};
  for (const auto& p : around)
    c.fill(placed(pipShape(p.s), cx + p.dx, cy + p.dy, 9.5f), goldPaint(cy + p.dy - 5, cy + p.dy + 5));
}

// A soft gold halo around the card's outline: the selection highlight.
constexpr int kGlowMargin = 8;
void drawGlow(Canvas& c) {
  const Sdf body = roundRect(kGlowMargin, kGlowMargin, kCardW, kCardH, kRadius);
  // Only outside the card, so the halo may be drawn over it or under it.
  c.clipTo([body](float x, float y) { return -body(x, y); });
  c.shadow(grow(body, 3.0f), 5.0f, 0, 0, withAlpha(hex(0xffc21a), 1.0f));
  c.shadow(grow(body, 1.0f), 2.0f, 0, 0, withAlpha(hex(0xffe066), 1.0f));
  c.fill(ring(grow(body, 1.4f), 1.4f), hex(0xfff1a8));
}

// The plate lies under a card of the formation, 4 points larger on every side. Open
// cards rest on a lit plate with a gold rim; covered ones on a plain shadow.
constexpr int kPlateMargin = 4;
void drawPlate(Canvas& c, bool open) {
  const Sdf body = roundRect(kPlateMargin, kPlateMargin + 1.5f, kCardW, kCardH, kRadius + 1);
  c.shadow(body, 4.5f, 0, 0, withAlpha(hex(0x000000), open ? 0.45f : 0.55f));
  if (open) c.fill(ring(grow(body, 1.6f), 1.1f), withAlpha(hex(0xffd866), 0.9f));
}

// The empty place of the deck: an engraved slot with a faint fan of cards, the size of a
// card as it lies on the board (82x140 at the board's 0.9 scale).
void drawDeckBase(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  const Sdf slot = roundRect(1, 1, w - 2, h - 2, 6.5f);
  c.fill(slot, withAlpha(hex(0x000000), 0.22f));
  c.fill(ring(grow(slot, -0.6f), 0.6f), withAlpha(hex(0xffffff), 0.35f));
  c.fill(ring(grow(slot, -4.0f), 0.4f), withAlpha(hex(0xffffff), 0.18f));
  const float cx = w / 2, cy = h / 2;
  c.fill(placed(pipShape(Suit::Spades), cx, cy - 16, 18), withAlpha(hex(0xffffff), 0.22f));
  c.fill(placed(pipShape(Suit::Hearts), cx + 15, cy + 2, 18), withAlpha(hex(0xffffff), 0.22f));
  c.fill(placed(pipShape(Suit::Clubs), cx, cy + 20, 18), withAlpha(hex(0xffffff), 0.22f));
  c.fill(placed(pipShape(Suit::Diamonds), cx - 15, cy + 2, 18), withAlpha(hex(0xffffff), 0.22f));
}

// The point-value symbol ("A.png", "2.png" ... "10.png"): a gold coin with the number of
// points the card counts. "A.png", worn by the ace and the picture cards, reads 1: what
// those cards are worth.
void drawSymbol(Canvas& c, const std::string& text) {
  const float s = c.widthPts(), r = s / 2 - 1, cx = s / 2, cy = s / 2;
  c.shadow(circle(cx, cy + 0.6f, r - 0.6f), 1.0f, 0, 0, withAlpha(hex(0x000000), 0.35f));
  c.fill(circle(cx, cy, r), goldPaint(cy - r, cy + r));
  c.fill(circle(cx, cy, r - 2.2f), radial({cx - 3, cy - 4}, r * 1.3f, hex(0xfff1b8), hex(0xe2b650)));
  c.fill(ring(circle(cx, cy, r - 2.2f), 0.35f), withAlpha(palette::goldDark(), 0.8f));
  const float squeeze = text.size() > 1 ? 0.8f : 1.0f;
  drawTextCentred(c, Face::SansBold, text, cx, cy + 0.3f, s * 0.45f, solid(hex(0x5b3b0a)), squeeze);
}

}  // namespace

void addCardArt(Registry& images) {
  for (int suit = 1; suit <= 4; ++suit) {
    for (int face = 1; face <= 13; ++face) {
      images.add("cards/card_" + std::to_string(suit) + "_" + std::to_string(face) + ".png", kCardW, kCardH,
                 [suit, face](Canvas& c) { drawFace(c, static_cast<Suit>(suit), face, Inks::Two); });
    }
  }
  // The four-colour faces: clubs and diamonds in their own inks (spades and hearts are the
  // same in both sets, so they are drawn once).
  for (int suit : {3, 4}) {
    for (int face = 1; face <= 13; ++face) {
      images.add("cards/four/card_" + std::to_string(suit) + "_" + std::to_string(face) + ".png", kCardW, kCardH,
                 [suit, face](Canvas& c) { drawFace(c, static_cast<Suit>(suit), face, Inks::Four); });
    }
  }
  images.add("cards/card_back.png", kCardW, kCardH, drawBack);
  images.add("cards/card_glow.png", kCardW + 2 * kGlowMargin, kCardH + 2 * kGlowMargin, drawGlow);
  images.add("cards/plate_open.png", kCardW + 2 * kPlateMargin, kCardH + 2 * kPlateMargin,
             [](Canvas& c) { drawPlate(c, true); });
  images.add("cards/plate_covered.png", kCardW + 2 * kPlateMargin, kCardH + 2 * kPlateMargin,
             [](Canvas& c) { drawPlate(c, false); });
  images.add("DeckBase.png", 74, 126, drawDeckBase);
  images.add("A.png", 30, 30, [](Canvas& c) { drawSymbol(c, "1"); });
  for (int v = 2; v <= 10; ++v) {
    images.add(std::to_string(v) + ".png", 30, 30, [v](Canvas& c) { drawSymbol(c, std::to_string(v)); });
  }
}

}  // namespace art
