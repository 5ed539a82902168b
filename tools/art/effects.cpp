// The game screen's effects: the three jewels of a big match, the burst under a score pop
// (clip MatchFx1), the scoreboard's diamond (clip Diamond) and clock (clip Clock), and the
// puff of smoke over a re-rolled card (clip CloudPuff). Each clip's frames are images drawn
// here; the clip files that list them are written here too.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "registry.h"
#include "shapes.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// --- jewels -----------------------------------------------------------------------------

// A cut gem seen from above: an octagon of facets around a table, each facet lit from the
// top left.
void drawJewel(Canvas& c, Rgba base, bool rainbow) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2, r = s * 0.44f, t = r * 0.5f;
  std::vector<Pt> outer, inner;
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 8 + i * kPi / 4;
    outer.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    inner.push_back({cx + std::cos(a) * t, cy + std::sin(a) * t});
  }
  c.shadow(polygon(outer), 2.5f, 0, 1.5f, withAlpha(hex(0x000000), 0.45f));
  const Rgba rainbowColours[] = {hex(0xff4d6d), hex(0xffa53b), hex(0xffe44d), hex(0x5ddf6b),
                                 hex(0x3fc8ff), hex(0x5b6bff), hex(0xb45bff), hex(0xff5bc8)};
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    const float a = kPi / 8 + (i + 0.5f) * kPi / 4;
    // Facets facing the light (up and left on screen) are bright, the others deep.
    const float light = 0.5f + 0.5f * std::cos(a - 1.25f * kPi);
    const Rgba colour = rainbow ? rainbowColours[i] : base;
    const Rgba facet = light > 0.5f ? lighter(colour, (light - 0.5f) * 1.1f) : darker(colour, (0.5f - light) * 0.9f);
    c.fill(polygon({outer[i], outer[j], inner[j], inner[i]}), facet);
  }
  const Rgba table = rainbow ? hex(0xfff6fb) : lighter(base, 0.35f);
  c.fill(polygon(inner), radial({cx - t * 0.4f, cy - t * 0.4f}, t * 1.6f, lighter(table, 0.5f), table));
  for (int i = 0; i < 8; ++i) {
    c.fill(segment(inner[i], outer[i], 0.35f), withAlpha(hex(0xffffff), 0.35f));
  }
  c.fill(ring(polygon(outer), 0.5f), withAlpha(darker(rainbow ? hex(0x6a3fa0) : base, 0.5f), 0.8f));
  // A glint.
  const float gx = cx - r * 0.35f, gy = cy - r * 0.45f;
  c.fill(circle(gx, gy, r * 0.12f), radial({gx, gy}, r * 0.12f, hex(0xffffff), withAlpha(hex(0xffffff), 0)));
}

// --- the burst under a score pop --------------------------------------------------------

constexpr int kBurstFrames = 10;
void drawMatchBurst(Canvas& c, int frame) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  const float u = (frame + 1.0f) / kBurstFrames;
  const float fade = 1.0f - u * u;
  const float r = s * (0.12f + 0.34f * std::sqrt(u));
  c.fill(ring(circle(cx, cy, r), 1.2f + 2.0f * (1 - u)), withAlpha(hex(0xffe89a), 0.8f * fade));
  for (int i = 0; i < 10; ++i) {
    const float a = 2 * kPi * i / 10 + 0.3f * u;
    const float rr = r * (i % 2 ? 0.86f : 1.12f);
    const float x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    const float size = (i % 2 ? 2.2f : 3.2f) * (1.2f - 0.6f * u);
    const Sdf star = unite(segment({x - size * 1.6f, y}, {x + size * 1.6f, y}, size * 0.28f),
                           segment({x, y - size * 1.6f}, {x, y + size * 1.6f}, size * 0.28f));
    c.fill(star, withAlpha(hex(0xffffff), fade));
    c.fill(circle(x, y, size * 0.6f), withAlpha(hex(0xffd54a), fade));
  }
  if (u < 0.5f) {
    c.fill(circle(cx, cy, s * 0.2f * (1 - u)), radial({cx, cy}, s * 0.2f, withAlpha(hex(0xffffff), 0.7f * (1 - 2 * u)),
                                                       withAlpha(hex(0xffd54a), 0)));
  }
}

// --- the scoreboard's diamond -----------------------------------------------------------

