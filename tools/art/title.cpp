// The title logos of the intro screen, one per language of the string tables (its TITLE
// key names it): "title_en.png" (English), "title.png" (simplified Chinese) and
// "title_LANG.png" for the others. Gold lettering with a dark edge over fanned cards, and a
// ribbon under it: the game's name in Latin letters with the game's kind in the player's
// language on the ribbon ("ELEVEN SOLITAIRE", "ELFER-PATIENCE", ...), or, in Chinese, the
// Chinese name with "BRINDLEWICK" on the ribbon, so every edition reads as the same game.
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

// A ribbon with a short name on it, its tails folded behind. Its capitals are 13 points
// tall in every language (a text with accents or descenders gets the height they add), and
// the band grows with a longer text, up to what the logo holds.
void drawRibbon(Canvas& c, float cx, float cy, const std::string& text, Face face) {
  const float h = 30;
  const float capitals = 13;
  // Accents or descenders reach well beyond the capitals (round letters only overshoot
  // them a little, and are left to the plain height).
  const Mask probe = textInk(face, text, 200), reference = textInk(face, "H", 200);
  const float reach = static_cast<float>(probe.h) / std::max(1, reference.h);
  const float inkHeight = reach > 1.08f ? capitals * reach : capitals;
  const float maxText = kTitleW - 2 * 30 - 2 * 24;  // the tails and a margin inside the band
  float textH = inkHeight;
  if (const float textW = measureText(face, text, textH).w; textW > maxText) textH *= maxText / textW;
  const float w = std::clamp(measureText(face, text, textH).w + 48, 250.0f, kTitleW - 2 * 30.0f);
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
  drawTextCentred(c, face, text, cx, cy, textH, solid(palette::ivory()), 1.0f);
}

void drawTitle(Canvas& c, Face face, const std::string& name, const std::string& ribbon, Face ribbonFace) {
  const float cx = kTitleW / 2.0f;
  drawFannedCard(c, cx - 40, 44, -0.32f, Suit::Spades);
  drawFannedCard(c, cx + 40, 44, 0.32f, Suit::Hearts);
  drawFannedCard(c, cx, 36, 0.0f, Suit::Diamonds);
  drawOutlinedText(c, face, name, cx, 102, kTitleW - 20, 84, titleGold(70, 134), solid(hex(0x4a1d05)), 4.5f);
  drawRibbon(c, cx, 160, ribbon, ribbonFace);
}

// The game's kind on the ribbon under the Latin name, per language: what a player there
// calls a solitaire of elevens.
struct Subtitle {
  const char* image;
  const char* text;
  Face face;
};
constexpr Subtitle kSubtitles[] = {
    {"title_en.png", "ELEVEN SOLITAIRE", Face::SansBold},
    {"title_es.png", "SOLITARIO DEL ONCE", Face::SansBold},
    {"title_de.png", "ELFER-PATIENCE", Face::SansBold},
    {"title_fr.png", "LA RÉUSSITE DU ONZE", Face::SansBold},
    {"title_pt-BR.png", "PACIÊNCIA DO ONZE", Face::SansBold},
    {"title_ru.png", "ПАСЬЯНС «ОДИННАДЦАТЬ»", Face::SansBold},
    {"title_ja.png", "イレブン・ソリティア", Face::JapaneseBold},  // "eleven solitaire"
};

}  // namespace

void addTitleArt(Registry& images) {
  for (const Subtitle& subtitle : kSubtitles) {
    images.add(subtitle.image, kTitleW, kTitleH, [subtitle](Canvas& c) {
      drawTitle(c, Face::SerifBold, "Brindlewick", subtitle.text, subtitle.face);
    });
  }
  images.add("title.png", kTitleW, kTitleH, [](Canvas& c) {
    drawTitle(c, Face::Cjk, "\xe5\x8d\x81\xe4\xb8\x80\xe7\x82\xb9\xe6\x8e\xa5\xe9\xbe\x99", "BRINDLEWICK",
              Face::SansBold);  // "十一点接龙": eleven-point solitaire
  });
}

}  // namespace art
