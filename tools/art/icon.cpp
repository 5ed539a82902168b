// The application icon: two fanned cards on the felt with the gold coin of eleven. The
// window's icon is an asset (256 pixels); the desktop's are the hicolor theme's sizes from
// 16 to 512 pixels, a scalable SVG of the same drawing and a one-colour symbolic SVG.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

// The drawing is made on a tile of 128 points.
constexpr int kIconPts = 128;

// Where everything lies, shared by the raster and the vector drawing.
struct IconGeometry {
  // Members are initialised in the order they are declared and the later ones are computed from
  // the earlier, so s has to stay first and cx and cy ahead of the card positions.
  float s = static_cast<float>(kIconPts);
  float inset = 4, tileRadius = s * 0.2f;
  // On the 128-point tile a card is 53.76 by 76.8 points with corners of 6.4.
  float cw = s * 0.42f, ch = s * 0.6f, cx = s * 0.5f, cy = s * 0.5f, cardRadius = s * 0.05f;
  // Angles in radians, positive clockwise on the screen: the rear card leans about 15 degrees to
  // the left, the front one about 9 to the right.
  float back = -0.26f, front = 0.16f;
  Pt backAt{cx - s * 0.1f, cy - s * 0.02f}, frontAt{cx + s * 0.09f, cy};
  float pipHeight = s * 0.3f;
  // The coin's centre is at 92.16 both ways with a radius of 21.76, so it ends at 113.92, well
  // inside the tile, whose edge is at 124.
  float coinR = s * 0.17f, kx = s * 0.72f, ky = s * 0.72f;
};

// Paints from back to front: tile, rear card, front card, heart, coin. Each shadow comes before
// its shape and after what it falls on. The canvas must be kIconPts wide, since the geometry is
// fixed at that size while s is read from the canvas; other pixel sizes come from the scale alone.
// A change here has to be repeated in iconSvg, which shares the geometry but not the colours,
// insets and opacities written out below.
void drawIcon(Canvas& c) {
  const IconGeometry g;
  const float s = c.widthPts();
  const Sdf tile = roundRect(g.inset, g.inset, s - 2 * g.inset, s - 2 * g.inset, g.tileRadius);
  c.shadow(tile, 3, 0, 1.5f, withAlpha(hex(0x000000), 0.4f));
  c.fill(tile, radial({s * 0.45f, s * 0.35f}, s * 0.8f, lighter(palette::felt(), 0.15f), palette::feltDark()));
  c.fill(ring(grow(tile, -0.6f), 0.6f), withAlpha(hex(0xffffff), 0.25f));

  auto card = [&](Pt at, float angle) {
    return rotated(roundRect(at.x - g.cw / 2, at.y - g.ch / 2, g.cw, g.ch, g.cardRadius), at.x, at.y, angle);
  };
  const Sdf backCard = card(g.backAt, g.back);
  c.shadow(backCard, 3, 1, 2, withAlpha(hex(0x000000), 0.45f));
  c.fill(backCard, palette::ivory());
  // The back is built by shrinking one outline: the navy field starts 3.84 points in and leaves an
  // ivory border, and the gold line lies 6.4 points in.
  c.fill(grow(backCard, -s * 0.03f), radial({g.cx, g.cy}, s * 0.4f, palette::navy(), palette::navyDark()));
  c.fill(ring(grow(backCard, -s * 0.05f), 0.5f), withAlpha(palette::gold(), 0.8f));

  const Sdf frontCard = card(g.frontAt, g.front);
  c.shadow(frontCard, 3, 1, 2, withAlpha(hex(0x000000), 0.45f));
  c.fill(frontCard, linear({0, g.cy - g.ch / 2}, palette::ivory(), {0, g.cy + g.ch / 2}, palette::ivoryShade()));
  c.fill(ring(grow(frontCard, -0.3f), 0.3f), withAlpha(hex(0x6f6656), 0.7f));
  // The heart sits 2.56 points above the card's middle. It is turned about its own centre by the
  // card's angle, while its paint stays vertical.
  const float hx = g.frontAt.x, hy = g.cy - s * 0.02f;
  c.fill(rotated(placed(pipShape(Suit::Hearts), hx, hy, g.pipHeight), hx, hy, g.front),
         pipPaint(Suit::Hearts, hy, g.pipHeight));

  // The coin of eleven.
  const float r = g.coinR, kx = g.kx, ky = g.ky;
  c.shadow(circle(kx, ky, r), 2, 0, 1.5f, withAlpha(hex(0x000000), 0.45f));
  // The gold disc shows as a rim of 0.18 of the radius, about 3.9 points, around the paler face
  // drawn over it.
  c.fill(circle(kx, ky, r), goldPaint(ky - r, ky + r));
  c.fill(circle(kx, ky, r * 0.82f), radial({kx - r * 0.2f, ky - r * 0.3f}, r * 1.2f, hex(0xfff1b8), hex(0xe2b650)));
  drawTextCentred(c, Face::SansBold, "11", kx, ky, r * 0.9f, solid(hex(0x5b3b0a)), 0.9f);
}

