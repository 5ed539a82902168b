#pragma once
// Renders a scene graph by software into an image: no window and no display needed.
// Screenshots and the renderer's own tests go through here.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/surface_ptr.h"

namespace bw {
class Node;
}

namespace bw::sdl {

// The tree drawn into a new RGBA surface of the given size (letter-boxed like a window),
// as a window shows it at rest: every image from a texture of the size it is drawn at.
// Null, with the reason in `error`, when SDL cannot make the surface or the renderer.
// Images and fonts come from the asset root (services/assets.h).
SurfacePtr renderToSurface(const Node& root, int width = 800, int height = 480, std::string* error = nullptr);

// Writes a surface as a PNG; false with the reason in `error` when it cannot.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error = nullptr);

// Renders and writes a PNG; false with the reason in `error` when it cannot.
bool saveScreenshot(const Node& root, const std::filesystem::path& file, int width = 800, int height = 480,
                    std::string* error = nullptr);

}  // namespace bw::sdl
