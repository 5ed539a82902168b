// The animated card of the game screen: the clip "CardClip" (clips/CardClip.json) that the
// layout CardGraphic shows as its child "card", the plate clip "CardPlate", and the images
// only the animation uses: the shading of a turning card, the burst of a matched one, the
// keyboard focus ring and the edge of the deck pile.
//
// The clip's frames move its slots (back, face, shade, glow, symbol, burst): a real turn
// (the back narrows to its edge, the face widens out of it, lifted a little and shaded
// while it stands edge-on), a lift with a glow for a selected card, and a burst for a
// matched one. Its frame labels are the card view's contract: "back", "flip_in", "face",
// "select_start", "select_end", "remove_start", "remove_end".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "registry.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kCardW = 82, kCardH = 140;
constexpr float kRadius = 7.0f;
constexpr float kPi = 3.14159265f;
// The card's centre in the clip's own space (points, y up).
constexpr float kCx = kCardW / 2.0f, kCy = kCardH / 2.0f;
// The point-value coin sits in the lower left corner of the face.
constexpr float kSymbolX = 15, kSymbolY = 16, kSymbolScale = 0.72f;

// Frames of each part of the animation.
constexpr int kTurnFrames = 14;    // flip_in .. the frame before face
constexpr int kSelectFrames = 10;  // select_start .. select_end
constexpr int kRemoveFrames = 16;  // remove_start .. remove_end

struct Slot {
  bool visible = false;
  float x = kCx, y = kCy, sx = 1, sy = 1, alpha = 1;
};

struct Frame {
  std::string label;
  Slot back, face, shade, glow, symbol, burst;
};

std::string num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string slotJson(const char* name, const Slot& s) {
  return std::string("\"") + name + "\": {\"visible\": " + (s.visible ? "true" : "false") + ", \"x\": " + num(s.x) +
         ", \"y\": " + num(s.y) + ", \"scaleX\": " + num(s.sx) + ", \"scaleY\": " + num(s.sy) +
         ", \"alpha\": " + num(s.alpha) + "}";
}

// The symbol follows the face: same squeeze and lift, at its corner.
Slot symbolOn(const Slot& face) {
  Slot s = face;
  s.x = face.x + (kSymbolX - kCx) * face.sx;
  s.y = face.y + (kSymbolY - kCy) * face.sy;
  s.sx = face.sx * kSymbolScale;
  s.sy = face.sy * kSymbolScale;
  return s;
}

Frame atRest(bool faceUp) {
  Frame f;
  f.back.visible = !faceUp;
  f.face.visible = faceUp;
  f.symbol = symbolOn(f.face);
  f.symbol.visible = faceUp;
  return f;
}

std::vector<Frame> cardFrames() {
  std::vector<Frame> frames;
  Frame back = atRest(false);
  back.label = "back";
  frames.push_back(back);
  // The turn: the card turns about its upright middle line, lifting towards the player.
  for (int k = 0; k < kTurnFrames; ++k) {
    const float t = static_cast<float>(k) / kTurnFrames;
    const float angle = kPi * t;
    const float lift = std::sin(angle);
    const float squeeze = std::max(0.05f, std::abs(std::cos(angle)));
    Frame f;
    if (k == 0) f.label = "flip_in";
    Slot card;
    card.visible = true;
    card.sx = squeeze * (1 + 0.08f * lift);
    card.sy = 1 + 0.08f * lift;
    card.y = kCy + 4 * lift;
    const bool faceShows = angle > kPi / 2;
    (faceShows ? f.face : f.back) = card;
    f.shade = card;
    f.shade.alpha = 0.45f * lift;
    if (faceShows) {
      f.symbol = symbolOn(card);
      f.symbol.visible = true;
    }
    frames.push_back(f);
  }
  Frame face = atRest(true);
  face.label = "face";
  frames.push_back(face);
  // The selection: lifted, a little larger, in its glow.
  for (int k = 0; k < kSelectFrames; ++k) {
    const float u = static_cast<float>(k) / (kSelectFrames - 1);
    Frame f = atRest(true);
    if (k == 0) f.label = "select_start";
    if (k == kSelectFrames - 1) f.label = "select_end";
    f.face.y = kCy + 9 * u;
    f.face.sx = f.face.sy = 1 + 0.06f * u;
    f.glow = f.face;
    f.glow.alpha = u;
    f.symbol = symbolOn(f.face);
    f.symbol.visible = true;
    frames.push_back(f);
  }
  // The removal: the card shrinks into a golden burst and fades, so the cards it covered
  // come to light while it goes.
  for (int k = 0; k < kRemoveFrames; ++k) {
    const float u = static_cast<float>(k) / (kRemoveFrames - 1);
    Frame f = atRest(true);
    if (k == 0) f.label = "remove_start";
    if (k == kRemoveFrames - 1) f.label = "remove_end";
    f.face.sx = f.face.sy = 1 - 0.2f * u;
    f.face.alpha = std::clamp(1.0f - std::pow(u, 1.4f), 0.0f, 1.0f);
    f.face.visible = f.face.alpha > 0;
    f.glow = f.face;
    f.glow.alpha = (1 - u) * (1 - u);
    f.glow.visible = f.glow.alpha > 0;
    f.symbol = symbolOn(f.face);
    f.symbol.visible = f.face.visible;
    f.burst.visible = u > 0 && u < 1;
    f.burst.sx = f.burst.sy = 0.4f + 0.9f * u;
    f.burst.alpha = std::sin(kPi * std::sqrt(u));
    frames.push_back(f);
  }
  return frames;
}