constexpr int kDiamondFrames = 12;
Sdf diamondShape(float cx, float cy, float w, float h) {
  return polygon({{cx - w / 2, cy - h * 0.18f},
                  {cx - w * 0.3f, cy - h / 2},
                  {cx + w * 0.3f, cy - h / 2},
                  {cx + w / 2, cy - h * 0.18f},
                  {cx, cy + h / 2}});
}

// Frame 0 is the diamond at rest; the others sweep a glint across it and let a star twinkle.
void drawDiamond(Canvas& c, int frame) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 + 1, w = s * 0.78f, h = s * 0.66f;
  const Sdf gem = diamondShape(cx, cy, w, h);
  c.shadow(gem, 2.0f, 0, 1.2f, withAlpha(hex(0x000000), 0.5f));
  c.fill(gem, linear({cx, cy - h / 2}, hex(0x9fe8ff), {cx, cy + h / 2}, hex(0x1672c9)));
  // The crown facets.
  const float top = cy - h / 2, girdle = cy - h * 0.18f;
  c.fill(polygon({{cx - w * 0.3f, top}, {cx, girdle}, {cx - w / 2, girdle}}), withAlpha(hex(0xd9f6ff), 0.7f));
  c.fill(polygon({{cx + w * 0.3f, top}, {cx, girdle}, {cx + w / 2, girdle}}), withAlpha(hex(0x5ab8f0), 0.7f));
  c.fill(polygon({{cx - w * 0.3f, top}, {cx + w * 0.3f, top}, {cx, girdle}}), withAlpha(hex(0xf2fcff), 0.8f));
  c.fill(polygon({{cx - w / 2, girdle}, {cx, girdle}, {cx, cy + h / 2}}), withAlpha(hex(0x2b8fe0), 0.5f));
  c.fill(ring(gem, 0.45f), withAlpha(hex(0x0b3c75), 0.9f));
  if (frame > 0) {
    const float u = static_cast<float>(frame) / (kDiamondFrames - 1);
    // The glint runs from the left edge to the right.
    const float gx = cx - w / 2 + w * u;
    c.clipTo(gem);
    c.fill(segment({gx - 6, cy + h / 2}, {gx + 6, cy - h / 2}, 2.4f), withAlpha(hex(0xffffff), 0.75f * std::sin(kPi * u)));
    c.clearClip();
    const float sz = 7.5f * std::sin(kPi * u);
    const float sx = cx + w * 0.28f, sy = top + 3;
    c.fill(unite(segment({sx - sz, sy}, {sx + sz, sy}, 0.9f), segment({sx, sy - sz}, {sx, sy + sz}, 0.9f)),
           withAlpha(hex(0xffffff), std::sin(kPi * u)));
  }
}

// --- the scoreboard's clock -------------------------------------------------------------

constexpr int kClockFrames = 8;
// Frame 0 is the clock at rest; frames 1 to 7 are the warning: the hand ticks round and the
// face glows red, stronger on every other frame.
void drawClock(Canvas& c, int frame) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2 + 1.5f, r = s * 0.38f;
  const bool warning = frame > 0;
  const float glow = warning && frame % 2 ? 1.0f : 0.55f;
  if (warning) c.fill(circle(cx, cy, r + 3.5f), radial({cx, cy}, r + 3.5f, withAlpha(hex(0xff4a3a), 0.55f * glow), withAlpha(hex(0xff4a3a), 0)));
  // The crown and the button on top.
  c.fill(roundRect(cx - 2.2f, cy - r - 5.5f, 4.4f, 4.5f, 1.2f), goldPaint(cy - r - 6, cy - r));
  c.fill(roundRect(cx - 4.5f, cy - r - 7.5f, 9, 2.6f, 1.2f), goldPaint(cy - r - 8, cy - r - 5));
  c.shadow(circle(cx, cy, r), 1.5f, 0, 1, withAlpha(hex(0x000000), 0.5f));
  c.fill(circle(cx, cy, r), goldPaint(cy - r, cy + r));
  const Rgba face = warning ? mix(hex(0xfff7ea), hex(0xffb0a0), 0.5f * glow) : hex(0xfff7ea);
  c.fill(circle(cx, cy, r - 2.2f), radial({cx - 2, cy - 3}, r, lighter(face, 0.4f), face));
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * kPi * i / 12;
    const float r0 = r - (i % 3 ? 4.2f : 5.6f), r1 = r - 3.2f;
    c.fill(segment({cx + std::sin(a) * r0, cy - std::cos(a) * r0}, {cx + std::sin(a) * r1, cy - std::cos(a) * r1},
                   i % 3 ? 0.35f : 0.6f),
           hex(0x3a2a18));
  }
  // The hand: straight up at rest, one eighth further on each warning frame.
  const float a = 2 * kPi * frame / kClockFrames;
  c.fill(segment({cx, cy}, {cx + std::sin(a) * (r - 5), cy - std::cos(a) * (r - 5)}, 0.9f),
         warning ? hex(0xc8102e) : hex(0x2a1d10));
  c.fill(circle(cx, cy, 1.6f), hex(0x2a1d10));
}

