// The scenery of the world map's episodes, one set per theme (meadow, autumn, winter,
// desert). An episode is 1136 points wide; its scenery is built from small pieces that
// every episode of a theme shares: a sky and a ground that are one-pixel-wide gradients
// stretched across the episode, a strip of hills that repeats every 568 points, and
// trees, rocks and the like placed by the theme's layout. So 23 episodes cost the
// textures of four themes, not 23 pictures of an episode.
//
// The ground's colour at the foot of the hills is the hills' colour there, so the two
// meet without a seam.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <string>

#include "map_art.h"
#include "registry.h"
#include "shapes.h"

namespace art {

namespace {

// Registers the map's scenery pieces and holds the routines that draw them. addSceneryArt hands
// the registry a path, a size in points and a drawing callback for each piece; the drawing happens
// later, when the registry's jobs are run. The sky, ground and hills take their colours from a
// Theme, while the smaller pieces take theirs as arguments or carry them inside. The pieces
// measure themselves from the canvas and paint from back to front, so the order of the fills
// matters. Shapes are signed functions, negative inside, in canvas coordinates with y down.
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2 * kPi;

// Heights in points of the episode (y up from the bottom of the 564-point view).
constexpr float kGroundTop = 440;  // the ground strip's top
// Measured upwards like kGroundTop, and 90 points below it, so the hill strip overlaps the top of
// the ground strip instead of merely touching it.
constexpr float kHillsBottom = 350;  // the hill strip's foot, where it meets the ground
// The strip spans heights 350 to 500 of the episode. The width is also the period that ridge()
// uses, so two copies side by side fill the 1136 points.
constexpr int kHillsW = 568, kHillsH = 150;

Rgba black(float a) { return withAlpha(hex(0x000000), a); }

// The colours of one theme's sky, hills and ground. The foot of the near hills has no field of its
// own: drawHills works it out from the two ground colours.
struct Theme {
  // Becomes the directory in the image paths, so it must match the paths spelled out in
  // addSceneryArt.
  const char* name;
  Rgba skyTop, skyHorizon;
  Rgba farHills, nearHills;
  Rgba groundTop, groundBottom;
  Rgba ridgeDetail;  // a lighter edge along the near ridge (snow, sunlit crest)
};

// The values are matched to the fields by position: sky, hills, ground, ridge detail. Reordering
// the fields of Theme would silently swap colours here and in the three themes below.
const Theme kMeadow{"meadow", hex(0x5fb6f0), hex(0xcdeeff), hex(0x9dcfa0), hex(0x6fbf4e),
                    hex(0x86cf58), hex(0x3f9a38), hex(0xa8e07a)};
const Theme kAutumn{"autumn", hex(0xf0a15a), hex(0xffe2b0), hex(0xd39a6a), hex(0xc8782e),
                    hex(0xd7a04a), hex(0x9a5a22), hex(0xf0c070)};
const Theme kWinter{"winter", hex(0x8fb8e6), hex(0xeef6ff), hex(0xb9cde6), hex(0xdfe9f6),
                    hex(0xf4f8ff), hex(0xc3d6ee), hex(0xffffff)};
const Theme kDesert{"desert", hex(0xe7789a), hex(0xffd9a0), hex(0xd99a78), hex(0xe8b46a),
                    hex(0xf2cf86), hex(0xd09650), hex(0xfbe3a8)};

// The ground's colour at a height of the episode.
Rgba groundAt(const Theme& t, float y) {
  // The height becomes a share of the ground strip: 350 / 440 is about 0.8, so the foot of the
  // hills is four fifths of the way from groundBottom to groundTop. Heights outside the strip are
  // held to its end colours.
  return mix(t.groundBottom, t.groundTop, std::clamp(y / kGroundTop, 0.0f, 1.0f));
}

// For the meadow and "sky" this gives map/meadow/sky.png.
std::string file(const Theme& t, const char* piece) { return "map/" + std::string(t.name) + "/" + piece + ".png"; }

// A ridge that repeats every kHillsW points: a sum of sines with whole periods.
float ridge(float x, float base, std::initializer_list<std::pair<float, float>> waves, float phase) {
  float y = base;
  int k = 1;
  for (auto [periods, amplitude] : waves) {
    // The number of periods must be whole, although its type allows fractions: then each sine has
    // the same value at x = 0 and x = kHillsW and the strip joins its own copy. Multiplying the
    // phase by k shifts each wave differently, so they do not all start in step.
    y += amplitude * std::sin(kTwoPi * periods * x / kHillsW + phase * k);
    ++k;
  }
  // The result strays from base by at most the sum of the amplitudes. With base 78 and amplitudes
  // 10, 12 and 4 it stays between 52 and 104, inside the 150-point strip.
  return y;
}

void drawSky(Canvas& c, const Theme& t) {
  // The rectangle reaches a point past the 4 by 564 canvas on each side, which keeps its edge out
  // of the picture. The gradient ends at y = 130, which is height 434 of the episode, among the
  // far hills.
  c.fill(roundRect(-1, -1, 6, 566, 0), linear({0, 0}, t.skyTop, {0, 130}, t.skyHorizon));
}

void drawGround(Canvas& c, const Theme& t) {
  // The canvas's top row is height kGroundTop, so this gradient runs the same way as groundAt: y =
  // 90 here is height 350 there. Changing one without the other would bring back a seam under the
  // hills.
  c.fill(roundRect(-1, -1, 6, 442, 0), linear({0, 0}, t.groundTop, {0, kGroundTop}, t.groundBottom));
}

// Far hills (hazy) behind near hills whose foot is the ground's colour.
void drawHills(Canvas& c, const Theme& t, bool dunes) {
  const float h = kHillsH;
  // Canvas y grows downwards; the strip's foot (y = h) is the episode's kHillsBottom.
  auto canvasYOf = [&](float episodeY) { return h - (episodeY - kHillsBottom); };
  // Taken from the ground at the strip's foot, so that the near hills can end in exactly that
  // colour.
  const Rgba footColour = groundAt(t, kHillsBottom);
  // Negative below the ridge line, which counts as inside. It is the vertical gap to the ridge,
  // not the true distance, which is close enough while the slopes stay gentle.
  const Sdf far = [=](float x, float y) {
    const float top = dunes ? ridge(x, 52, {{1, 10}, {3, 7}, {5, 3}}, 0.7f) : ridge(x, 46, {{2, 14}, {3, 8}, {7, 3}}, 1.3f);
    return top - y;
  };
  // The colour moves towards the horizon's as y grows, a quarter of the way at the foot, which
  // gives the haze.
  c.fill(far, [=](float, float y) {
    return mix(lighter(t.farHills, 0.1f), mix(t.farHills, t.skyHorizon, 0.25f), std::clamp(y / h, 0.0f, 1.0f));
  });
  // Filled after the far hills so that it covers their lower part.
  const Sdf near = [=](float x, float y) {
    const float top = dunes ? ridge(x, 80, {{1, 12}, {2, 9}, {4, 4}}, 2.1f) : ridge(x, 78, {{1, 10}, {2, 12}, {5, 4}}, 0.4f);
    return top - y;
  };
  const float nearTop = 58;
  // canvasYOf(kHillsBottom) is h, so the gradient reaches footColour exactly at the strip's last
  // row.
  c.fill(near, linear({0, nearTop}, t.nearHills, {0, canvasYOf(kHillsBottom)}, footColour));
  // A light band along the near ridge.
  const Sdf crest = [=](float x, float y) {
    // This must repeat the near hills' ridge, with the same waves and phase, or the light band
    // would drift off their outline.
    const float top = dunes ? ridge(x, 80, {{1, 12}, {2, 9}, {4, 4}}, 2.1f) : ridge(x, 78, {{1, 10}, {2, 12}, {5, 4}}, 0.4f);
    // Zero at y = top and at y = top + 4.4, negative between: a band 4.4 points deep lying just
    // inside the hill.
    return std::abs(y - top - 2.2f) - 2.2f;
  };
  c.fill(crest, withAlpha(t.ridgeDetail, 0.6f));
}

// --- trees and other pieces ------------------------------------------------------------

void drawRoundTree(Canvas& c, Rgba light, Rgba dark, Rgba trunk) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 4, w * 0.32f, 3.5f), black(0.22f));
  // The trunk starts at 0.55 of the height, under the crown. On the 66 by 86 canvas that is y =
  // 47, while the crown's main circle reaches down to about 51, so the crown has to be painted
  // afterwards to hide the trunk's top.
  c.fill(roundRect(cx - 4, h * 0.55f, 8, h * 0.45f - 4, 2), linear({cx - 4, 0}, lighter(trunk, 0.2f), {cx + 4, 0}, darker(trunk, 0.3f)));
  Sdf crown = circle(cx, h * 0.36f, w * 0.3f);
  // Each circle is blended into the shape so far, and the finished crown is filled once, so a
  // single gradient runs across it without lines between the circles.
  crown = smoothUnite(crown, circle(cx - w * 0.2f, h * 0.48f, w * 0.22f), 4);
  crown = smoothUnite(crown, circle(cx + w * 0.2f, h * 0.47f, w * 0.23f), 4);
  crown = smoothUnite(crown, circle(cx + w * 0.06f, h * 0.22f, w * 0.22f), 4);
  c.shadow(crown, 2, 1, 2, black(0.25f));
  c.fill(crown, radial({cx - w * 0.12f, h * 0.2f}, w * 0.7f, lighter(light, 0.15f), dark));
  // The first element names its type so that the compiler can deduce the list's; the other braces
  // are then converted to it.
  for (auto [x, y, r] : {std::array<float, 3>{cx - w * 0.12f, h * 0.26f, w * 0.1f}, {cx + w * 0.14f, h * 0.36f, w * 0.08f},
                         {cx - w * 0.22f, h * 0.44f, w * 0.07f}}) {
    c.fill(circle(x, y, r), withAlpha(lighter(light, 0.35f), 0.45f));
  }
}

