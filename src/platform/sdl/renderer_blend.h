#pragma once
// An image blended at a given opacity straight into the software renderer's target: the
// pixels SDL's own copy would give (its formula to the last rounding), in a third of the
// time. SDL has fast loops for an image blended as it is, but an image blended at an
// opacity goes through its generic per-pixel code (9 ns a pixel against 3): the map's
// chest glow pulses by opacity twelve times a second.
#include <SDL.h>

#include <cstdint>

namespace bw::sdl {

// True when the fast blend can draw `from` into `to` (ARGB8888 into ARGB8888 or
// XRGB8888, both unlocked memory).
bool canBlendDirectly(const SDL_Surface* from, const SDL_Surface* to);
// Blends from's pixels (`from` at `at` in to's pixels) inside `clip`, each pixel's alpha
// times `alpha`/255, as SDL_BlitSurface does with that alpha mod and SDL_BLENDMODE_BLEND.
// For an alpha below 255 only: at 255 SDL's fast loop (rounded otherwise) is the one to use.
void blendDirectly(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& at, const SDL_Rect& clip,
                   std::uint8_t alpha);

}  // namespace bw::sdl
