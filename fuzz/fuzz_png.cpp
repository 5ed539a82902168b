// PNG files read by the game's own reader (platform/sdl/png_reader.h): any bytes read
// without a crash as the game reads them, and, checking the deflate stream's sum as
// SDL_image does, for a file of a kind it takes exactly the pixels that SDL_image and
// SDL's conversion to ARGB8888 give (or null where they give none).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/png_reader.h"

namespace {

// The side beyond which SDL_image is not asked: it would clear a surface of that size
// before finding that the data is missing, and the reader's bound is tested on its own.
constexpr std::uint32_t kComparedSide = 1024;

// What the game asks of a file before SDL_image decodes it (ImageDecoder::decodeFile):
// the PNG signature, then the header chunk, and every chunk whole. SDL_image is only
// asked for such files, as in the game: it leaks a little on some that are not, and loops
// for good on a chunk that runs past the end.
bool looksLikePng(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return size >= 24 && std::memcmp(data, kSignature, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
         bw::sdl::chunksWhole(data, size);
}

std::uint32_t bigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b) return a == b;
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = IMG_Init(IMG_INIT_PNG) != 0;
  (void)ready;
  SDL_FreeSurface(bw::sdl::readPng(data, size, kComparedSide).pixels);
  const bw::sdl::PngRead read = bw::sdl::readPng(data, size, kComparedSide, bw::sdl::DeflateSum::Checked);
  if (read.leftToOthers) {
    SDL_FreeSurface(read.pixels);
    return 0;
  }
  if (looksLikePng(data, size) && bigEndian(data + 16) <= kComparedSide && bigEndian(data + 20) <= kComparedSide) {
    SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = IMG_LoadTyped_RW(in, 1, "PNG");
    SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!samePixels(read.pixels, converted)) std::abort();
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
  }
  SDL_FreeSurface(read.pixels);
  return 0;
}
