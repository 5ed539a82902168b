// The title screen's art: the background (the felt under a burst of light where the logo
// lands, fans of cards on both sides, gold sparkles) and its buttons: the start button,
// the settings, feedback and more-games buttons.
#include <algorithm>
#include <cmath>

#include "registry.h"
#include "shapes.h"
#include "widgets.h"

namespace art {

namespace {

constexpr int kW = 800, kH = 480;
// Where the logo comes to rest (image coordinates: y down).
constexpr float kLogoX = 400, kLogoY = 160;

// A card of the fans: ivory, a corner rank and one big pip; turned about its centre.
void drawFanCard(Canvas& c, float cx, float cy, float angle, Suit suit) {
  const float w = 82, h = 120;
  const Sdf body = rotated(roundRect(cx - w / 2, cy - h / 2, w, h, 8), cx, cy, angle);
  const Box limit{cx - 90, cy - 90, 180, 180};
  c.fill(grow(body, 3), withAlpha(hex(0x000000), 0.18f), limit);
  c.fill(grow(body, 1.5f), withAlpha(hex(0x000000), 0.22f), limit);
  c.fill(body, linear({0, cy - h / 2}, palette::ivory(), {0, cy + h / 2}, palette::ivoryShade()), limit);
  c.fill(ring(grow(body, -0.4f), 0.4f), withAlpha(hex(0x6f6656), 0.8f), limit);
  c.fill(ring(grow(body, -5), 0.5f), withAlpha(palette::gold(), 0.6f), limit);
  const float ca = std::cos(angle), sa = std::sin(angle);
  auto at = [&](float dx, float dy) { return Pt{cx + dx * ca - dy * sa, cy + dx * sa + dy * ca}; };
  const Pt centre = at(0, 4), corner = at(-w / 2 + 16, -h / 2 + 18);
  c.fill(rotated(placed(pipShape(suit), centre.x, centre.y, 48), centre.x, centre.y, angle), pipPaint(suit, centre.y, 48),
         limit);
  c.fill(rotated(placed(pipShape(suit), corner.x, corner.y, 16), corner.x, corner.y, angle), pipPaint(suit, corner.y, 16),
         limit);
}

// A four-pointed gold sparkle.
void drawSparkle(Canvas& c, float cx, float cy, float r, float alpha) {
  const Sdf star = polygon({{cx, cy - r}, {cx + r * 0.2f, cy - r * 0.2f}, {cx + r, cy}, {cx + r * 0.2f, cy + r * 0.2f},
                            {cx, cy + r}, {cx - r * 0.2f, cy + r * 0.2f}, {cx - r, cy}, {cx - r * 0.2f, cy - r * 0.2f}});
  const Box limit{cx - r * 3, cy - r * 3, r * 6, r * 6};
  c.fill(circle(cx, cy, r * 1.6f), radial({cx, cy}, r * 1.6f, withAlpha(hex(0xfff3c0), 0.35f * alpha), withAlpha(hex(0xfff3c0), 0)),
         limit);
  c.fill(star, withAlpha(hex(0xfff6d2), alpha), limit);
}

void drawIntroBackground(Canvas& c) {
  const Sdf all = roundRect(-10, -10, kW + 20, kH + 20, 0);
  c.fill(all, radial({kLogoX, kLogoY + 30}, 560, hex(0x2f9a78), hex(0x0a3329)));
  // A burst of light behind the logo: soft rays fading out from its centre.
  c.fill(all, [](float x, float y) {
    const float dx = x - kLogoX, dy = y - kLogoY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    const float rays = 0.5f + 0.5f * std::cos(a * 16);
    const float fall = std::clamp(1.0f - d / 520.0f, 0.0f, 1.0f);
    return withAlpha(hex(0xfff2c4), (0.035f + 0.07f * rays) * fall * fall);
  });
  c.fill(circle(kLogoX, kLogoY, 260), radial({kLogoX, kLogoY}, 260, withAlpha(hex(0xfff0b0), 0.28f), withAlpha(hex(0xfff0b0), 0)));
  // The felt's weave, as on the game table.
  c.fill(all, [](float x, float y) {
    auto nearest = [](float v) { return std::abs(v - 22.0f * std::round(v / 22.0f)); };
    const float d = std::min(nearest(x - y), nearest(x + y)) / std::sqrt(2.0f);
    return withAlpha(hex(0xffffff), d < 0.5f ? 0.025f : 0.0f);
  });
  // Fans of cards on both sides, held at a pivot below them and leaning in to the logo.
  const Suit left[4] = {Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts};
  const Suit right[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
  for (int i = 0; i < 4; ++i) {
    const float a = -0.62f + 0.3f * i;
    const float reach = 78;
    drawFanCard(c, 118 + reach * std::sin(a), 392 - reach * std::cos(a), a, left[i]);
    drawFanCard(c, 682 - reach * std::sin(a), 392 - reach * std::cos(a), -a, right[i]);
  }
  // Gold sparkles around the logo.
  const struct {
    float x, y, r, a;
  } sparkles[] = {{140, 70, 7, 0.8f},  {210, 38, 4, 0.6f},  {612, 52, 6, 0.75f}, {690, 104, 4, 0.6f},
                  {118, 160, 3, 0.5f}, {700, 196, 5, 0.7f}, {250, 250, 3, 0.45f}, {560, 262, 4, 0.5f},
                  {330, 22, 3, 0.5f},  {480, 30, 3.5f, 0.55f}};
  for (const auto& s : sparkles) drawSparkle(c, s.x, s.y, s.r, s.a);
  // A darker band at the foot of the screen, where the buttons sit.
  c.fill(all, [](float, float y) {
    const float t = std::clamp((y - 380) / 100.0f, 0.0f, 1.0f);
    return withAlpha(hex(0x03140f), 0.55f * t * t);
  });
  // Vignette towards the corners.
  c.fill(all, [](float x, float y) {
    const float dx = (x - kW / 2.0f) / (kW / 2.0f), dy = (y - kH / 2.0f) / (kH / 2.0f);
    const float d = std::min(1.0f, (dx * dx + dy * dy) / 2.0f);
    return withAlpha(hex(0x000000), 0.4f * d * d);
  });
}

}  // namespace

void addIntroArt(Registry& images) {
  images.add("intro_bg.png", kW, kH, drawIntroBackground);
  images.add("btn_start.png", 240, 84, [](Canvas& c) { drawPillButton(c, Press::Up, pill::greenTop(), pill::greenBottom()); });
  images.add("btn_start_pressed.png", 240, 84,
             [](Canvas& c) { drawPillButton(c, Press::Down, pill::greenTop(), pill::greenBottom()); });
  images.add("btn_settings.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Up, iconGear); });
  images.add("btn_settings_pressed.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Down, iconGear); });
  images.add("btn_feedback.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Up, iconChat); });
  images.add("btn_feedback_pressed.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Down, iconChat); });
  images.add("btn_moregames.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Up, iconGrid); });
  images.add("btn_moregames_pressed.png", 60, 60, [](Canvas& c) { drawRoundButton(c, Press::Down, iconGrid); });
}

}  // namespace art