// --- the puff over a re-rolled card -----------------------------------------------------

constexpr int kPuffFrames = 15;
void drawPuff(Canvas& c, int frame) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  const float u = static_cast<float>(frame) / (kPuffFrames - 1);
  const float fade = frame == kPuffFrames - 1 ? 0.0f : 1.0f - u * u;
  const float spread = 0.25f + 0.55f * std::sqrt(u);
  for (int i = 0; i < 9; ++i) {
    const float a = 2 * kPi * i / 9 + 0.5f;
    const float d = s * 0.28f * spread * (i % 2 ? 0.8f : 1.0f);
    const float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
    const float rr = s * (0.12f + 0.1f * spread) * (i % 3 ? 1.0f : 1.25f);
    c.fill(circle(x, y, rr), radial({x - rr * 0.3f, y - rr * 0.4f}, rr * 1.3f, withAlpha(hex(0xffffff), 0.95f * fade),
                                    withAlpha(hex(0xb8c4d6), 0.8f * fade)));
  }
}

// A clip file whose frames are images of one name pattern, with one sequence "normal" over
// all of them (and an optional label on a frame).
std::string framesClip(const std::string& pattern, int frames, const std::string& labelled = {}, int labelAt = -1,
                       int fps = 30) {
  std::string j = "{\n  \"fps\": " + std::to_string(fps) + ",\n  \"frames\": [\n";
  for (int i = 0; i < frames; ++i) {
    std::string image = pattern;
    image.replace(image.find('#'), 1, std::to_string(i));
    j += "    {";
    if (i == labelAt) j += "\"label\": \"" + labelled + "\", ";
    j += "\"image\": \"" + image + "\"}";
    j += i + 1 < frames ? ",\n" : "\n";
  }
  j += "  ],\n  \"sequences\": {\"normal\": [0, " + std::to_string(frames - 1) + "]";
  if (labelAt >= 0) j += ", \"" + labelled + "\": [" + std::to_string(labelAt) + ", " + std::to_string(frames - 1) + "]";
  j += "}\n}\n";
  return j;
}

}  // namespace

void addEffectArt(Registry& images) {
  images.add("JewelWhite.png", 60, 60, [](Canvas& c) { drawJewel(c, hex(0xdfe9f5), false); });
  images.add("JewelRed.png", 60, 60, [](Canvas& c) { drawJewel(c, hex(0xd8203a), false); });
  images.add("JewelRainbow.png", 60, 60, [](Canvas& c) { drawJewel(c, hex(0xffffff), true); });
  for (int i = 0; i < kBurstFrames; ++i) {
    images.add("fx/matchfx1_" + std::to_string(i) + ".png", 110, 110, [i](Canvas& c) { drawMatchBurst(c, i); });
  }
  images.addFile("clips/MatchFx1.json", [] { return framesClip("fx/matchfx1_#.png", kBurstFrames); });
  for (int i = 0; i < kDiamondFrames; ++i) {
    images.add("hud/diamond_" + std::to_string(i) + ".png", 46, 46, [i](Canvas& c) { drawDiamond(c, i); });
  }
  images.addFile("clips/Diamond.json", [] { return framesClip("hud/diamond_#.png", kDiamondFrames); });
  for (int i = 0; i < kClockFrames; ++i) {
    images.add("hud/clock_" + std::to_string(i) + ".png", 34, 34, [i](Canvas& c) { drawClock(c, i); });
  }
  // The warning loops over frames 1 to 7, four frames a second.
  images.addFile("clips/Clock.json", [] { return framesClip("hud/clock_#.png", kClockFrames, "loop", 1, 8); });
  for (int i = 0; i < kPuffFrames; ++i) {
    images.add("fx/puff_" + std::to_string(i) + ".png", 100, 100, [i](Canvas& c) { drawPuff(c, i); });
  }
  images.addFile("clips/CloudPuff.json", [] { return framesClip("fx/puff_#.png", kPuffFrames); });
}

}  // namespace art
