// The table: the felt background behind the board.
#include <algorithm>

#include "registry.h"
#include "shapes.h"

namespace art {

namespace {

void drawTable(Canvas& c) {
  const float w = c.widthPts(), h = c.heightPts();
  const Sdf all = roundRect(-10, -10, w + 20, h + 20, 0);
  c.fill(all, radial({w * 0.5f, h * 0.42f}, w * 0.62f, lighter(palette::felt(), 0.08f), palette::feltDark()));
  // A faint woven diamond pattern gives the felt some texture without noise.
  for (int i = -30; i < 60; ++i) {
    const float o = i * 22.0f;
    c.fill(segment({o, 0}, {o + h, h}, 0.5f), withAlpha(hex(0xffffff), 0.025f));
    c.fill(segment({o + h, 0}, {o, h}, 0.5f), withAlpha(hex(0xffffff), 0.025f));
  }
  // Vignette towards the corners.
  c.fill(all, [w, h](float x, float y) {
    const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    const float d = std::min(1.0f, (dx * dx + dy * dy) / 2.0f);
    return withAlpha(hex(0x000000), 0.35f * d * d);
  });
}

}  // namespace

void addTableArt(Registry& images) { images.add("bg_table.png", 800, 480, drawTable); }

}  // namespace art
