// The two bitmap fonts, "scorefont.fnt" (score pops) and "bigfont.fnt" (the clearance
// bonus): printable ASCII drawn as outlined, gradient-filled glyphs into one atlas image
// each, with a text descriptor in the common "info / common / page / char" line format.
// Every number in a descriptor is in pixels of its atlas; like every image of the game the
// atlas has kPixelsPerPoint pixels per point.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "registry.h"
#include "shapes.h"
#include "text.h"

namespace art {

namespace {

struct FontStyle {
  std::string name;     // "scorefont"
  Face face;            // the TrueType face
  int pixelSize;        // glyph size in atlas pixels
  int outline;          // outline width in pixels
  Rgba top, bottom;     // fill gradient
  Rgba edge;            // outline colour
};

struct Glyph {
  int id = 0;
  int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas
  int xoffset = 0, yoffset = 0, xadvance = 0;
  Mask fill, edge;     // fill is placed at (outline, outline) inside edge
  int cropTop = 0;     // rows cut from the top of the edge mask
};

struct FontAtlas {
  FontStyle style;
  int lineHeight = 0, base = 0;
  int widthPx = 0, heightPx = 0;
  std::vector<Glyph> glyphs;
};

constexpr int kShadowDrop = 3;  // pixels
constexpr int kPadding = 2;

FontAtlas layout(const FontStyle& style) {
  using FontPtr = std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>;
  const bw::fonts::FontFace& file = fontFace(style.face);
  FontPtr fill(TTF_OpenFontIndex(file.file.c_str(), style.pixelSize, file.index), TTF_CloseFont);
  FontPtr edge(TTF_OpenFontIndex(file.file.c_str(), style.pixelSize, file.index), TTF_CloseFont);
  if (!fill || !edge) throw std::runtime_error("cannot open font " + file.file);
  TTF_SetFontOutline(edge.get(), style.outline);

  FontAtlas atlas;
  atlas.style = style;
  atlas.lineHeight = TTF_FontLineSkip(fill.get());
  atlas.base = TTF_FontAscent(fill.get());
  atlas.widthPx = 1024;
  int penX = kPadding, penY = kPadding, rowH = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (int ch = 32; ch < 127; ++ch) {
    const char text[2] = {static_cast<char>(ch), 0};
    Glyph g;
    g.id = ch;
    int advance = 0;
    TTF_SizeUTF8(fill.get(), text, &advance, nullptr);
    g.xadvance = advance;
    if (ch != ' ') {
      g.fill = maskFromSurface(TTF_RenderUTF8_Blended(fill.get(), text, white), "glyph");
      g.edge = maskFromSurface(TTF_RenderUTF8_Blended(edge.get(), text, white), "glyph");
      // Cut the empty rows above and below the ink.
      int top = 0, bottom = g.edge.h - 1;
      auto rowEmpty = [&](int y) {
        for (int x = 0; x < g.edge.w; ++x)
          if (g.edge.v[y * g.edge.w + x] > 0) return false;
        return true;
      };
      while (top < bottom && rowEmpty(top)) ++top;
      while (bottom > top && rowEmpty(bottom)) --bottom;
      g.cropTop = top;
      g.w = g.edge.w;
      g.h = bottom - top + 1 + kShadowDrop;
      g.xoffset = -style.outline;
      g.yoffset = top - style.outline;
      if (penX + g.w + kPadding > atlas.widthPx) {
        penX = kPadding;
        penY += rowH + kPadding;
        rowH = 0;
      }
      g.x = penX;
      g.y = penY;
      penX += g.w + kPadding;
      rowH = std::max(rowH, g.h);
    }
    atlas.glyphs.push_back(std::move(g));
  }
  atlas.heightPx = penY + rowH + kPadding;
  atlas.heightPx += atlas.heightPx % 2;  // whole points
  return atlas;
}

void drawAtlas(Canvas& c, const FontAtlas& atlas) {
  const float k = 1.0f / c.scale();  // points per atlas pixel
  for (const Glyph& g : atlas.glyphs) {
    if (g.w == 0) continue;
    const float x = g.x * k, y = (g.y - g.cropTop) * k;
    const Box edgeBox{x, y, g.edge.w * k, g.edge.h * k};
    c.drawMask(g.edge, {edgeBox.x, edgeBox.y + kShadowDrop * k, edgeBox.w, edgeBox.h},
               solid(withAlpha(hex(0x000000), 0.45f)));
    c.drawMask(g.edge, edgeBox, solid(atlas.style.edge));
    const float o = atlas.style.outline * k;
    const float top = y + o + (atlas.base * 0.15f) * k, bottom = y + o + atlas.base * k;
    c.drawMask(g.fill, {x + o, y + o, g.fill.w * k, g.fill.h * k},
               linear({0, top}, atlas.style.top, {0, bottom}, atlas.style.bottom));
  }
}

std::string descriptor(const FontAtlas& atlas) {
  std::ostringstream out;
  out << "info face=\"" << atlas.style.name << "\" size=" << atlas.style.pixelSize << "\n";
  out << "common lineHeight=" << atlas.lineHeight << " base=" << atlas.base << " scaleW=" << atlas.widthPx
      << " scaleH=" << atlas.heightPx << " pages=1\n";
  out << "page id=0 file=\"" << atlas.style.name << ".png\"\n";
  out << "chars count=" << atlas.glyphs.size() << "\n";
  for (const Glyph& g : atlas.glyphs) {
    out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
        << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0\n";
  }
  return out.str();
}

void addFont(Registry& images, const FontStyle& style) {
  auto atlas = std::make_shared<FontAtlas>(layout(style));
  images.addAsset("fonts/" + style.name + ".png", atlas->widthPx / 2, atlas->heightPx / 2,
             [atlas](Canvas& c) { drawAtlas(c, *atlas); });
  images.addFile("fonts/" + style.name + ".fnt", [atlas] { return descriptor(*atlas); });
}

}  // namespace

void addFontArt(Registry& images) {
  // Score pops: warm white to gold over a dark brown edge, about 22 points tall.
  addFont(images, {"scorefont", Face::SansBold, 44, 4, hex(0xffffff),
                   hex(0xffc93c), hex(0x5a2d00)});
  // The clearance bonus: large gold lettering.
  addFont(images, {"bigfont", Face::SansBold, 96, 7, hex(0xfff6c8),
                   hex(0xf0a020), hex(0x4a1e00)});
}

}  // namespace art