// ---- The vector drawing -------------------------------------------------------------

std::string num(float v) {
  char text[32];
  // Two decimals are plenty on a 128-unit drawing. There is always a decimal point for the zero
  // stripping to stop at, so 100 goes from "100.00" to "100." and then "100", and 12.5 becomes
  // "12.5". SVG wants a point, which is what the default C locale prints.
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0"; it is written as
  // plain zero.
  return out == "-0" ? "0" : out;
}

std::string colour(Rgba c) {
  char text[8];
  // Components are expected from 0 to 1 and are rounded to 0 to 255, so 0.5 becomes 80 in hex. The
  // buffer holds exactly the hash, six digits and the terminator. Alpha is dropped: callers that
  // need it write an opacity attribute.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return text;
}

std::string stop(float at, Rgba c) {
  return "<stop offset=\"" + num(at) + "\" stop-color=\"" + colour(c) + "\"/>";
}

Pt turned(Pt p, Pt about, float angle) {
  // The usual rotation, in radians. As y grows downwards, a positive angle turns clockwise: a
  // point one unit to the right of `about`, turned by a quarter, ends up one unit below it.
  const float cs = std::cos(angle), sn = std::sin(angle), dx = p.x - about.x, dy = p.y - about.y;
  return {about.x + dx * cs - dy * sn, about.y + dx * sn + dy * cs};
}

// A rectangle centred on `at` with round corners, shrunk by `inset`, turned by `angle`
// about its centre: the path of `rotated(grow(roundRect(...), -inset))`.
std::string cardPath(Pt at, float w, float h, float radius, float inset, float angle) {
  // A negative inset enlarges the rectangle, which symbolicSvg uses for its gap. The corner radius
  // shrinks or grows by the same amount, so the outline stays at an even distance from the
  // original, and it stops at 0 when the inset exceeds it.
  const float x0 = at.x - w / 2 + inset, y0 = at.y - h / 2 + inset, x1 = at.x + w / 2 - inset,
              y1 = at.y + h / 2 - inset, r = std::max(radius - inset, 0.0f);
  // Clockwise from the left end of the top side, two points for each corner. An odd index is
  // therefore reached along a straight side and an even one around a corner.
  const Pt corners[8] = {{x0 + r, y0}, {x1 - r, y0}, {x1, y0 + r}, {x1, y1 - r},
                         {x1 - r, y1}, {x0 + r, y1}, {x0, y1 - r}, {x0, y0 + r}};
  std::string d;
  for (int i = 0; i < 8; ++i) {
    const Pt p = turned(corners[i], at, angle);
    if (i == 0) {
      d += "M" + num(p.x) + " " + num(p.y);
    } else if (i % 2 == 1) {
      d += "L" + num(p.x) + " " + num(p.y);
    } else {
      // The flags "0 0 1" ask for the short arc drawn clockwise, matching the order of the
      // corners. Turning the card does not affect the arc, as it is circular. With a radius of 0
      // the two points of a corner coincide and a line takes the arc's place.
      d += (r > 0 ? "A" + num(r) + " " + num(r) + " 0 0 1 " : std::string("L")) + num(p.x) + " " + num(p.y);
    }
  }
  // The top left corner is still open after the eighth point, so its arc leads back to the first
  // one before the path is closed.
  const Pt first = turned(corners[0], at, angle);
  d += (r > 0 ? "A" + num(r) + " " + num(r) + " 0 0 1 " : std::string("L")) + num(first.x) + " " + num(first.y) + "Z";
  return d;
}