void drawPine(Canvas& c, Rgba light, Rgba dark, bool snow) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 4, w * 0.34f, 3.5f), black(0.22f));
  c.fill(roundRect(cx - 3.5f, h * 0.78f, 7, h * 0.22f - 4, 1.5f), hex(0x6b4424));
  for (int tier = 0; tier < 3; ++tier) {
    // The tiers overlap by a tenth of the height: the first spans 0.04 to 0.36, the second 0.26 to
    // 0.58. Each lower, wider tier is painted over the foot of the one above.
    const float top = h * (0.04f + tier * 0.22f), bottom = h * (0.36f + tier * 0.22f);
    const float half = w * (0.26f + tier * 0.1f);
    const Sdf cone = polygon({{cx, top}, {cx + half, bottom}, {cx - half, bottom}});
    c.fill(cone, linear({cx - half, 0}, lighter(light, 0.1f), {cx + half, 0}, dark));
    if (snow) {
      const Sdf cap = intersect(cone, [=](float x, float y) {
        // The snow keeps the part of the cone above this line, about the top 45 percent of the
        // tier, with a ripple of 2.5 points either way.
        const float edge = top + (bottom - top) * 0.45f + 2.5f * std::sin(x * 0.9f);
        return y - edge;
      });
      c.fill(cap, linear({0, top}, hex(0xffffff), {0, bottom}, hex(0xd8e6f6)));
    }
  }
}

