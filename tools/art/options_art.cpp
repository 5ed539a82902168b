// The options panel's art: its panel (the pause panel's navy and gold, wider), the on and
// off switches of its rows, and the round button that opens it from the settings panel
// (three sliders).
#include "registry.h"
#include "shapes.h"
#include "widgets.h"

namespace art {

namespace {

void drawOptionsPanel(Canvas& c) {
  drawNavyPanel(c, 0.4f);
  const float w = c.widthPts();
  // Thin rules between the rows.
  for (int row = 1; row < 5; ++row) {
    const float y = 62 + row * 54.0f;
    c.fill(roundRect(30, y - 0.5f, w - 60, 1, 0.5f), withAlpha(palette::goldLight(), 0.18f));
  }
}

// A switch: a pill track, green with the knob at the right when on, slate with the knob
// at the left when off (the two differ in place as well as in colour).
void drawSwitch(Canvas& c, bool on) {
  const float w = c.widthPts(), h = c.heightPts();
  const Sdf track = roundRect(3, 3, w - 6, h - 7, (h - 7) / 2);
  c.shadow(track, 2, 0, 1.5f, withAlpha(hex(0x000000), 0.5f));
  c.fill(track, goldPaint(3, h - 4));
  const Sdf face = grow(track, -2.5f);
  const Rgba colour = on ? hex(0x2f9a4f) : hex(0x5a6478);
  c.fill(face, linear({0, 3}, darker(colour, 0.25f), {0, h - 4}, lighter(colour, 0.15f)));
  const float r = (h - 7) / 2 - 3.5f;
  const float cy = 3 + (h - 7) / 2;
  const float cx = on ? w - 3 - (h - 7) / 2 : 3 + (h - 7) / 2;
  const Sdf knob = circle(cx, cy, r);
  c.shadow(knob, 1.5f, 0, 1, withAlpha(hex(0x000000), 0.5f));
  c.fill(knob, linear({0, cy - r}, hex(0xffffff), {0, cy + r}, hex(0xd6dbe4)));
  // A mark on the free side of the track: a tick when on, a ring when off.
  const float mx = on ? 3 + (h - 7) / 2 + 2 : w - 3 - (h - 7) / 2 - 2;
  if (on) {
    const Sdf tick = unite(segment({mx - 5, cy}, {mx - 1.5f, cy + 4}, 1.6f), segment({mx - 1.5f, cy + 4}, {mx + 5, cy - 4.5f}, 1.6f));
    c.fill(tick, hex(0xf4fff0));
  } else {
    c.fill(ring(circle(mx, cy, 4.5f), 1.3f), hex(0xd9dee8));
  }
}

// Three sliders, each a bar with its knob at another place.
void iconSliders(Canvas& c, float cx, float cy, float s, const Paint& paint) {
  Sdf icon = [](float, float) { return 1e9f; };
  const float at[] = {0.18f, -0.16f, 0.06f};
  for (int i = 0; i < 3; ++i) {
    const float y = cy + (i - 1) * s * 0.27f;
    icon = unite(icon, segment({cx - s * 0.36f, y}, {cx + s * 0.36f, y}, s * 0.035f));
    icon = unite(icon, circle(cx + at[i] * s * 1.4f, y, s * 0.09f));
  }
  c.fill(icon, paint, {cx - s, cy - s, 2 * s, 2 * s});
}

}  // namespace

void addOptionsArt(Registry& images) {
  images.add("dialog/options_panel.png", 540, 380, drawOptionsPanel);
  images.add("dialog/switch_on.png", 76, 40, [](Canvas& c) { drawSwitch(c, true); });
  images.add("dialog/switch_off.png", 76, 40, [](Canvas& c) { drawSwitch(c, false); });
  images.add("btn_options.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Up, iconSliders); });
  images.add("btn_options_pressed.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Down, iconSliders); });
}

}  // namespace art