// The hearts pip `height` tall centred on `at`, turned by `angle`: its two lobes and its
// body as three elements (one path would cancel where their windings overlap).
std::string heartElements(Pt at, float height, float angle, const std::string& fill) {
  const HeartParts h = heartPipParts();
  // The parts are given in units of the pip's height around its centre: they are scaled and moved
  // first, then turned about `at`. The lobes are circles, so turning their centres is enough.
  auto place = [&](Pt unit) { return turned({at.x + unit.x * height, at.y + unit.y * height}, at, angle); };
  std::string out;
  for (Pt lobe : {h.left, h.right}) {
    const Pt c = place(lobe);
    // The fill is inserted as it stands, either a colour or a reference to a gradient. A gradient
    // has to use userSpaceOnUse coordinates, otherwise each of the three elements would get its
    // own run of it and the joins would show.
    out += "<circle cx=\"" + num(c.x) + "\" cy=\"" + num(c.y) + "\" r=\"" + num(h.lobeR * height) + "\" fill=\"" + fill + "\"/>";
  }
  std::string d;
  for (std::size_t i = 0; i < h.body.size(); ++i) {
    const Pt p = place(h.body[i]);
    d += (i == 0 ? "M" : "L") + num(p.x) + " " + num(p.y);
  }
  return out + "<path d=\"" + d + "Z\" fill=\"" + fill + "\"/>";
}

// The outline of a text in a face as a path whose ink box is `box`, squeezed sideways as
// the raster drawing's text is: the glyphs' own curves, so the SVG needs no font.
std::string textPath(Face face, const std::string& ascii, Box box) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
  const bw::fonts::FontFace& file = fontFace(face);
  FT_Face ft = nullptr;
  if (FT_New_Face(library, file.file.c_str(), file.index, &ft) != 0) {
    // The library is released before throwing, as nothing else would free it.
    FT_Done_FreeType(library);
    throw std::runtime_error("cannot open font " + file.file);
  }
  // One drawing command in SVG's own letters with its points in SVG's order, control points first,
  // still in font units.
  struct Segment {
    char op;
    std::vector<FT_Vector> points;
  };
  std::vector<Segment> segments;
  long penX = 0;
  // Starts inside out, so the first glyph's box replaces all four limits.
  FT_BBox ink{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
  for (char ch : ascii) {
    // Without scaling the outline comes in whole font units, untouched by hinting, and fits any
    // size. A character that fails to load is left out and does not move the pen.
    if (FT_Load_Char(ft, static_cast<unsigned char>(ch), FT_LOAD_NO_SCALE) != 0) continue;
    FT_Outline outline = ft->glyph->outline;
    // Copying the outline struct copies its pointers, not its points, so this shifts the glyph's
    // own data. That is why it is shifted back once the points have been recorded.
    FT_Outline_Translate(&outline, penX, 0);
    FT_BBox b;
    FT_Outline_Get_BBox(&outline, &b);
    ink = {std::min(ink.xMin, b.xMin), std::min(ink.yMin, b.yMin), std::max(ink.xMax, b.xMax), std::max(ink.yMax, b.yMax)};
    FT_Outline_Funcs funcs{};
    // FreeType takes plain function pointers, so the lambdas capture nothing and get the segment
    // list through `user`. Returning 0 tells it to go on. The value-initialised struct leaves its
    // shift and delta at 0, which keeps the coordinates unscaled.
    funcs.move_to = [](const FT_Vector* to, void* user) {
      static_cast<std::vector<Segment>*>(user)->push_back({'M', {*to}});
      return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
      static_cast<std::vector<Segment>*>(user)->push_back({'L', {*to}});
      return 0;
    };
    // Quadratic curves, as TrueType outlines have, map directly to SVG's Q, and cubic ones to C
    // below, so no curve has to be approximated.
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
      static_cast<std::vector<Segment>*>(user)->push_back({'Q', {*control, *to}});
      return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
      static_cast<std::vector<Segment>*>(user)->push_back({'C', {*c1, *c2, *to}});
      return 0;
    };
    FT_Outline_Decompose(&outline, &funcs, &segments);
    FT_Outline_Translate(&outline, -penX, 0);
    // The advance is in font units too, because of the unscaled load. Pairs of letters are not
    // kerned.
    penX += ft->glyph->advance.x;
  }
  // The segments hold copies of the points, so the face can be closed before they are used; it
  // goes before the library that owns it.
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
  // With nothing recorded the ink box may still hold its starting limits, so this has to come
  // before the sizes are taken from it.
  if (segments.empty()) return "";
  // Height and width are scaled separately, so the ink fills the box exactly; this is where the
  // sideways squeeze comes from.
  const float sy = box.h / static_cast<float>(ink.yMax - ink.yMin);
  const float sx = box.w / static_cast<float>(ink.xMax - ink.xMin);
  std::string d;
  for (const Segment& seg : segments) {
    // FreeType does not report the end of a contour, so the previous one is closed when the next
    // begins, and the last one on return.
    if (seg.op == 'M' && !d.empty()) d += "Z";
    d += seg.op;
    for (std::size_t i = 0; i < seg.points.size(); ++i) {
      const FT_Vector& p = seg.points[i];
      // Font coordinates grow upwards and SVG's downwards: the ink's top, yMax, lands on box.y and
      // its bottom on box.y + box.h.
      d += (i ? " " : "") + num(box.x + (p.x - ink.xMin) * sx) + " " + num(box.y + (ink.yMax - p.y) * sy);
    }
  }
  return d + "Z";
}