void drawBush(Canvas& c, Rgba light, Rgba dark) {
  const float w = c.widthPts(), h = c.heightPts();
  c.fill(ellipse(w / 2, h - 3, w * 0.44f, 3), black(0.22f));
  Sdf bush = circle(w * 0.32f, h * 0.6f, h * 0.36f);
  bush = smoothUnite(bush, circle(w * 0.55f, h * 0.46f, h * 0.42f), 3);
  bush = smoothUnite(bush, circle(w * 0.76f, h * 0.62f, h * 0.32f), 3);
  // Cuts the bush flat at h - 3, the middle of its shadow; the outer circles would otherwise bulge
  // below it.
  bush = intersect(bush, roundRect(0, 0, w, h - 3, 0));
  c.fill(bush, radial({w * 0.4f, h * 0.3f}, w * 0.6f, lighter(light, 0.15f), dark));
}

void drawFlowers(Canvas& c, Rgba petals) {
  const float w = c.widthPts(), h = c.heightPts();
  for (int i = 0; i < 6; ++i) {
    // The margin of 4 points leaves room for a flower head, which reaches 3.9 from its centre. The
    // remainder runs 0, 1, 2, 0, 1, 2, so the heads stand at 0.45, 0.55 and 0.65 of the height in
    // turn.
    const float x = 4 + i * (w - 8) / 5, y = h * (0.45f + 0.2f * ((i * 7) % 3) / 2);
    c.fill(segment({x, y}, {x + 1, h - 2}, 0.6f), hex(0x3f8a2a));
    c.fill(ellipse(x + 2.5f, h - 5, 3, 1.4f), hex(0x4d9a32));
    const Rgba p = (i % 2) ? petals : hex(0xfff6e0);
    for (int k = 0; k < 5; ++k) {
      const float a = k * kTwoPi / 5;
      c.fill(circle(x + 2.2f * std::cos(a), y + 2.2f * std::sin(a), 1.7f), p);
    }
    c.fill(circle(x, y, 1.2f), hex(0xffd23a));
  }
}

