#pragma once
// Shapes shared by several images: the four suit pips and the game's colours.
#include "canvas.h"

namespace art {

// Suits in the game's order: 1 spades, 2 hearts, 3 clubs, 4 diamonds.
enum class Suit { Spades = 1, Hearts = 2, Clubs = 3, Diamonds = 4 };

bool isRed(Suit s);

// The inks of the suits: the usual two (spades and clubs black, hearts and diamonds red),
// or four for players who tell red from black poorly or play at a glance (clubs green,
// diamonds blue).
enum class Inks { Two, Four };
Rgba suitInk(Suit s, Inks inks);

// A suit pip in a unit box (centre 0,0, height 1, y down); place it with `placed`.
Sdf pipShape(Suit s);

// The hearts pip as its parts, in the same unit box: two round lobes and the body that
// joins them to the point (for drawings that are not distance functions, as the SVG icon).
struct HeartParts {
  Pt left, right;
  float lobeR = 0;
  std::vector<Pt> body;
};
HeartParts heartPipParts();

// The fill of a pip drawn `height` points tall centred at (cx, cy).
Paint pipPaint(Suit s, float cy, float height, Inks inks = Inks::Two);

// Draws a pip with its fill and a faint lower rim that gives it some depth.
void drawPip(Canvas& c, Suit s, float cx, float cy, float height, bool flip = false, Inks inks = Inks::Two);

namespace palette {
inline Rgba red() { return hex(0xc8102e); }
inline Rgba black() { return hex(0x1b1f27); }
inline Rgba goldLight() { return hex(0xf6dc8a); }
inline Rgba gold() { return hex(0xdcae48); }
inline Rgba goldDark() { return hex(0x9c7424); }
inline Rgba navy() { return hex(0x1d3f7a); }
inline Rgba navyDark() { return hex(0x11264d); }
inline Rgba ivory() { return hex(0xfffdf7); }
inline Rgba ivoryShade() { return hex(0xf1ebdd); }
inline Rgba felt() { return hex(0x1f7a62); }
inline Rgba feltDark() { return hex(0x0b3a31); }
}  // namespace palette

// A gold paint running from light at `top` to dark at `bottom` (points).
Paint goldPaint(float top, float bottom);

}  // namespace art
