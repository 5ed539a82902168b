// The daily deal's art: the map's button that opens it (a calendar leaf on the round
// button, a fold at its top and a day marked on it).
#include "registry.h"
#include "shapes.h"
#include "widgets.h"

namespace art {

namespace {

// A calendar leaf: a body with a band across its top, two rings and one day block.
void iconCalendar(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  const float w = s * 0.8f, h = s * 0.72f, left = cx - w / 2, top = cy - h / 2 + s * 0.06f;
  Sdf leaf = roundRect(left, top, w, h, s * 0.08f);
  // The page inside the frame stays open, except the band and one day.
  const Sdf page = roundRect(left + s * 0.08f, top + s * 0.24f, w - s * 0.16f, h - s * 0.32f, s * 0.03f);
  Sdf shape = subtract(leaf, page);
  shape = unite(shape, roundRect(cx - s * 0.12f, top + s * 0.34f, s * 0.24f, s * 0.2f, s * 0.03f));
  for (float rx : {cx - s * 0.2f, cx + s * 0.2f}) shape = unite(shape, roundRect(rx - s * 0.05f, top - s * 0.1f, s * 0.1f, s * 0.2f, s * 0.04f));
  c.fill(shape, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

}  // namespace

void addDailyArt(Registry& images) {
  images.add("map/btn_daily.png", 48, 48, [](Canvas& c) { drawRoundButton(c, Press::Up, iconCalendar); });
  images.add("map/btn_daily_pressed.png", 48, 48, [](Canvas& c) { drawRoundButton(c, Press::Down, iconCalendar); });
}

}  // namespace art