// A blur of the raster drawing's three box passes of `blurPts`, as a Gaussian's deviation.
float deviation(float blurPts) {
  // A box of radius r pixels has the variance r(r + 1) / 3, so three passes add up to r(r + 1);
  // the root is the deviation in pixels and half of it the one in points. A blur of 3 gives r = 2
  // and 1.22 points, a blur of 2 gives r = 1 and 0.71.
  const float radius = std::max(1.0f, std::round(blurPts * 2.0f / 3.0f));  // at two pixels a point
  return std::sqrt(radius * (radius + 1)) / 2.0f;
}

// Writes the elements in the order in which drawIcon paints them, as SVG also stacks later
// elements on top. Gradients and filters go into the defs first and are referred to by id, so an
// id changed there must be changed where it is used.
std::string iconSvg() {
  const IconGeometry g;
  const float s = g.s, r = g.coinR;
  std::ostringstream o;
  auto shadowFilter = [&](const std::string& id, float blur) {
    o << "<filter id=\"" << id << "\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\"><feGaussianBlur stdDeviation=\""
      << num(deviation(blur)) << "\"/></filter>";
  };
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(s) << "\" height=\"" << num(s) << "\" viewBox=\"0 0 "
    << num(s) << " " << num(s) << "\">\n<defs>";
  shadowFilter("blur3", 3);
  shadowFilter("blur2", 2);
  shadowFilter("blur15", 1.5f);
  // userSpaceOnUse puts the gradients in the coordinates of the whole drawing, as in the raster
  // paints, and not relative to the shape they fill.
  o << "<radialGradient id=\"felt\" gradientUnits=\"userSpaceOnUse\" cx=\"" << num(s * 0.45f) << "\" cy=\"" << num(s * 0.35f)
    << "\" r=\"" << num(s * 0.8f) << "\">" << stop(0, lighter(palette::felt(), 0.15f)) << stop(1, palette::feltDark())
    << "</radialGradient>";
  o << "<radialGradient id=\"back\" gradientUnits=\"userSpaceOnUse\" cx=\"" << num(g.cx) << "\" cy=\"" << num(g.cy)
    << "\" r=\"" << num(s * 0.4f) << "\">" << stop(0, palette::navy()) << stop(1, palette::navyDark()) << "</radialGradient>";
  o << "<linearGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << num(g.cy - g.ch / 2)
    << "\" x2=\"0\" y2=\"" << num(g.cy + g.ch / 2) << "\">" << stop(0, palette::ivory()) << stop(1, palette::ivoryShade())
    << "</linearGradient>";
  const float hy = g.cy - s * 0.02f;
  const Rgba red = palette::red();
  o << "<linearGradient id=\"pip\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << num(hy - g.pipHeight / 2)
    << "\" x2=\"0\" y2=\"" << num(hy + g.pipHeight / 2) << "\">" << stop(0, lighter(red, 0.18f))
    << stop(1, darker(red, 0.18f)) << "</linearGradient>";
  o << "<linearGradient id=\"gold\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << num(g.ky - r) << "\" x2=\"0\" y2=\""
    << num(g.ky + r) << "\">" << stop(0, palette::goldLight()) << stop(0.35f, palette::gold())
    << stop(1, palette::goldDark()) << "</linearGradient>";
  o << "<radialGradient id=\"coin\" gradientUnits=\"userSpaceOnUse\" cx=\"" << num(g.kx - r * 0.2f) << "\" cy=\""
    << num(g.ky - r * 0.3f) << "\" r=\"" << num(r * 1.2f) << "\">" << stop(0, hex(0xfff1b8)) << stop(1, hex(0xe2b650))
    << "</radialGradient></defs>\n";

  const float side = s - 2 * g.inset;
  // Moving in by `in` takes twice that off the side and once off the corner radius: for 0.6 the
  // square starts at 4.6, is 118.8 wide and has corners of 25.
  auto tileRect = [&](float in) {
    return "x=\"" + num(g.inset + in) + "\" y=\"" + num(g.inset + in) + "\" width=\"" + num(side - 2 * in) +
           "\" height=\"" + num(side - 2 * in) + "\" rx=\"" + num(g.tileRadius - in) + "\"";
  };
  o << "<rect " << tileRect(0) << " transform=\"translate(0 1.5)\" fill=\"#000\" fill-opacity=\"0.4\" filter=\"url(#blur3)\"/>\n";
  o << "<rect " << tileRect(0) << " fill=\"url(#felt)\"/>\n";
  // A stroke lies half on either side of its path, so the raster's ring of 0.6 becomes a width of
  // 1.2; the cards' lines below are doubled in the same way.
  o << "<rect " << tileRect(0.6f) << " fill=\"none\" stroke=\"#fff\" stroke-opacity=\"0.25\" stroke-width=\"1.2\"/>\n";

  auto card = [&](Pt at, float angle, float inset) { return cardPath(at, g.cw, g.ch, g.cardRadius, inset, angle); };
  // The shadow is the card's own path, moved by the offset that drawIcon passes to shadow and
  // blurred by the matching filter.
  o << "<path d=\"" << card(g.backAt, g.back, 0)
    << "\" transform=\"translate(1 2)\" fill=\"#000\" fill-opacity=\"0.45\" filter=\"url(#blur3)\"/>\n";
  o << "<path d=\"" << card(g.backAt, g.back, 0) << "\" fill=\"" << colour(palette::ivory()) << "\"/>\n";
  o << "<path d=\"" << card(g.backAt, g.back, s * 0.03f) << "\" fill=\"url(#back)\"/>\n";
  o << "<path d=\"" << card(g.backAt, g.back, s * 0.05f) << "\" fill=\"none\" stroke=\"" << colour(palette::gold())
    << "\" stroke-opacity=\"0.8\" stroke-width=\"1\"/>\n";
  o << "<path d=\"" << card(g.frontAt, g.front, 0)
    << "\" transform=\"translate(1 2)\" fill=\"#000\" fill-opacity=\"0.45\" filter=\"url(#blur3)\"/>\n";
  o << "<path d=\"" << card(g.frontAt, g.front, 0) << "\" fill=\"url(#face)\"/>\n";
  o << "<path d=\"" << card(g.frontAt, g.front, 0.3f) << "\" fill=\"none\" stroke=\"#6f6656\" stroke-opacity=\"0.7\" "
    << "stroke-width=\"0.6\"/>\n";
  o << heartElements({g.frontAt.x, hy}, g.pipHeight, g.front, "url(#pip)") << "\n";

  o << "<circle cx=\"" << num(g.kx) << "\" cy=\"" << num(g.ky + 1.5f) << "\" r=\"" << num(r)
    << "\" fill=\"#000\" fill-opacity=\"0.45\" filter=\"url(#blur2)\"/>\n";
  o << "<circle cx=\"" << num(g.kx) << "\" cy=\"" << num(g.ky) << "\" r=\"" << num(r) << "\" fill=\"url(#gold)\"/>\n";
  o << "<circle cx=\"" << num(g.kx) << "\" cy=\"" << num(g.ky) << "\" r=\"" << num(r * 0.82f) << "\" fill=\"url(#coin)\"/>\n";
  // The size comes from the same height and squeeze that drawIcon gives its text, so the outlined
  // digits fill the same box, centred on the coin.
  const Box size = measureText(Face::SansBold, "11", r * 0.9f, 0.9f);
  o << "<path d=\"" << textPath(Face::SansBold, "11", {g.kx - size.w / 2, g.ky - size.h / 2, size.w, size.h})
    << "\" fill=\"#5b3b0a\"/>\n</svg>\n";
  return o.str();
}

