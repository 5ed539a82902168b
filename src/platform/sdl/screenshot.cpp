#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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
    // Drawn as a window shows the scene at rest: a first frame draws an image at its size
    // from a texture of another size where it has none yet, so the frame is drawn again
    // until every image is drawn from a texture of its own size (at most twice more).
    for (int frame = 0; frame < 3; ++frame) {
      scene.invalidate();
      scene.renderFrame(root, Viewport::fit(width, height));
      if (scene.settled()) break;
    }
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

namespace {

// SDL_image writes through an SDL_RWops whose write errors it does not all see (a full disk
// gave a 0-byte file and success): the PNG is made in memory and written out here, where
// every write, the flush and the close are checked.
std::size_t appendToString(SDL_RWops* context, const void* data, std::size_t size, std::size_t count) {
  static_cast<std::string*>(context->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}

bool encodePng(SDL_Surface* surface, std::string& png) {
  SDL_RWops* out = SDL_AllocRW();
  if (!out) return false;
  out->write = appendToString;
  out->close = [](SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
  };
  out->hidden.unknown.data1 = &png;
  return IMG_SavePNG_RW(surface, out, 1) == 0;
}

}  // namespace

bool saveScreenshot(const Node& root, const std::filesystem::path& file, int width, int height, std::string* error) {
  SurfacePtr surface = renderToSurface(root, width, height, error);
  return surface && writePng(surface.get(), file, error);
}

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error) {
  std::string png;
  if (!encodePng(surface, png)) {
    if (error) *error = "cannot make the PNG for " + file.string() + ": " + IMG_GetError();
    return false;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  bool written = out && std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
  const int why = errno;
  if (out && std::fclose(out) != 0) written = false;
  if (!written) {
    if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno ? errno : why);
    return false;
  }
  return true;
}

}  // namespace bw::sdl
