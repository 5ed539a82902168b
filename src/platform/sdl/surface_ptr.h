#pragma once
// An SDL surface owned by a unique_ptr: freed with SDL_FreeSurface when it goes.
#include <SDL.h>

#include <memory>

namespace bw::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace bw::sdl
