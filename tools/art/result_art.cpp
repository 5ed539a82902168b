// The end of a level and the charms' states: the result panel with its star sockets, the
// won and failed headline ribbons, the result star with its burst of rays and its sparkle
// (the ResultStar clip: "shine" as the star lands, "play" as it rests) and the best-score
// plate; the frost over a frozen charm and the ring of an armed hammer.
// Every text on them is a label of the layout, never part of an image.
#include <cmath>
#include <string>

#include "map_art.h"
#include "registry.h"
#include "shapes.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// --- the panel --------------------------------------------------------------------------

// 460 x 360: a gold-rimmed navy frame; the stars stand on a glow at the top, the score on
// an ivory field in the middle, the button on the navy below. The field lies between 132
// and 272 points from the top, where the layout puts the score's labels.
void drawResultPanel(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  const Sdf panel = roundRect(8, 8, w - 16, h - 18, 22);
  c.shadow(panel, 9, 0, 6, withAlpha(hex(0x000000), 0.6f));
  c.fill(panel, goldPaint(8, h - 10));
  c.fill(ring(grow(panel, -0.4f), 0.4f), withAlpha(palette::goldDark(), 0.95f));
  const Sdf inner = grow(panel, -5);
  c.fill(inner, radial({w / 2, h * 0.22f}, w * 0.75f, hex(0x2f5fae), hex(0x0c1a33)));
  // A fine lattice like the card back, and a soft light behind the stars.
  for (int i = -20; i < 40; ++i) {
    const float o = i * 14.0f;
    c.fill(intersect(inner, segment({o, 0}, {o + h, h}, 0.4f)), withAlpha(palette::gold(), 0.07f));
    c.fill(intersect(inner, segment({o + h, 0}, {o, h}, 0.4f)), withAlpha(palette::gold(), 0.07f));
  }
  c.fill(intersect(inner, ellipse(w / 2, 84, 190, 70)),
         radial({w / 2, 84}, 190, withAlpha(hex(0x9fd0ff), 0.28f), withAlpha(hex(0x9fd0ff), 0.0f)));
  c.fill(ring(inner, 0.6f), withAlpha(palette::goldDark(), 0.9f));
  c.fill(ring(grow(inner, -5), 0.35f), withAlpha(palette::goldLight(), 0.4f));
  // The ivory field.
  const Sdf field = roundRect(26, 132, w - 52, 140, 14);
  c.shadow(grow(field, 1.0f), 3, 0, 1.5f, withAlpha(hex(0x000000), 0.5f));
  c.fill(field, linear({0, 132}, hex(0xfffaf0), {0, 272}, hex(0xeedfc2)));
  c.fill(ring(grow(field, -0.4f), 0.45f), withAlpha(palette::goldDark(), 0.9f));
  c.fill(ring(grow(field, -3.5f), 0.35f), withAlpha(palette::gold(), 0.6f));
  // Gold pips in the lower corners of the frame.
  c.fill(placed(pipShape(Suit::Clubs), 24, h - 26, 10), goldPaint(h - 31, h - 21));
  c.fill(placed(pipShape(Suit::Diamonds), w - 24, h - 26, 10), goldPaint(h - 31, h - 21));
}

// An empty star engraved in the panel, where a star lands.
void drawStarSocket(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 + 2;
  const Sdf star = starShape(cx, cy, s * 0.44f, s * 0.2f);
  c.fill(grow(star, 2.0f), withAlpha(hex(0x000000), 0.3f));
  c.fill(star, linear({0, cy - s * 0.44f}, hex(0x0b1730, 0.85f), {0, cy + s * 0.4f}, hex(0x1d3560, 0.85f)));
  c.fill(ring(grow(star, 0.4f), 0.6f), withAlpha(hex(0x8fb3e6), 0.45f));
}

// --- the headlines ----------------------------------------------------------------------