void drawHouse(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  c.fill(ellipse(w / 2, h - 3, w * 0.46f, 3.5f), black(0.25f));
  // Painted before the roof, which hides the chimney's foot and leaves it rising from the slope.
  c.fill(roundRect(w * 0.66f, h * 0.14f, 7, 16, 1), hex(0x8a4a3a));  // chimney
  const Sdf walls = roundRect(w * 0.14f, h * 0.46f, w * 0.72f, h * 0.5f, 2);
  c.fill(walls, linear({0, h * 0.46f}, hex(0xfff1d6), {0, h}, hex(0xe0c79c)));
  const Sdf roof = polygon({{w * 0.04f, h * 0.5f}, {w * 0.5f, h * 0.08f}, {w * 0.96f, h * 0.5f}});
  c.fill(roof, linear({0, h * 0.08f}, hex(0xe0503c), {0, h * 0.5f}, hex(0xa0281e)));
  c.fill(roundRect(w * 0.44f, h * 0.66f, w * 0.14f, h * 0.3f, 2), hex(0x7a4420));
  for (float x : {w * 0.2f, w * 0.66f}) {
    c.fill(roundRect(x, h * 0.6f, w * 0.13f, h * 0.14f, 1.5f), hex(0x6a4a2a));
    c.fill(roundRect(x + 1.2f, h * 0.6f + 1.2f, w * 0.13f - 2.4f, h * 0.14f - 2.4f, 1), hex(0x9fd4f0));
  }
}

void drawMushroom(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 2.5f, w * 0.36f, 2.5f), black(0.22f));
  c.fill(roundRect(cx - 4, h * 0.45f, 8, h * 0.55f - 3, 3), linear({cx - 4, 0}, hex(0xfff8ea), {cx + 4, 0}, hex(0xd9ccb4)));
  // The ellipse is cut just below its middle, which gives the cap a flat underside. The cut, at
  // 0.52 of the height, lies below the stem's top at 0.45, so the cap covers the join.
  const Sdf cap = intersect(ellipse(cx, h * 0.5f, w * 0.46f, h * 0.42f), roundRect(0, 0, w, h * 0.52f, 0));
  c.fill(cap, radial({cx - 3, h * 0.18f}, w * 0.6f, hex(0xff5a4a), hex(0xa4161a)));
  for (auto [x, y, r] : {std::array<float, 3>{cx - 6, h * 0.3f, 2.2f}, {cx + 4, h * 0.22f, 2.6f}, {cx + 8, h * 0.4f, 1.8f},
                         {cx - 1, h * 0.42f, 1.6f}}) {
    c.fill(circle(x, y, r), hex(0xfff4e4));
  }
}

