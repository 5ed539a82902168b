// The application icon: two fanned cards on the felt with the gold coin of eleven.
#include <cmath>

#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

void drawIcon(Canvas& c) {
  const float s = c.widthPts();
  const Sdf tile = roundRect(4, 4, s - 8, s - 8, s * 0.2f);
  c.shadow(tile, 3, 0, 1.5f, withAlpha(hex(0x000000), 0.4f));
  c.fill(tile, radial({s * 0.45f, s * 0.35f}, s * 0.8f, lighter(palette::felt(), 0.15f), palette::feltDark()));
  c.fill(ring(grow(tile, -0.6f), 0.6f), withAlpha(hex(0xffffff), 0.25f));

  const float cw = s * 0.42f, ch = s * 0.6f, cx = s * 0.5f, cy = s * 0.5f;
  auto card = [&](float ox, float oy, float angle) {
    return rotated(roundRect(cx + ox - cw / 2, cy + oy - ch / 2, cw, ch, s * 0.05f), cx + ox, cy + oy, angle);
  };
  const float back = -0.26f, front = 0.16f;
  const Sdf backCard = card(-s * 0.1f, -s * 0.02f, back);
  c.shadow(backCard, 3, 1, 2, withAlpha(hex(0x000000), 0.45f));
  c.fill(backCard, palette::ivory());
  c.fill(grow(backCard, -s * 0.03f), radial({cx, cy}, s * 0.4f, palette::navy(), palette::navyDark()));
  c.fill(ring(grow(backCard, -s * 0.05f), 0.5f), withAlpha(palette::gold(), 0.8f));

  const Sdf frontCard = card(s * 0.09f, s * 0.0f, front);
  c.shadow(frontCard, 3, 1, 2, withAlpha(hex(0x000000), 0.45f));
  c.fill(frontCard, linear({0, cy - ch / 2}, palette::ivory(), {0, cy + ch / 2}, palette::ivoryShade()));
  c.fill(ring(grow(frontCard, -0.3f), 0.3f), withAlpha(hex(0x6f6656), 0.7f));
  const float hx = cx + s * 0.09f, hy = cy - s * 0.02f;
  c.fill(rotated(placed(pipShape(Suit::Hearts), hx, hy, s * 0.3f), hx, hy, front), pipPaint(Suit::Hearts, hy, s * 0.3f));

  // The coin of eleven.
  const float r = s * 0.17f, kx = s * 0.72f, ky = s * 0.72f;
  c.shadow(circle(kx, ky, r), 2, 0, 1.5f, withAlpha(hex(0x000000), 0.45f));
  c.fill(circle(kx, ky, r), goldPaint(ky - r, ky + r));
  c.fill(circle(kx, ky, r * 0.82f), radial({kx - r * 0.2f, ky - r * 0.3f}, r * 1.2f, hex(0xfff1b8), hex(0xe2b650)));
  drawTextCentred(c, Face::SansBold, "11", kx, ky, r * 0.9f, solid(hex(0x5b3b0a)), 0.9f);
}

}  // namespace

void addIconArt(Registry& images) {
  images.addAsset("icon/brindlewick.png", 128, 128, drawIcon);  // 256x256 pixels
}

}  // namespace art
