#pragma once
// Image files decoded on other threads, a batch at a time: the first screen's images while
// the window and its renderer open, and the images that a frame needs for the first time
// all at once, so a screen full of new cards costs one decode's time, not one per card.
// Names are file names under the asset root's images/ folder ("cards/card_1_1.png"), or
// asset paths under fonts/ ("fonts/bigfont.png", a bitmap font's atlas).
#include <SDL.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::sdl {

class ImageDecoder {
 public:
  ImageDecoder();
  ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Starts decoding the images not already started, on a few threads of their own, the
  // largest files first. With a `scale` other than 1 each is also scaled by it there (the
  // first screen's images, to the size the window will draw them at).
  void start(const std::vector<std::string>& names, double scale = 1);
  // The pixels (ARGB8888) of a started image, waiting for that image if it is still being
  // decoded; the caller owns them, and the copy scaled by start()'s scale when `scaled` is
  // given (null when there is none). Null when it was not started or cannot be read.
  SDL_Surface* take(std::string_view name, SDL_Surface** scaled = nullptr);
  bool started(std::string_view name) const { return pending_.count(name) != 0; }
  // A started image whose decoding is over: take() would not wait.
  bool ready(std::string_view name) const;

  // The file of an image decoded to pixels in `format` on this thread; null when it
  // cannot be.
  static SDL_Surface* decode(std::string_view name, Uint32 format = SDL_PIXELFORMAT_ARGB8888);

 private:
  struct Decoded {
    SDL_Surface* file = nullptr;
    SDL_Surface* scaled = nullptr;
  };
  std::map<std::string, std::shared_future<Decoded>, std::less<>> pending_;
  std::vector<std::future<void>> workers_;
};

}  // namespace bw::sdl
