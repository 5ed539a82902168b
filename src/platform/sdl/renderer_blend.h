#pragma once
// An image blended at a given opacity or in a colour straight into the software renderer's
// target: the pixels SDL's own copy would give (its formula to the last rounding), four
// pixels at a step where the processor has SSE2 (about 1 ns a pixel; SDL's generic loop
// takes 9), skipping clear ones. SDL has fast loops for an image blended as it is (this
// matches them too, faster), but an image
// blended at an opacity or in a colour goes through its generic per-pixel code (9-11 ns a
// pixel against 3): the map's chest glow pulses by opacity twelve times a second, and every
// label is white text drawn in its colour.
#include <SDL.h>

#include <cstdint>

namespace bw::sdl {

// True when the fast blend can draw `from` into `to` (ARGB8888 into ARGB8888 or
// XRGB8888, both unlocked memory).
bool canBlendDirectly(const SDL_Surface* from, const SDL_Surface* to);
// Blends from's pixels (`from` at `at` in to's pixels) inside `clip`, each pixel's colour
// times `colour`/255 and its alpha times `alpha`/255, as SDL_BlitSurface does with that
// colour and alpha mod and SDL_BLENDMODE_BLEND. At full opacity in white SDL takes a fast
// loop of its own that rounds otherwise; that loop's pixels are given then, with opaque
// and clear pixels four at a step.
void blendDirectly(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& at, const SDL_Rect& clip,
                   std::uint8_t alpha, SDL_Color colour = {255, 255, 255, 255});
// Where the processor has AVX2 the blend takes eight pixels at a step (the same pixels);
// `on` false keeps it to four, so tests check both. Returns whether it was on.
bool useWideBlend(bool on);
inline bool needsModulation(std::uint8_t alpha, SDL_Color colour) {
  return alpha < 255 || colour.r < 255 || colour.g < 255 || colour.b < 255;
}

}  // namespace bw::sdl