void drawPumpkin(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 2.5f, w * 0.42f, 2.5f), black(0.22f));
  c.fill(segment({cx, h * 0.3f}, {cx + 2, h * 0.08f}, 1.6f), hex(0x5b7a20));
  // The outer lobes come first and the inner pair overlaps them, so the middle of the pumpkin
  // looks nearest. They also cover the foot of the stalk.
  for (float dx : {-0.26f, 0.26f, -0.1f, 0.1f}) {
    const float x = cx + dx * w;
    c.fill(ellipse(x, h * 0.62f, w * 0.24f, h * 0.34f), radial({x - 2, h * 0.5f}, w * 0.35f, hex(0xffa83a), hex(0xc85a10)));
  }
}

void drawSnowman(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 3, w * 0.42f, 3), withAlpha(hex(0x6a84a8), 0.35f));
  auto ball = [&](float y, float r) {
    c.fill(circle(cx, y, r), radial({cx - r * 0.35f, y - r * 0.4f}, r * 1.5f, hex(0xffffff), hex(0xc9d8ec)));
  };
  // The body goes first, so the head overlaps its top; the scarf, as wide as the head, is then
  // laid across the place where they meet.
  ball(h * 0.74f, w * 0.36f);
  ball(h * 0.42f, w * 0.27f);
  c.fill(roundRect(cx - w * 0.27f, h * 0.5f, w * 0.54f, 4, 2), hex(0xd33a3a));  // scarf
  c.fill(roundRect(cx - w * 0.18f, h * 0.02f, w * 0.36f, h * 0.16f, 1.5f), hex(0x2a2a36));  // hat
  c.fill(roundRect(cx - w * 0.28f, h * 0.16f, w * 0.56f, 3, 1.5f), hex(0x2a2a36));
  for (float dx : {-3.5f, 3.5f}) c.fill(circle(cx + dx, h * 0.36f, 1.3f), hex(0x1e1e24));
  c.fill(polygon({{cx, h * 0.4f}, {cx + 8, h * 0.43f}, {cx, h * 0.45f}}), hex(0xf08a28));
}

void drawRock(Canvas& c, Rgba light, Rgba dark, bool snow) {
  const float w = c.widthPts(), h = c.heightPts();
  c.fill(ellipse(w / 2, h - 3, w * 0.46f, 3), black(0.22f));
  const Sdf rock = polygon({{w * 0.06f, h - 4}, {w * 0.16f, h * 0.42f}, {w * 0.38f, h * 0.16f}, {w * 0.62f, h * 0.1f},
                            {w * 0.84f, h * 0.34f}, {w * 0.95f, h - 4}});
  c.fill(rock, linear({w * 0.2f, h * 0.1f}, light, {w * 0.8f, h}, dark));
  // A lighter facet that shares its top edge with the rock's outline and narrows towards the base.
  c.fill(intersect(rock, polygon({{w * 0.38f, h * 0.16f}, {w * 0.62f, h * 0.1f}, {w * 0.56f, h - 4}, {w * 0.44f, h - 4}})),
         withAlpha(lighter(light, 0.2f), 0.35f));
  if (snow) {
    c.fill(intersect(rock, [=](float x, float y) { return y - (h * 0.36f + 2 * std::sin(x * 0.5f)); }),
           linear({0, 0}, hex(0xffffff), {0, h * 0.4f}, hex(0xdde9f8)));
  }
}

