#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"

namespace bw::sdl {

SurfacePtr renderToSurface(const Node& root, int width, int height, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return SurfacePtr();
  };
  if (width <= 0 || height <= 0) return fail("screenshot size must be positive");
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return fail("cannot make the screenshot surface");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) return fail("cannot make the software renderer");
  {
    Resources resources(renderer);
    SceneRenderer scene(renderer, resources);
    scene.renderFrame(root, Viewport::fit(width, height));
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool saveScreenshot(const Node& root, const std::filesystem::path& file, int width, int height, std::string* error) {
  SurfacePtr surface = renderToSurface(root, width, height, error);
  if (!surface) return false;
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    if (error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace bw::sdl