// 500 x 100: a ribbon across the panel's top edge, its tails folded behind; won in red and
// gold with two stars, failed in slate and silver.
void drawHeadline(Canvas& c, bool won) {
  const float w = c.widthPts(), cy = 48;
  const Rgba top = won ? hex(0xe0414c) : hex(0x5d7390), bottom = won ? hex(0x95182a) : hex(0x2b3a52);
  const Rgba tailTop = won ? hex(0x8e1a26) : hex(0x34455e), tailBottom = won ? hex(0x5a0e18) : hex(0x1b2638);
  const Rgba rim = won ? palette::goldLight() : hex(0xd9e2ee);
  const float bandW = 380, bandH = 64;
  for (float side : {-1.0f, 1.0f}) {
    const float x = w / 2 + side * (bandW / 2 - 14), ty = cy + 12;
    const Sdf tail = polygon({{x, ty - 24}, {x + side * 70, ty - 24}, {x + side * 52, ty + 4}, {x + side * 70, ty + 30},
                              {x, ty + 30}});
    c.shadow(tail, 3, 0, 2, withAlpha(hex(0x000000), 0.4f));
    c.fill(tail, linear({0, ty - 24}, tailTop, {0, ty + 30}, tailBottom));
    // The fold where the tail goes behind the band.
    c.fill(polygon({{x, ty + 22}, {x + side * 16, ty + 30}, {x, ty + 30}}), withAlpha(hex(0x000000), 0.45f));
  }
  const Sdf band = roundRect(w / 2 - bandW / 2, cy - bandH / 2, bandW, bandH, 8);
  c.shadow(band, 5, 0, 4, withAlpha(hex(0x000000), 0.55f));
  c.fill(band, linear({0, cy - bandH / 2}, top, {0, cy + bandH / 2}, bottom));
  c.fill(intersect(band, roundRect(0, 0, w, cy - 6, 0)), withAlpha(hex(0xffffff), 0.12f));
  c.fill(ring(grow(band, -4), 0.9f), withAlpha(rim, 0.95f));
  c.fill(ring(grow(band, -8), 0.4f), withAlpha(rim, 0.5f));
  if (won) {
    for (float x : {w / 2 - bandW / 2 + 26, w / 2 + bandW / 2 - 26}) {
      const Sdf star = starShape(x, cy + 1, 11, 4.6f);
      c.shadow(star, 1, 0, 1, withAlpha(hex(0x000000), 0.4f));
      c.fill(star, goldPaint(cy - 11, cy + 11));
    }
  } else {
    // A cracked seal on either end.
    for (float x : {w / 2 - bandW / 2 + 26, w / 2 + bandW / 2 - 26}) {
      c.fill(circle(x, cy, 10), linear({0, cy - 10}, hex(0xcfd8e4), {0, cy + 10}, hex(0x7f8ea3)));
      c.fill(segment({x - 3, cy - 9}, {x + 1, cy - 1}, 0.8f), hex(0x2b3a52));
      c.fill(segment({x + 1, cy - 1}, {x - 2, cy + 9}, 0.8f), hex(0x2b3a52));
    }
  }
}

// --- the result star ----------------------------------------------------------------------

void drawResultStar(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 + 2;
  const Sdf star = starShape(cx, cy, s * 0.45f, s * 0.21f);
  c.shadow(star, 2.5f, 0, 2, withAlpha(hex(0x000000), 0.5f));
  c.fill(grow(star, 1.6f), hex(0x8a5a08));
  c.fill(star, linear({0, cy - s * 0.45f}, hex(0xfff3a6), {0, cy + s * 0.4f}, hex(0xeb9a12)));
  // The bevel: the lower facets darker, a gloss on the upper left.
  c.fill(intersect(star, polygon({{cx, cy}, {cx + s, cy + s * 0.2f}, {cx, cy + s}, {cx - s, cy + s * 0.2f}})),
         withAlpha(hex(0xb8640a), 0.28f));
  c.fill(intersect(star, ellipse(cx - s * 0.08f, cy - s * 0.14f, s * 0.2f, s * 0.12f)), withAlpha(hex(0xffffff), 0.45f));
  c.fill(ring(grow(star, -3.0f), 0.5f), withAlpha(hex(0xfff8d0), 0.6f));
}