void drawCactus(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts(), cx = w / 2;
  c.fill(ellipse(cx, h - 3, w * 0.4f, 3), black(0.22f));
  const Rgba light = hex(0x6fc25a), dark = hex(0x2f7a34);
  // The stem and both bent arms are joined into one shape and filled once, so the gradient crosses
  // the whole plant without seams. Each arm is an upright and a level segment sharing their elbow
  // point.
  const Sdf body = unite(segment({cx, h * 0.12f}, {cx, h - 4}, w * 0.15f),
                         unite(unite(segment({cx - w * 0.32f, h * 0.3f}, {cx - w * 0.32f, h * 0.56f}, w * 0.1f),
                                     segment({cx - w * 0.32f, h * 0.56f}, {cx, h * 0.56f}, w * 0.1f)),
                               unite(segment({cx + w * 0.32f, h * 0.2f}, {cx + w * 0.32f, h * 0.44f}, w * 0.1f),
                                     segment({cx + w * 0.32f, h * 0.44f}, {cx, h * 0.44f}, w * 0.1f))));
  c.fill(body, linear({cx - w * 0.4f, 0}, light, {cx + w * 0.4f, 0}, dark));
  c.fill(segment({cx - w * 0.04f, h * 0.16f}, {cx - w * 0.04f, h - 6}, 0.6f), withAlpha(hex(0xd6f5b0), 0.6f));
  c.fill(circle(cx, h * 0.1f, 2.4f), hex(0xff6a9a));
}

void drawPalm(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  c.fill(ellipse(w * 0.5f, h - 3, w * 0.3f, 3), black(0.22f));
  // The trunk leans a little: rings of segments along a curve.
  const Pt top{w * 0.56f, h * 0.24f};
  for (int i = 0; i < 9; ++i) {
    const float t0 = i / 9.0f, t1 = (i + 1) / 9.0f;
    // The sine term bends the trunk by up to 4 points and is zero at both ends, so the curve
    // starts on the ground and finishes at top, where the fronds begin. Neighbouring segments
    // share an end point.
    auto at = [&](float t) { return Pt{w * 0.46f + (top.x - w * 0.46f) * t + 4 * std::sin(t * kPi), (h - 4) + (top.y - (h - 4)) * t}; };
    c.fill(segment(at(t0), at(t1), 3.4f - t0 * 1.0f), (i % 2) ? hex(0x9a6a3a) : hex(0x7e522a));
  }
  for (int k = 0; k < 7; ++k) {
    // Each frond arcs out from the crown and droops at its tip.
    const float a = -kPi + 0.15f + k * (kPi - 0.3f) / 6;
    const float len = w * (k == 3 ? 0.34f : 0.44f);
    // A circle of no radius at the crown, only a start for the blending below.
    Sdf frond = circle(top.x, top.y, 0);
    for (int b = 1; b <= 12; ++b) {
      const float t = b / 12.0f;
      const float x = top.x + len * t * std::cos(a);
      // The lift grows with t and the droop with its square, so a frond leaves at its own angle
      // and then bends down. The first one, 32.6 points long, ends about 11 points below the
      // crown.
      const float y = top.y + len * t * std::sin(a) * 0.7f + len * 0.45f * t * t;
      frond = smoothUnite(frond, circle(x, y, 4.2f * (1 - t * 0.75f)), 1.5f);
    }
    c.fill(frond, linear({0, top.y - 12}, hex(0x7ad860), {0, top.y + 26}, hex(0x2a7a30)));
  }
  c.fill(circle(top.x - 2, top.y + 3, 3), hex(0x6a4020));
  c.fill(circle(top.x + 3, top.y + 4, 3), hex(0x5a3418));
}

