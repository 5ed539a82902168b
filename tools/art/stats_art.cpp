// The statistics panel's art: its framed panel, the buttons that open it (a bar chart on
// the round button, in the title's and the map's sizes) and the arrows that choose a
// level.
#include "registry.h"
#include "shapes.h"
#include "widgets.h"

namespace art {

namespace {

// Three bars of rising height on a base line.
void iconChart(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const float base = cy + s * 0.34f, w = s * 0.2f;
  Sdf chart = roundRect(cx - s * 0.42f, base, s * 0.84f, s * 0.08f, s * 0.03f);
  const float heights[] = {0.3f, 0.5f, 0.72f};
  for (int i = 0; i < 3; ++i) {
    const float x = cx - s * 0.36f + i * s * 0.26f;
    chart = unite(chart, roundRect(x, base - s * heights[i], w, s * heights[i] + s * 0.02f, s * 0.04f));
  }
  c.fill(chart, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

void iconArrowLeft(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  c.fill(polygon({{cx + s * 0.22f, cy - s * 0.34f}, {cx + s * 0.22f, cy + s * 0.34f}, {cx - s * 0.3f, cy}}), paint,
         {cx - s, cy - s, 2 * s, 2 * s});
}

void iconArrowRight(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  c.fill(polygon({{cx - s * 0.22f, cy - s * 0.34f}, {cx - s * 0.22f, cy + s * 0.34f}, {cx + s * 0.3f, cy}}), paint,
         {cx - s, cy - s, 2 * s, 2 * s});
}

}  // namespace

void addStatsArt(Registry& images) {
  images.add("btn_stats.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Up, iconChart); });
  images.add("btn_stats_pressed.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Down, iconChart); });
  images.add("map/btn_stats.png", 48, 48, [](Canvas& c) { drawRoundButton(c, Press::Up, iconChart); });
  images.add("map/btn_stats_pressed.png", 48, 48, [](Canvas& c) { drawRoundButton(c, Press::Down, iconChart); });
  images.add("btn_prev.png", 44, 44, [](Canvas& c) { drawRoundButton(c, Press::Up, iconArrowLeft); });
  images.add("btn_prev_pressed.png", 44, 44, [](Canvas& c) { drawRoundButton(c, Press::Down, iconArrowLeft); });
  images.add("btn_next.png", 44, 44, [](Canvas& c) { drawRoundButton(c, Press::Up, iconArrowRight); });
  images.add("btn_next_pressed.png", 44, 44, [](Canvas& c) { drawRoundButton(c, Press::Down, iconArrowRight); });
  images.add("panel_stats.png", 720, 440, [](Canvas& c) { drawPanel(c, 10, 300, 40); });
}

}  // namespace art
