#pragma once
// Text broken into lines that fit a width, and drawn line by line. SDL_ttf's own wrapped
// renderer lays out the whole rest of the text again for every line, so its time grows
// with the square of the text (a help text of 20,000 words took 13.7 s); here each word is
// measured once and a word too wide for a line is measured a bounded piece at a time, so
// the time grows with the text. The lines break where SDL_ttf's would: at spaces and tabs,
// at every "\n", and inside a word only when the word alone is wider than the line; and,
// unlike SDL_ttf, also between two characters of Chinese or Japanese (written without
// spaces), though never before a closing mark or small kana nor after an opening mark.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

namespace bw::sdl {

// The lines of `text` for `font` at `wrapWidth` pixels (0: break at "\n" only), without
// the spaces at which they broke.
std::vector<std::string> wrapLines(TTF_Font* font, std::string_view text, int wrapWidth);

// The text drawn in `colour` on a transparent surface, line under line `TTF_FontLineSkip`
// apart, each aligned (0 left, 1 centre, 2 right) within the surface, which is
// `wrapWidth` wide when the text takes more than one line or is not aligned left, and as
// wide as its widest line otherwise, as SDL_ttf's wrapped renderer makes it. Null
// when there is nothing to draw or SDL cannot make the surface.
SDL_Surface* renderWrapped(TTF_Font* font, std::string_view text, SDL_Color colour, int wrapWidth, int align);

}  // namespace bw::sdl
