// The title logos of the intro screen: "title_en.png" (English) and "title.png"
// (simplified Chinese). Gold lettering with a dark edge over two fanned cards, and a
// ribbon with the other language's name, so both read as the same game.
#include <algorithm>
#include <cmath>

#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

constexpr int kTitleW = 460, kTitleH = 190;

// A small card turned about its centre, face up with one pip.
void drawFannedCard(Canvas& c, float cx, float cy, float angle, Suit suit) {
  const float w = 46, h = 66;
  const Sdf body = rotated(roundRect(cx - w / 2, cy - h / 2, w, h, 5), cx, cy, angle);
  c.shadow(body, 3, 1, 2, withAlpha(hex(0x000000), 0.4f));
  c.fill(body, linear({0, cy - h / 2}, palette::ivory(), {0, cy + h / 2}, palette::ivoryShade()));
  c.fill(ring(grow(body, -0.3f), 0.3f), withAlpha(hex(0x6f6656), 0.8f));
  c.fill(rotated(placed(pipShape(suit), cx, cy + 2, 30), cx, cy, angle), pipPaint(suit, cy, 30));
}

Paint titleGold(float top, float bottom) {
  return [top, bottom](float, float y) {
    const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    if (t < 0.45f) return mix(hex(0xfff7d0), hex(0xffd24a), t / 0.45f);
    return mix(hex(0xffc02a), hex(0xe07b12), (t - 0.45f) / 0.55f);
  };
}

// A ribbon with a short name on it, its tails folded behind.
void drawRibbon(Canvas& c, float cx, float cy, float w, const std::string& text, Face face) {
  const float h = 30;
  for (float side : {-1.0f, 1.0f}) {
    const float x = cx + side * (w / 2 - 6);
    Sdf tail = polygon({{x, cy - h / 2 + 6},
                        {x + side * 30, cy - h / 2 + 6},
                        {x + side * 20, cy + 6},
                        {x + side * 30, cy + h / 2 + 6},
                        {x, cy + h / 2 + 6}});
    c.fill(tail, hex(0x7d1420));
  }
  const Sdf band = roundRect(cx - w / 2, cy - h / 2, w, h, 4);
  c.shadow(band, 2.5f, 0, 1.5f, withAlpha(hex(0x000000), 0.35f));
  c.fill(band, linear({0, cy - h / 2}, hex(0xd3303f), {0, cy + h / 2}, hex(0x9c1a28)));
  c.fill(ring(grow(band, -2), 0.5f), withAlpha(palette::goldLight(), 0.9f));
  drawTextCentred(c, face, text, cx, cy, 13, solid(palette::ivory()), 1.0f);
}

void drawTitle(Canvas& c, Face face, const std::string& name, const std::string& ribbon, Face ribbonFace) {
  const float cx = kTitleW / 2.0f;
  drawFannedCard(c, cx - 40, 44, -0.32f, Suit::Spades);
  drawFannedCard(c, cx + 40, 44, 0.32f, Suit::Hearts);
  drawFannedCard(c, cx, 36, 0.0f, Suit::Diamonds);
  drawOutlinedText(c, face, name, cx, 102, kTitleW - 20, 84, titleGold(70, 134), solid(hex(0x4a1d05)), 4.5f);
  drawRibbon(c, cx, 160, 250, ribbon, ribbonFace);
}

}  // namespace

void addTitleArt(Registry& images) {
  images.add("title_en.png", kTitleW, kTitleH, [](Canvas& c) {
    drawTitle(c, Face::SerifBold, "Brindlewick", "ELEVEN SOLITAIRE", Face::SansBold);
  });
  images.add("title.png", kTitleW, kTitleH, [](Canvas& c) {
    drawTitle(c, Face::Cjk, "\xe5\x8d\x81\xe4\xb8\x80\xe7\x82\xb9\xe6\x8e\xa5\xe9\xbe\x99", "BRINDLEWICK",
              Face::SansBold);  // "十一点接龙": eleven-point solitaire
  });
}

}  // namespace art
