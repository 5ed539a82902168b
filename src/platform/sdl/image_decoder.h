#pragma once
// Image files decoded on other threads, a batch at a time: the first screen's images while
// the window and its renderer open, and the images that a frame needs for the first time
// all at once, so a screen full of new cards costs one decode's time, not one per card.
// Names are file names under the asset root's images/ folder ("cards/card_1_1.png"), or
// asset paths under fonts/ ("fonts/bigfont.png", a bitmap font's atlas).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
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
  // first screen's images, to the size the window will draw them at). With a `keep`
  // folder, each file's pixels and its scaled copy are read from there when they were kept
  // from that very file (its name, size and time of change) and the same scale, and kept
  // there otherwise: the first screen of the next start reads its pixels instead of
  // decoding them. A kept copy that does not match or cannot be read is decoded anew.
  void start(const std::vector<std::string>& names, double scale = 1, const std::filesystem::path& keep = {});
  // The pixels (ARGB8888) of a started image, waiting for that image if it is still being
  // decoded; the caller owns them, and the copy scaled by start()'s scale when `scaled` is
  // given (null when there is none). Null when it was not started or cannot be read.
  SDL_Surface* take(std::string_view name, SDL_Surface** scaled = nullptr);
  bool started(std::string_view name) const { return pending_.count(name) != 0; }
  // A started image whose decoding is over: take() would not wait.
  bool ready(std::string_view name) const;
  // Joins the workers that have ended (cheap: called once a frame), so none is left
  // unjoined for long; the X library may end the process from inside SDL when the
  // display goes away, before the decoder is destroyed.
  void letGoOfFinishedWorkers();

  // The file of an image decoded to pixels in `format` on this thread; null when it
  // cannot be (missing, or refused: see refusal()).
  static SDL_Surface* decode(std::string_view name, Uint32 format = SDL_PIXELFORMAT_ARGB8888);
  static SDL_Surface* decodeFile(const std::filesystem::path& file, Uint32 format = SDL_PIXELFORMAT_ARGB8888);

  // Images are read only as PNG files of at most kMaxSide pixels on a side, as their
  // header says before anything is decoded: a small file may claim a size whose pixels
  // would take gigabytes. Why an image's file is refused (a line naming it), or "" when
  // it is fine or missing.
  static constexpr std::uint32_t kMaxSide = 8192;
  static std::string refusal(std::string_view name);
  static std::string refusalOfFile(const std::filesystem::path& file);
  // The folder where the first screen's decoded images are kept between starts:
  // $XDG_CACHE_HOME/brindlewick/first-screen (~/.cache without it); empty when neither is
  // an absolute folder.
  static std::filesystem::path keptFolder();

 private:
  struct Decoded {
    SDL_Surface* file = nullptr;
    SDL_Surface* scaled = nullptr;
  };
  std::map<std::string, std::shared_future<Decoded>, std::less<>> pending_;
  std::vector<std::future<void>> workers_;
  std::vector<SDL_PixelFormat*> formats_;  // held from before the first worker on
};

}  // namespace bw::sdl
