#pragma once
// What the renderer draws with, loaded on first use and kept for the renderer's life:
// image textures by file name (from the asset root's images/ folder), their pixels for
// clipping stencils, bitmap fonts (fonts/), TrueType fonts by style and pixel size, and
// textures of rendered text. Names are resolved inside the asset root (host/assets.h);
// a file that cannot be loaded is reported once.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/sdl/bitmap_font.h"

namespace bw::sdl {

struct Image {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
};

struct LoadedBitmapFont {
  BitmapFont font;
  Image atlas;
};

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
};

struct TextRequest {
  std::string_view text;
  std::string_view style;  // "default", "bold", or a font file name
  int pixelSize = 20;
  int wrapWidth = 0;       // pixels; 0 = one line per '\n'
  int align = 0;           // 0 left, 1 centre, 2 right (lines inside the text's box)
};

class Resources {
 public:
  explicit Resources(SDL_Renderer* renderer);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // An image by file name ("cards/card_1_1.png"); null when it cannot be loaded.
  const Image* image(std::string_view name);
  // The image's pixels (RGBA32), for alpha stencils; null when it cannot be loaded.
  SDL_Surface* pixels(std::string_view name);
  const LoadedBitmapFont* bitmapFont(std::string_view name);
  // Rendered white text (tint it with the colour mod); null for empty text or no font.
  const TextImage* text(const TextRequest& request);

  // Marks the end of a frame; text not drawn for a while is let go.
  void endFrame();

 private:
  void reportOnce(const std::string& what);
  TTF_Font* ttf(const std::string& file, int pixelSize);
  std::string fontFileFor(std::string_view style, std::string_view text, int pixelSize);

  SDL_Renderer* renderer_;
  std::map<std::string, Image, std::less<>> images_;
  std::map<std::string, SDL_Surface*, std::less<>> pixels_;
  std::map<std::string, std::unique_ptr<LoadedBitmapFont>, std::less<>> bitmapFonts_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  struct CachedText {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::string, CachedText, std::less<>> texts_;
  std::uint64_t frame_ = 0;
  std::set<std::string> reported_;
  bool ttfStarted_ = false;
};

}  // namespace bw::sdl