// The burst behind a star as it lands: soft rays and a glow.
void drawStarRays(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  c.fill(circle(cx, cy, s * 0.3f), radial({cx, cy}, s * 0.3f, withAlpha(hex(0xfff4c0), 0.8f), withAlpha(hex(0xffd45a), 0)));
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * kPi * i / 12, half = i % 2 ? 0.06f : 0.09f, r = s * (i % 2 ? 0.4f : 0.49f);
    const Sdf ray = polygon({{cx + std::cos(a - half) * s * 0.1f, cy + std::sin(a - half) * s * 0.1f},
                             {cx + std::cos(a) * r, cy + std::sin(a) * r},
                             {cx + std::cos(a + half) * s * 0.1f, cy + std::sin(a + half) * s * 0.1f}});
    c.fill(ray, radial({cx, cy}, r, withAlpha(hex(0xfff6d0), 0.85f), withAlpha(hex(0xffc840), 0.0f)));
  }
}

// A four-pointed glint.
void drawStarSparkle(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2, a = s * 0.08f;
  const Sdf spark = polygon({{cx, 0.5f}, {cx + a, cy - a}, {s - 0.5f, cy}, {cx + a, cy + a}, {cx, s - 0.5f},
                             {cx - a, cy + a}, {0.5f, cy}, {cx - a, cy - a}});
  c.fill(circle(cx, cy, s * 0.3f), radial({cx, cy}, s * 0.3f, withAlpha(hex(0xffffff), 0.8f), withAlpha(hex(0xfff0a0), 0)));
  c.fill(spark, radial({cx, cy}, s / 2, hex(0xffffff), hex(0xfff0a0)));
}

// The clip: the star (with its rays and a glint as slots) lands in "shine" and rests in
// "play", where a glint twinkles now and then.
std::string resultStarClip() {
  struct Frame {
    float star, rays, raysScale, glint;
  };
  const Frame shine[] = {{0.2f, 0.0f, 0.5f, 0}, {0.55f, 0.4f, 0.7f, 0}, {0.9f, 0.8f, 0.9f, 0}, {1.2f, 1.0f, 1.05f, 0},
                         {1.32f, 1.0f, 1.15f, 0}, {1.26f, 0.9f, 1.25f, 0}, {1.14f, 0.75f, 1.32f, 0},
                         {1.04f, 0.6f, 1.38f, 0}, {0.98f, 0.45f, 1.42f, 0}, {1.0f, 0.32f, 1.45f, 0},
                         {1.0f, 0.2f, 1.48f, 0}, {1.0f, 0.1f, 1.5f, 0}, {1.0f, 0.0f, 1.5f, 0}};
  std::string j =
      "{\n  \"kind\": \"clip\", \"size\": [110, 110], \"fps\": 30,\n  \"children\": [\n"
      "    {\"name\": \"rays\", \"kind\": \"sprite\", \"image\": \"fx/rstar_rays.png\", \"x\": 55, \"y\": 55, \"alpha\": 0},\n"
      "    {\"name\": \"star\", \"kind\": \"sprite\", \"image\": \"fx/rstar.png\", \"x\": 55, \"y\": 55},\n"
      "    {\"name\": \"glint\", \"kind\": \"sprite\", \"image\": \"fx/rstar_sparkle.png\", \"x\": 36, \"y\": 72, \"alpha\": 0}\n"
      "  ],\n  \"frames\": [\n";
  auto num = [](float v) {
    std::string t = std::to_string(v);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
  };
  auto frame = [&](const std::string& label, const Frame& f, bool last) {
    j += "    {";
    if (!label.empty()) j += "\"label\": \"" + label + "\", ";
    j += "\"set\": {\"star\": {\"scale\": " + num(f.star) + "}, \"rays\": {\"alpha\": " + num(f.rays) +
         ", \"scale\": " + num(f.raysScale) + "}, \"glint\": {\"alpha\": " + num(f.glint) + ", \"scale\": " +
         num(0.4f + f.glint * 0.8f) + "}}}";
    j += last ? "\n" : ",\n";
  };
  const int shineFrames = static_cast<int>(std::size(shine));
  for (int i = 0; i < shineFrames; ++i) frame(i == 0 ? "shine" : "", shine[i], false);
  // At rest: the glint swells and fades over 10 frames, then 50 frames of calm.
  const int restFrames = 60;
  for (int i = 0; i < restFrames; ++i) {
    const float g = i < 10 ? std::sin(kPi * i / 9.0f) : 0.0f;
    frame(i == 0 ? "play" : "", {1.0f, 0.0f, 1.5f, g < 0 ? 0 : g}, i + 1 == restFrames);
  }
  j += "  ],\n  \"sequences\": {\"shine\": [0, " + std::to_string(shineFrames - 1) + "], \"play\": [" +
       std::to_string(shineFrames) + ", " + std::to_string(shineFrames + restFrames - 1) + "]}\n}\n";
  return j;
}

