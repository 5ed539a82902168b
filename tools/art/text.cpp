/*
 * Turns UTF-8 text into coverage masks with SDL_ttf and paints them on a canvas. A face is first
 * resolved to a font file, then opened once per size and outline; both results stay cached in
 * static maps, so callers share handles. Text is rendered large, checked for missing glyphs,
 * reduced to its alpha, cropped to its ink and shrunk to the wanted height in points. SDL_ttf must
 * be initialised before the first call that opens a font, and closeFonts comes after the last
 * drawing.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace art {

namespace {

bw::fonts::FontWish wishFor(Face face) {
  switch (face) {
    case Face::Sans: return bw::fonts::latinWish(false);
    case Face::SansBold: return bw::fonts::latinWish(true);
    case Face::Serif: return {"DejaVu Serif", false, "en"};
    case Face::SerifBold: return {"DejaVu Serif", true, "en"};
    case Face::Cjk: return bw::fonts::chineseWish();
    case Face::JapaneseBold: return bw::fonts::cjkWish("ja", true);
  }
  return {};
}

}  // namespace

// The search and its note on stderr happen once per face. The returned reference stays valid as
// more faces are added, because std::map doesn't move its elements. A failed search throws and
// leaves nothing cached.
const bw::fonts::FontFace& fontFace(Face face) {
  static std::map<Face, bw::fonts::FontFace> found;
  if (auto it = found.find(face); it != found.end()) return it->second;
  const bw::fonts::FontWish wish = wishFor(face);
  const auto match = bw::fonts::find(wish);
  if (!match) throw std::runtime_error(bw::fonts::substituteNote(wish, match));
  // Drawn with another family, the pictures differ from the shipped ones: said, not fatal.
  if (const std::string note = bw::fonts::substituteNote(wish, match); !note.empty()) std::fprintf(stderr, "bw_art: %s\n", note.c_str());
  return found.emplace(face, *match).first->second;
}

namespace {

std::map<std::tuple<Face, int, int>, TTF_Font*>& fonts() {
  static std::map<std::tuple<Face, int, int>, TTF_Font*> open;
  return open;
}

// The outline belongs to the key because TTF_SetFontOutline changes the handle itself: outlined
// and plain text of one size need two handles. The cache owns the pointer, so callers must not
// close it or keep it past closeFonts.
TTF_Font* font(Face face, int size, int outline) {
  auto key = std::make_tuple(face, size, outline);
  auto it = fonts().find(key);
  if (it != fonts().end()) return it->second;
  const bw::fonts::FontFace& file = fontFace(face);
  TTF_Font* f = TTF_OpenFontIndex(file.file.c_str(), size, file.index);
  if (!f) throw std::runtime_error("cannot open font " + file.file + ": " + TTF_GetError());
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  fonts()[key] = f;
  return f;
}

// Text masks are rendered this many times larger than needed and shrunk when drawn.
constexpr int kOversample = 4;

}  // namespace

// Takes ownership of `rendered` and frees it even when the conversion fails. A null surface is
// accepted and becomes an exception carrying SDL_ttf's error, so render calls can be passed in
// directly.
Mask maskFromSurface(SDL_Surface* rendered, const char* what) {
  if (!rendered) throw std::runtime_error(std::string("cannot render ") + what + ": " + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) throw std::runtime_error(std::string("cannot convert ") + what + ": " + SDL_GetError());
  Mask m;
  m.w = rgba->w;
  m.h = rgba->h;
  m.v.resize(static_cast<std::size_t>(m.w) * m.h);
  // RGBA32 puts alpha in the fourth byte on either byte order, hence the + 3. Rows are stepped by
  // pitch, which can exceed 4 * w. An alpha of 51 becomes 0.2.
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      m.v[y * m.w + x] = static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] / 255.0f;
  SDL_FreeSurface(rgba);
  return m;
}

namespace {

// The next character of a UTF-8 text (a malformed byte stands for itself).
char32_t nextCharacter(const std::string& s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the number of following bytes, and the mask strips its length bits. For C3
  // A9, extra is 1, C3 & 1F leaves 3, and (3 << 6) | 29 gives U+00E9.
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}

// A character the face lacks would be drawn as an empty box in a shipped picture: refused.
void requireGlyphs(TTF_Font* f, Face face, const std::string& utf8) {
  // No step in the loop header: nextCharacter moves i on by at least one byte.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCharacter(utf8, i);
    if (c != U' ' && !TTF_GlyphIsProvided32(f, c)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      throw std::runtime_error("the font " + fontFace(face).file + " has no glyph for " + code + " in \"" + utf8 + "\"");
    }
  }
}

// The whole rendered surface of a text as a mask (not cropped).
Mask rawText(Face face, const std::string& utf8, int pixelSize, int outline) {
  // The colour doesn't matter, since just the alpha survives in the mask.
  const SDL_Color white{255, 255, 255, 255};
  TTF_Font* f = font(face, pixelSize, outline);
  requireGlyphs(f, face, utf8);
  return maskFromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), white), "text");
}

Mask crop(const Mask& m, int x0, int y0, int w, int h) {
  Mask out;
  out.w = w;
  out.h = h;
  out.v.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.v[y * w + x] = m.at(x0 + x, y0 + y);
  return out;
}

}  // namespace

// Crops to the pixels with any coverage, so sizes and positions refer to visible ink, not to the
// font's line height. Text without ink, such as a lone space, gives an empty mask, which callers
// detect by h == 0.
Mask textInk(Face face, const std::string& utf8, int pixelSize, int outline) {
  const Mask whole = rawText(face, utf8, pixelSize, outline);
  int x0 = whole.w, y0 = whole.h, x1 = -1, y1 = -1;
  for (int y = 0; y < whole.h; ++y)
    for (int x = 0; x < whole.w; ++x)
      if (whole.at(x, y) > 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < x0) return {};
  return crop(whole, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

namespace {
// Renders at a size whose ink is about kOversample times the target height in pixels.
Mask inkFor(Face face, const std::string& utf8, float inkHeightPx) {
  const int probe = 200;
  const Mask m = textInk(face, utf8, probe);
  if (m.h == 0) return m;
  // Ink height grows about linearly with font size. If the probe's ink is 150 high and 30 pixels
  // are wanted, the size is 200 * 30 * 4 / 150 = 160.
  const int size = std::max(8, static_cast<int>(probe * inkHeightPx * kOversample / m.h));
  return textInk(face, utf8, size);
}
}  // namespace

// Only the size in the result has meaning. Squeeze narrows the width alone: ink of 300 x 150 at
// height 20 and squeeze 0.9 measures 36 x 20.
Box measureText(Face face, const std::string& utf8, float inkHeight, float squeeze) {
  const Mask m = textInk(face, utf8, 200);
  if (m.h == 0) return {};
  return {0, 0, inkHeight * m.w / m.h * squeeze, inkHeight};
}

// x and y are the top left corner of the ink, not a baseline, and inkHeight spans any descenders
// too.
Box drawText(Canvas& c, Face face, const std::string& utf8, float x, float y, float inkHeight,
             const Paint& paint, float squeeze, bool flip) {
  const Mask m = inkFor(face, utf8, inkHeight * c.scale());
  if (m.h == 0) return {x, y, 0, 0};
  const Box b{x, y, inkHeight * m.w / m.h * squeeze, inkHeight};
  c.drawMask(m, b, paint, flip);
  return b;
}

Box drawTextCentred(Canvas& c, Face face, const std::string& utf8, float cx, float cy, float inkHeight,
                    const Paint& paint, float squeeze) {
  const Box size = measureText(face, utf8, inkHeight, squeeze);
  return drawText(c, face, utf8, cx - size.w / 2, cy - size.h / 2, inkHeight, paint, squeeze);
}

Box drawOutlinedText(Canvas& c, Face face, const std::string& utf8, float cx, float cy, float maxWidth,
                     float maxHeight, const Paint& fill, const Paint& edge, float outlinePts) {
  // Measure at a probe size, then render so the result is oversampled at the fitted size.
  const Mask probe = textInk(face, utf8, 200);
  if (probe.h == 0) return {cx, cy, 0, 0};
  const float aspect = static_cast<float>(probe.w) / probe.h;
  // The outline takes room on both sides, so each limit must exceed twice outlinePts. With aspect
  // 4, limits of 200 x 50 and an outline of 3, height decides: min(44, 48.5) = 44.
  float inkH = std::min(maxHeight - 2 * outlinePts, (maxWidth - 2 * outlinePts) / aspect);
  const int size = std::max(8, static_cast<int>(200 * inkH * c.scale() * kOversample / probe.h));
  // Computed from the truncated size, so the box matches what is really rendered. At inkH 44,
  // scale 2 and a probe 150 high, size is 469, this is about 7.99, and a 3-point outline becomes
  // 23 pixels.
  const float pxPerPt = size * probe.h / (200.0f * inkH);  // mask pixels per point
  const int outline = std::max(1, static_cast<int>(outlinePts * pxPerPt));
  const Mask edgeRaw = rawText(face, utf8, size, outline);
  const Mask fillRaw = rawText(face, utf8, size, 0);
  // The outlined surface is the plain one grown by the outline on every side.
  Mask fillInEdge;
  // Padding the fill to the edge's dimensions lets one crop and one box serve both masks, which
  // keeps them aligned.
  fillInEdge.w = edgeRaw.w;
  fillInEdge.h = edgeRaw.h;
  fillInEdge.v.assign(static_cast<std::size_t>(edgeRaw.w) * edgeRaw.h, 0.0f);
  for (int y = 0; y < fillRaw.h; ++y)
    for (int x = 0; x < fillRaw.w; ++x) {
      const int tx = x + outline, ty = y + outline;
      if (tx < fillInEdge.w && ty < fillInEdge.h) fillInEdge.v[ty * fillInEdge.w + tx] = fillRaw.v[y * fillRaw.w + x];
    }
  int x0 = edgeRaw.w, y0 = edgeRaw.h, x1 = -1, y1 = -1;
  for (int y = 0; y < edgeRaw.h; ++y)
    for (int x = 0; x < edgeRaw.w; ++x)
      if (edgeRaw.v[y * edgeRaw.w + x] > 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < x0) return {cx, cy, 0, 0};
  const Mask e = crop(edgeRaw, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  const Mask f = crop(fillInEdge, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  const Box b{cx - e.w / pxPerPt / 2, cy - e.h / pxPerPt / 2, e.w / pxPerPt, e.h / pxPerPt};
  // Order matters: the shadow, shifted down, lies under the edge, and the fill goes last so the
  // edge can't cover it.
  c.drawMask(e, {b.x, b.y + outlinePts * 0.8f, b.w, b.h}, solid(withAlpha(hex(0x000000), 0.35f)));
  c.drawMask(e, b, edge);
  c.drawMask(f, b, fill);
  return b;
}

// Must run before TTF_Quit, as fonts can't be closed after it. Clearing the map drops the dead
// pointers, so a later request opens the font anew.
void closeFonts() {
  for (auto& [key, f] : fonts()) TTF_CloseFont(f);
  fonts().clear();
}

}  // namespace art