std::string cardClipJson() {
  std::string j = "{\n  \"size\": [82, 140],\n  \"fps\": 30,\n  \"children\": [\n";
  j += "    {\"name\": \"glow\", \"kind\": \"sprite\", \"image\": \"cards/card_glow.png\", \"x\": 41, \"y\": 70, \"visible\": false},\n";
  j += "    {\"name\": \"back\", \"kind\": \"sprite\", \"image\": \"cards/card_back.png\", \"x\": 41, \"y\": 70},\n";
  j += "    {\"name\": \"face\", \"kind\": \"sprite\", \"image\": \"cards/card_1_1.png\", \"x\": 41, \"y\": 70, \"visible\": false},\n";
  j += "    {\"name\": \"shade\", \"kind\": \"sprite\", \"image\": \"cards/card_shade.png\", \"x\": 41, \"y\": 70, \"visible\": false},\n";
  j += "    {\"name\": \"symbol\", \"kind\": \"sprite\", \"image\": \"A.png\", \"x\": 15, \"y\": 16, \"visible\": false},\n";
  j += "    {\"name\": \"burst\", \"kind\": \"sprite\", \"image\": \"cards/card_burst.png\", \"x\": 41, \"y\": 70, \"visible\": false}\n";
  j += "  ],\n  \"frames\": [\n";
  const std::vector<Frame> frames = cardFrames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    j += "    {";
    if (!f.label.empty()) j += "\"label\": \"" + f.label + "\", ";
    j += "\"set\": {" + slotJson("back", f.back) + ", " + slotJson("face", f.face) + ", " + slotJson("shade", f.shade) +
         ", " + slotJson("glow", f.glow) + ", " + slotJson("symbol", f.symbol) + ", " + slotJson("burst", f.burst) +
         "}}";
    j += i + 1 < frames.size() ? ",\n" : "\n";
  }
  j += "  ],\n  \"sequences\": {\"flip\": [\"flip_in\", \"face\"], \"select\": [\"select_start\", \"select_end\"], "
       "\"remove\": [\"remove_start\", \"remove_end\"]}\n}\n";
  return j;
}

std::string plateClipJson() {
  return "{\n  \"frames\": [\n    {\"label\": \"open\", \"image\": \"cards/plate_open.png\"},\n"
         "    {\"label\": \"covered\", \"image\": \"cards/plate_covered.png\"}\n  ]\n}\n";
}

// The card's silhouette in black: laid over a turning card, it darkens it edge-on.
void drawShade(Canvas& c) {
  c.fill(roundRect(0.5f, 0.5f, kCardW - 1.0f, kCardH - 1.0f, kRadius), hex(0x0a0d14));
}

// Golden rays and sparks around an open middle: what a matched card leaves as it goes.
void drawBurst(Canvas& c) {
  const float s = c.widthPts(), cx = s / 2, cy = s / 2;
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * kPi * i / 12 + 0.13f;
    const float r0 = s * 0.2f, r1 = s * (i % 2 ? 0.40f : 0.48f);
    const Pt from{cx + std::cos(a) * r0, cy + std::sin(a) * r0}, to{cx + std::cos(a) * r1, cy + std::sin(a) * r1};
    c.fill(segment(from, to, i % 2 ? 1.6f : 2.4f),
           linear(from, withAlpha(hex(0xfff2b0), 0.95f), to, withAlpha(hex(0xffb526), 0.0f)));
  }
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8 + 0.4f, r = s * 0.36f;
    const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    c.fill(circle(x, y, 3.2f), radial({x, y}, 3.2f, hex(0xffffff), withAlpha(hex(0xffd54a), 0)));
  }
  c.fill(ring(circle(cx, cy, s * 0.3f), 1.4f), withAlpha(hex(0xffe58a), 0.55f));
}