// A soft patch on the ground that breaks up its even colour.
void drawPatch(Canvas& c, Rgba colour) {
  const float w = c.widthPts(), h = c.heightPts();
  c.fill(ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1), [=](float x, float y) {
    const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    // This is the squared distance from the centre, 0 there and 1 at the rim. Halfway out it is
    // 0.25, so the opacity is 0.75 squared, or 0.56 of the colour's own alpha, and it fades to
    // almost nothing before the ellipse ends.
    const float d = std::min(1.0f, dx * dx + dy * dy);
    return withAlpha(colour, colour.a * (1 - d) * (1 - d));
  });
}

void addTheme(Registry& images, const Theme& t, bool dunes) {
  // The theme is captured by value because the callback runs after addTheme has returned. The
  // sizes here must agree with the rectangles in drawSky and drawGround.
  images.add(file(t, "sky"), 4, 564, [t](Canvas& c) { drawSky(c, t); });
  images.add(file(t, "ground"), 4, 440, [t](Canvas& c) { drawGround(c, t); });
  images.add(file(t, "hills"), kHillsW, kHillsH, [t, dunes](Canvas& c) { drawHills(c, t, dunes); });
}

}  // namespace

// The paths given here are also the names that can be asked for on the command line, and the tool
// creates their directories as it writes.
void addSceneryArt(Registry& images) {
  addTheme(images, kMeadow, false);
  images.add("map/meadow/tree.png", 66, 86, [](Canvas& c) { drawRoundTree(c, hex(0x7fd34e), hex(0x2f8a30), hex(0x7a4a24)); });
  images.add("map/meadow/bush.png", 48, 30, [](Canvas& c) { drawBush(c, hex(0x8ad85a), hex(0x3a8f30)); });
  images.add("map/meadow/flowers.png", 42, 22, [](Canvas& c) { drawFlowers(c, hex(0xff7aa8)); });
  images.add("map/meadow/house.png", 70, 66, drawHouse);
  images.add("map/meadow/patch.png", 130, 40, [](Canvas& c) { drawPatch(c, withAlpha(hex(0xb8ec7a), 0.55f)); });

  addTheme(images, kAutumn, false);
  images.add("map/autumn/tree.png", 66, 86, [](Canvas& c) { drawRoundTree(c, hex(0xffb43a), hex(0xc0501a), hex(0x6a3a1a)); });
  // The same tree on a smaller canvas: the shape follows the canvas size, apart from details given
  // in fixed points such as the trunk's width.
  images.add("map/autumn/tree_red.png", 58, 80, [](Canvas& c) { drawRoundTree(c, hex(0xf06a3a), hex(0x8e1e16), hex(0x5a3216)); });
  images.add("map/autumn/mushroom.png", 30, 30, drawMushroom);
  images.add("map/autumn/pumpkin.png", 36, 28, drawPumpkin);
  images.add("map/autumn/patch.png", 130, 40, [](Canvas& c) { drawPatch(c, withAlpha(hex(0xe46a20), 0.4f)); });

  addTheme(images, kWinter, false);
  images.add("map/winter/pine.png", 54, 92, [](Canvas& c) { drawPine(c, hex(0x3f8f6a), hex(0x1c4a3a), true); });
  images.add("map/winter/snowman.png", 38, 56, drawSnowman);
  images.add("map/winter/rock.png", 56, 32, [](Canvas& c) { drawRock(c, hex(0x9aa8ba), hex(0x4a5668), true); });
  images.add("map/winter/patch.png", 130, 40, [](Canvas& c) { drawPatch(c, withAlpha(hex(0xaecdf0), 0.5f)); });

  // The desert is the one theme drawn with the dune ridges.
  addTheme(images, kDesert, true);
  images.add("map/desert/cactus.png", 38, 64, drawCactus);
  images.add("map/desert/palm.png", 74, 104, drawPalm);
  images.add("map/desert/rock.png", 62, 36, [](Canvas& c) { drawRock(c, hex(0xe08a5a), hex(0x8a3a22), false); });
  images.add("map/desert/patch.png", 130, 40, [](Canvas& c) { drawPatch(c, withAlpha(hex(0xfff0c0), 0.5f)); });
}

}  // namespace art