// One colour, 16 units square, for panels and menus that tint their icons: the two cards
// and the coin, each kept apart from what it overlaps by a gap.
std::string symbolicSvg() {
  const IconGeometry g;
  // Scales the 128-point geometry down to 16 units, a factor of 1/8.
  const float k = 16.0f / g.s;
  auto card = [&](Pt at, float angle, float inset) {
    // cardPath takes the inset off the radius, so adding it here first cancels that out: the
    // corners stay at 0.8 units whether the card is enlarged by 1 or shrunk by 0.6.
    return cardPath({at.x * k, at.y * k}, g.cw * k, g.ch * k, g.cardRadius * k + inset, inset, angle);
  };
  const float hy = (g.cy - g.s * 0.02f) * k, kx = g.kx * k, ky = g.ky * k, r = g.coinR * k;
  std::ostringstream o;
  // In a mask white keeps and black hides. The first removes the rear card wherever the front one,
  // enlarged by 1 unit, lies, which leaves the gap between them. The second cuts the coin's place,
  // also 1 unit larger, and the heart out of the front card, so the heart shows as a hole. The
  // rear card is just an outline: inset by 0.6 with a stroke of 1.2, its outer side falls on the
  // card's true edge.
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n<defs>"
    << "<mask id=\"underFront\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"#fff\"/><path d=\"" << card(g.frontAt, g.front, -1)
    << "\" fill=\"#000\"/></mask>"
    << "<mask id=\"underCoin\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"><rect width=\"16\" height=\"16\" fill=\"#fff\"/><circle cx=\"" << num(kx) << "\" cy=\""
    << num(ky) << "\" r=\"" << num(r + 1) << "\" fill=\"#000\"/>" << heartElements({g.frontAt.x * k, hy}, g.pipHeight * k, g.front, "#000")
    << "</mask></defs>\n"
    << "<g fill=\"#2e3436\">\n"
    << "<path d=\"" << card(g.backAt, g.back, 0.6f) << "\" fill=\"none\" stroke=\"#2e3436\" stroke-width=\"1.2\" "
    << "mask=\"url(#underFront)\"/>\n"
    << "<path d=\"" << card(g.frontAt, g.front, 0) << "\" mask=\"url(#underCoin)\"/>\n"
    << "<circle cx=\"" << num(kx) << "\" cy=\"" << num(ky) << "\" r=\"" << num(r) << "\"/>\n</g>\n</svg>\n";
  return o.str();
}

}  // namespace

