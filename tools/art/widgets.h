#pragma once
// The pieces every screen's interface art is made of, so buttons and panels of the title
// screen and of the dialogs look like one game: round icon buttons (a gold rim around a
// glossy navy disc), pill buttons in green, red or gold, framed panels (gold rim, navy
// frame, ivory field, a red title ribbon), and the icons drawn on the buttons.
#include "canvas.h"

namespace art {

// How a button is drawn: as it rests, or held down (darker, the gloss gone, its face
// lowered by a point so the press reads even without motion).
enum class Press { Up, Down };

// A round button filling the canvas (a few points of margin for its shadow). The icon is
// drawn by `icon` centred on (cx, cy) with the given size, in the paint it is handed.
using IconDraw = void (*)(Canvas& c, float cx, float cy, float size, const Paint& paint);
void drawRoundButton(Canvas& c, Press press, IconDraw icon, Rgba disc = hex(0x2456a4));

// A pill-shaped button filling the canvas: `top` and `bottom` are its face colours.
void drawPillButton(Canvas& c, Press press, Rgba top, Rgba bottom);
namespace pill {
inline Rgba greenTop() { return hex(0x7fd35a); }
inline Rgba greenBottom() { return hex(0x25892f); }
inline Rgba redTop() { return hex(0xf0715a); }
inline Rgba redBottom() { return hex(0xa82320); }
}  // namespace pill

// A framed panel filling the canvas less `margin` points of shadow on every side. With
// a ribbon (its width in points), a red band for the title crosses the top edge.
// `fieldTop` is how far below the frame's top the ivory field begins.
void drawPanel(Canvas& c, float margin, float ribbonWidth, float fieldTop);

// A dark panel over a game in play (the pause and options panels): a gold rim around a
// navy field lit from above, with a red title band across the top, `bandWidth` of the
// panel's width wide and centred.
void drawNavyPanel(Canvas& c, float bandWidth);

// Icons: shapes in a box `size` points tall centred on (cx, cy).
void iconGear(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconSpeaker(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconMusic(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconInfo(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconChat(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconGrid(Canvas& c, float cx, float cy, float size, const Paint& paint);
void iconCross(Canvas& c, float cx, float cy, float size, const Paint& paint);

// A gold coin seen from above at a slant: its rim, its face and its edge below.
void drawCoin(Canvas& c, float cx, float cy, float r);

}  // namespace art
