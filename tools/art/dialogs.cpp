// The shared dialogs' art: the settings panel with its sound, music and help buttons and
// the mark that says a sound is off, the help dialog, the message toast, the coin shop
// with its items, and the two-button dialog.
#include <cmath>
#include <string>

#include "registry.h"
#include "shapes.h"
#include "widgets.h"

namespace art {

namespace {

// The settings panel: a tall capsule that slides up behind the settings button. It is its
// own clipping shape too, so it is opaque wherever it shows.
void drawSettingPanel(Canvas& c) {
  const float w = static_cast<float>(c.widthPts()), h = static_cast<float>(c.heightPts());
  const Sdf body = roundRect(4, 4, w - 8, h - 8, (w - 8) / 2);
  c.fill(grow(body, 2.5f), withAlpha(hex(0x000000), 0.35f));
  c.fill(body, goldPaint(4, h));
  const Sdf face = grow(body, -3.5f);
  c.fill(face, linear({0, 0}, hex(0x2a5bab), {0, h}, palette::navyDark()));
  c.fill(ring(grow(face, -2.5f), 0.45f), withAlpha(palette::goldLight(), 0.55f));
  c.fill(ring(face, 0.4f), withAlpha(hex(0x0b1a33), 0.9f));
}

// The mark over a sound button whose sound is off: a red ring crossed out, edged in white
// so it reads on the navy disc.
void drawBan(Canvas& c) {
  const float s = static_cast<float>(c.widthPts()), cx = s / 2, cy = s / 2, r = s / 2 - 3;
  const float t = r * 0.14f;
  const float d = (r - t) * 0.7071f;
  const Sdf mark = unite(ring(circle(cx, cy, r - t), t), segment({cx - d, cy - d}, {cx + d, cy + d}, t));
  c.shadow(mark, 1.5f, 0, 1, withAlpha(hex(0x000000), 0.45f));
  c.fill(grow(mark, 1.3f), hex(0xfff8ec));
  c.fill(mark, linear({0, cy - r}, hex(0xf2544a), {0, cy + r}, hex(0xb3161c)));
}

void drawToast(Canvas& c) {
  const float w = static_cast<float>(c.widthPts()), h = static_cast<float>(c.heightPts());
  const Sdf body = roundRect(5, 4, w - 10, h - 10, (h - 10) / 2);
  c.shadow(body, 4, 0, 2, withAlpha(hex(0x000000), 0.55f));
  c.fill(body, linear({0, 4}, withAlpha(hex(0x1d3a66), 0.96f), {0, h - 6}, withAlpha(hex(0x0c1a33), 0.96f)));
  c.fill(ring(grow(body, -0.6f), 0.7f), goldPaint(4, h - 6));
  c.fill(ring(grow(body, -3.0f), 0.35f), withAlpha(palette::goldLight(), 0.35f));
}

// A shop item: an ivory tile with a warm glow where its coins lie.
void drawShopItem(Canvas& c) {
  const float w = static_cast<float>(c.widthPts()), h = static_cast<float>(c.heightPts());
  const Sdf tile = roundRect(4, 4, w - 8, h - 8, 12);
  c.shadow(tile, 3, 0, 1.5f, withAlpha(hex(0x000000), 0.45f));
  c.fill(tile, goldPaint(4, h - 4));
  const Sdf face = grow(tile, -2.5f);
  c.fill(face, linear({0, 0}, hex(0xfffaf0), {0, h}, hex(0xefe2c4)));
  c.fill(intersect(face, circle(w / 2, h * 0.36f, w * 0.55f)),
         radial({w / 2, h * 0.36f}, w * 0.55f, withAlpha(hex(0xffe58a), 0.75f), withAlpha(hex(0xffe58a), 0.0f)));
  c.fill(ring(grow(face, -3.0f), 0.35f), withAlpha(palette::gold(), 0.6f));
}

// Piles of coins that grow from tier to tier: stacks given as (x, base y, coins).
struct Stack {
  float x, y;
  int coins;
};
void drawCoins(Canvas& c, std::initializer_list<Stack> stacks) {
  for (const Stack& s : stacks) {
    for (int k = 0; k < s.coins; ++k) drawCoin(c, s.x, s.y - k * 4.2f, 15);
  }
}

}  // namespace

void addDialogArt(Registry& images) {
  images.add("settingbg.png", 76, 352, drawSettingPanel);
  images.add("btn_sound.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Up, iconSpeaker); });
  images.add("btn_sound_pressed.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Down, iconSpeaker); });
  images.add("btn_music.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Up, iconMusic); });
  images.add("btn_music_pressed.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Down, iconMusic); });
  images.add("btn_info.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Up, iconInfo); });
  images.add("btn_info_pressed.png", 56, 56, [](Canvas& c) { drawRoundButton(c, Press::Down, iconInfo); });
  images.add("ban.png", 44, 44, drawBan);
  images.add("btn_close.png", 48, 48, [](Canvas& c) { drawRoundButton(c, Press::Up, iconCross, hex(0xc8323a)); });
  images.add("btn_close_pressed.png", 48, 48,
             [](Canvas& c) { drawRoundButton(c, Press::Down, iconCross, hex(0xc8323a)); });
  images.add("panel_help.png", 620, 420, [](Canvas& c) { drawPanel(c, 10, 300, 40); });
  images.add("toast_bg.png", 460, 66, drawToast);
  images.add("panel_shop.png", 600, 400, [](Canvas& c) { drawPanel(c, 10, 280, 40); });
  images.add("shop_item.png", 128, 184, drawShopItem);
  images.add("shop_coins_1.png", 100, 80, [](Canvas& c) { drawCoins(c, {{50, 56, 3}}); });
  images.add("shop_coins_2.png", 100, 80, [](Canvas& c) { drawCoins(c, {{40, 54, 5}, {62, 62, 2}}); });
  images.add("shop_coins_3.png", 100, 80, [](Canvas& c) { drawCoins(c, {{50, 50, 7}, {30, 62, 4}, {70, 63, 3}}); });
  images.add("shop_coins_4.png", 100, 80, [](Canvas& c) {
    drawCoins(c, {{38, 46, 7}, {63, 48, 8}, {24, 64, 4}, {50, 66, 5}, {78, 65, 3}});
  });
  images.add("btn_buy.png", 112, 44, [](Canvas& c) { drawPillButton(c, Press::Up, pill::greenTop(), pill::greenBottom()); });
  images.add("btn_buy_pressed.png", 112, 44,
             [](Canvas& c) { drawPillButton(c, Press::Down, pill::greenTop(), pill::greenBottom()); });
  images.add("panel_dialog.png", 440, 260, [](Canvas& c) { drawPanel(c, 10, 0, 16); });
  images.add("btn_ok.png", 150, 54, [](Canvas& c) { drawPillButton(c, Press::Up, pill::greenTop(), pill::greenBottom()); });
  images.add("btn_ok_pressed.png", 150, 54,
             [](Canvas& c) { drawPillButton(c, Press::Down, pill::greenTop(), pill::greenBottom()); });
  images.add("btn_cancel.png", 150, 54, [](Canvas& c) { drawPillButton(c, Press::Up, pill::redTop(), pill::redBottom()); });
  images.add("btn_cancel_pressed.png", 150, 54,
             [](Canvas& c) { drawPillButton(c, Press::Down, pill::redTop(), pill::redBottom()); });
}

}  // namespace art