void addIconArt(Registry& images) {
  images.addAsset("icon/brindlewick.png", kIconPts, kIconPts, drawIcon);  // 256x256 pixels
}

std::vector<DesktopIcon> desktopIcons(const std::string& id) {
  std::vector<DesktopIcon> icons;
  // Each size uses the same 128-point drawing at another scale, from 0.125 pixels per point for 16
  // pixels to 4 for 512. Fine lines get very thin at the small end: 1.2 points are 0.15 pixels at
  // 16.
  for (int px : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string size = std::to_string(px) + "x" + std::to_string(px);
    icons.push_back({"hicolor/" + size + "/apps/" + id + ".png", kIconPts, static_cast<float>(px) / kIconPts, drawIcon, nullptr});
  }
  // The vector entries carry a function that returns the SVG text in place of a drawing function,
  // so their size and scale are 0. An entry has one of the two functions set and the other null.
  icons.push_back({"hicolor/scalable/apps/" + id + ".svg", 0, 0, nullptr, iconSvg});
  // The "-symbolic" ending is the icon theme convention by which desktops recognise icons they may
  // recolour.
  icons.push_back({"hicolor/symbolic/apps/" + id + "-symbolic.svg", 0, 0, nullptr, symbolicSvg});
  return icons;
}

}  // namespace art