// --- the score's tags -----------------------------------------------------------------------

void drawBestPlate(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  const Sdf plate = roundRect(2, 2, w - 4, h - 4, (h - 4) / 2);
  c.fill(plate, linear({0, 2}, hex(0x2a4f8c), {0, h - 2}, hex(0x14284d)));
  c.fill(ring(grow(plate, -0.6f), 0.7f), withAlpha(palette::gold(), 0.95f));
  // A small crown at the left end.
  const float x = 22, y = h / 2 + 1;
  c.fill(polygon({{x - 8, y + 5}, {x - 9, y - 5}, {x - 4, y - 1}, {x, y - 7}, {x + 4, y - 1}, {x + 9, y - 5}, {x + 8, y + 5}}),
         goldPaint(y - 7, y + 5));
}

// --- the charms' states -----------------------------------------------------------------

// Frost over a frozen charm button (62 x 62, the button's size): an icy rim with crystals
// at its edge and a padlock of ice in the lower right.
void drawCharmFrost(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  const Sdf disc = circle(cx, cy, s / 2 - 4);
  c.fill(ring(disc, 2.4f), withAlpha(hex(0xd8f0ff), 0.85f));
  c.fill(disc, radial({cx, cy}, s / 2, withAlpha(hex(0xbfe6ff), 0.05f), withAlpha(hex(0xbfe6ff), 0.45f)));
  for (int i = 0; i < 14; ++i) {
    const float a = 2 * kPi * i / 14 + 0.2f, r0 = s / 2 - 4, len = i % 3 ? 5.0f : 8.0f;
    const Pt from{cx + std::cos(a) * r0, cy + std::sin(a) * r0};
    const Pt to{cx + std::cos(a) * (r0 - len), cy + std::sin(a) * (r0 - len)};
    c.fill(segment(from, to, 1.0f), withAlpha(hex(0xffffff), 0.9f));
  }
  // The ice padlock.
  const float lx = s - 16, ly = s - 16;
  c.fill(ring(circle(lx, ly - 6, 4.5f), 1.3f), hex(0xe6f6ff), Box{lx - 7, ly - 12, 14, 7});
  const Sdf body = roundRect(lx - 7, ly - 5, 14, 11, 2.5f);
  c.shadow(body, 1, 0, 1, withAlpha(hex(0x000000), 0.4f));
  c.fill(body, linear({0, ly - 5}, hex(0xf4fbff), {0, ly + 6}, hex(0x8cc6ee)));
  c.fill(circle(lx, ly, 1.5f), hex(0x3a6f9a));
}

// The ring round the hammer's button while the hammer waits for a card.
void drawCharmArmed(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  c.fill(ring(circle(cx, cy, s / 2 - 6), 5),
         radial({cx, cy}, s / 2, withAlpha(hex(0xfff2a0), 0.0f), withAlpha(hex(0xffb830), 0.75f)));
  c.fill(ring(circle(cx, cy, s / 2 - 6), 1.4f), withAlpha(hex(0xfff6c8), 0.95f));
}

}  // namespace

void addResultArt(Registry& images) {
  images.add("dialog/result_panel.png", 460, 360, drawResultPanel);
  images.add("dialog/star_socket.png", 92, 92, drawStarSocket);
  images.add("levelcomplete.png", 500, 100, [](Canvas& c) { drawHeadline(c, true); });
  images.add("levelfailed.png", 500, 100, [](Canvas& c) { drawHeadline(c, false); });
  images.add("fx/rstar.png", 92, 92, drawResultStar);
  images.add("fx/rstar_rays.png", 110, 110, drawStarRays);
  images.add("fx/rstar_sparkle.png", 28, 28, drawStarSparkle);
  images.addFile("clips/ResultStar.json", resultStarClip);
  images.add("dialog/best_plate.png", 240, 30, drawBestPlate);
  images.add("hud/charm_frost.png", 62, 62, drawCharmFrost);
  images.add("hud/charm_armed.png", 74, 74, drawCharmArmed);
}

}  // namespace art
