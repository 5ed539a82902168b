#pragma once
// Text for the art: glyphs rendered by SDL_ttf from the system fonts (found through
// fontconfig, as the game finds them), as coverage masks cropped to their ink, so a caller
// places letters by what is actually drawn.
#include <string>

#include "canvas.h"
#include "platform/sdl/font_lookup.h"

struct SDL_Surface;

namespace art {

// Cjk is the Chinese face; JapaneseBold the face Japanese text is set in (font_lookup.h).
enum class Face { Sans, SansBold, Serif, SerifBold, Cjk, JapaneseBold };

// The installed font of a face; throws when fontconfig knows no font at all, and says on
// stderr when it answered with another family.
const bw::fonts::FontFace& fontFace(Face face);

// The alpha of a rendered surface as a coverage mask, uncropped; takes ownership of the
// surface. A null surface (a failed render) throws, naming `what`.
Mask maskFromSurface(SDL_Surface* rendered, const char* what);

// The ink of a UTF-8 text at a pixel size, cropped tight; an outline > 0 grows the
// strokes by that many pixels (for outlined lettering).
Mask textInk(Face face, const std::string& utf8, int pixelSize, int outline = 0);

// Draws text so that its ink is `inkHeight` points tall with its ink box's top-left at
// (x, y); `squeeze` < 1 narrows it. Returns the ink box drawn.
Box drawText(Canvas& c, Face face, const std::string& utf8, float x, float y, float inkHeight,
             const Paint& paint, float squeeze = 1.0f, bool flip = false);

// The ink box a text would take, with its top-left at (0, 0).
Box measureText(Face face, const std::string& utf8, float inkHeight, float squeeze = 1.0f);

// The same, centred on (cx, cy).
Box drawTextCentred(Canvas& c, Face face, const std::string& utf8, float cx, float cy, float inkHeight,
                    const Paint& paint, float squeeze = 1.0f);

// Lettering with an outline of `outlinePts` points in `edge`, centred on (cx, cy), fitted
// into maxWidth x maxHeight points (outline included). Returns the box drawn.
Box drawOutlinedText(Canvas& c, Face face, const std::string& utf8, float cx, float cy, float maxWidth,
                     float maxHeight, const Paint& fill, const Paint& edge, float outlinePts);

// Closes the fonts (before TTF_Quit).
void closeFonts();

}  // namespace art