// The keyboard focus: a bright double ring around the card, 8 points outside it.
constexpr int kFocusMargin = 8;
void drawFocusRing(Canvas& c) {
  const Sdf body = roundRect(kFocusMargin, kFocusMargin, kCardW, kCardH, kRadius);
  c.clipTo([body](float x, float y) { return -body(x, y) + 0.5f; });
  c.shadow(grow(body, 3.0f), 3.5f, 0, 0, withAlpha(hex(0x3fd0ff), 0.9f));
  c.fill(ring(grow(body, 3.2f), 1.6f), hex(0xe9fbff));
  c.fill(ring(grow(body, 5.4f), 0.6f), withAlpha(hex(0x7fe3ff), 0.9f));
}

// The same ring around a button, in three slices that make a pill of any width: a left
// cap, a middle strip stretched sideways and a right cap, around a body 48 points high
// (the ring is scaled to the button's height). A round button gets the two caps alone.
constexpr int kButtonRingHeight = 64, kButtonRingBody = 48;
constexpr int kButtonRingCap = kButtonRingHeight / 2, kButtonRingMid = 4;
void drawButtonRing(Canvas& c, const Sdf& body) {
  c.clipTo([body](float x, float y) { return -body(x, y) + 0.5f; });
  c.shadow(grow(body, 3.0f), 3.5f, 0, 0, withAlpha(hex(0x3fd0ff), 0.9f));
  c.fill(ring(grow(body, 3.2f), 1.6f), hex(0xe9fbff));
  c.fill(ring(grow(body, 5.4f), 0.6f), withAlpha(hex(0x7fe3ff), 0.9f));
}
void drawButtonRingLeft(Canvas& c) {
  constexpr float m = (kButtonRingHeight - kButtonRingBody) / 2.0f;
  drawButtonRing(c, roundRect(m, m, 400, kButtonRingBody, kButtonRingBody / 2.0f));
}
void drawButtonRingMid(Canvas& c) {
  constexpr float m = (kButtonRingHeight - kButtonRingBody) / 2.0f;
  drawButtonRing(c, roundRect(-400, m, 800, kButtonRingBody, kButtonRingBody / 2.0f));
}
void drawButtonRingRight(Canvas& c) {
  constexpr float m = (kButtonRingHeight - kButtonRingBody) / 2.0f;
  drawButtonRing(c, roundRect(kButtonRingCap - m - 400, m, 400, kButtonRingBody, kButtonRingBody / 2.0f));
}

// The edges of the cards below the top of the pile, peeking out below and to the right.
void drawPileEdge(Canvas& c) {
  for (int i = 3; i >= 1; --i) {
    const float o = 1.6f * i;
    const Sdf card = roundRect(o, o, kCardW - 1.0f, kCardH - 1.0f, kRadius);
    c.shadow(card, 1.5f, 0, 0.5f, withAlpha(hex(0x000000), 0.35f));
    c.fill(card, mix(palette::navyDark(), hex(0x000000), 0.15f * i));
    c.fill(ring(grow(card, -0.3f), 0.3f), withAlpha(palette::ivory(), 0.85f));
  }
}

}  // namespace

void addCardFrameArt(Registry& images) {
  images.addFile("clips/CardClip.json", cardClipJson);
  images.addFile("clips/CardPlate.json", plateClipJson);
  images.add("cards/card_shade.png", kCardW, kCardH, drawShade);
  images.add("cards/card_burst.png", 150, 150, drawBurst);
  images.add("cards/focus_ring.png", kCardW + 2 * kFocusMargin, kCardH + 2 * kFocusMargin, drawFocusRing);
  images.add("focus/ring_left.png", kButtonRingCap, kButtonRingHeight, drawButtonRingLeft);
  images.add("focus/ring_mid.png", kButtonRingMid, kButtonRingHeight, drawButtonRingMid);
  images.add("focus/ring_right.png", kButtonRingCap, kButtonRingHeight, drawButtonRingRight);
  images.add("cards/pile_edge.png", kCardW + 6, kCardH + 6, drawPileEdge);
}

}  // namespace art
