#include "platform/sdl/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace bw::sdl {

namespace {

// libpng reports an error by a long jump back to the setjmp in readRows; its warnings
// (an unknown chunk, a check it could not make) change nothing of the pixels.
[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore(png_structp, png_const_charp) {}

struct Memory {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t at;
};

void readMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* from = static_cast<Memory*>(png_get_io_ptr(png));
  if (length > from->size - from->at) png_error(png, "cut short");
  std::memcpy(out, from->bytes + from->at, length);
  from->at += length;
}

// The rows of the file decoded into a surface of its own. Only plain values live in this
// frame and in the libpng calls under it: an error comes back here by longjmp, past any
// destructor. What was made before the error is freed through `pixels`, volatile so that
// its value after the jump is the one last stored.
void readRows(png_structp png, png_infop info, std::uint32_t maxSide, DeflateSum sum, PngRead& result) {
  SDL_Surface* volatile pixels = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    SDL_FreeSurface(pixels);
    result.pixels = nullptr;
    return;
  }
  // The sides are checked again as the header is read (the caller checked the file's).
  png_set_user_limits(png, maxSide, maxSide);
  if (sum == DeflateSum::Unchecked) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) ||
      interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    result.leftToOthers = true;
    return;
  }
  // ARGB8888 is one 32-bit value a pixel: B, G, R, A in memory on a little-endian machine,
  // A, R, G, B on a big-endian one. A file without alpha is opaque.
  if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    png_set_bgr(png);
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    else png_set_swap_alpha(png);
  }
  png_read_update_info(png, info);
  const auto pitch = static_cast<std::size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != pitch) {
    result.leftToOthers = true;
    return;
  }
  // The rows are written once, by the decoder: the buffer is not cleared first, as a new
  // surface's would be. SDL frees it with the surface (SDL_image hands over its buffers
  // the same way).
  void* rows = SDL_malloc(pitch * h);
  if (!rows) return;
  pixels = SDL_CreateRGBSurfaceWithFormatFrom(rows, static_cast<int>(w), static_cast<int>(h), 32,
                                              static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
  if (!pixels) {
    SDL_free(rows);
    return;
  }
  pixels->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
  auto* row = static_cast<png_bytep>(rows);
  for (png_uint_32 y = 0; y < h; ++y, row += pitch) png_read_row(png, row, nullptr);
  // What follows the image data (text, time) is not read, as SDL_image does not read it:
  // a file whose pixels are whole is loaded whatever comes after them.
  result.pixels = pixels;
}

// One read with libpng set up: from the file when `file` is given, else from `memory`.
PngRead read(std::FILE* file, Memory* memory, std::uint32_t maxSide, DeflateSum sum) {
  PngRead result;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignore);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) {
    if (file) {
      png_init_io(png, file);
    } else {
      png_set_read_fn(png, memory, readMemory);
    }
    readRows(png, info, maxSide, sum, result);
  }
  png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
  return result;
}

}  // namespace

PngRead readPng(const std::filesystem::path& file, std::uint32_t maxSide, DeflateSum sum) {
  std::FILE* in = std::fopen(file.c_str(), "rbe");
  if (!in) return {};
  PngRead result = read(in, nullptr, maxSide, sum);
  std::fclose(in);
  return result;
}

bool chunksWhole(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = 8;  // past the signature
  while (at <= size && size - at >= 12) {
    const std::uint8_t* p = bytes + at;
    const std::uint32_t length =
        (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    if (length > size - at - 12) return false;
    if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
    at += 12 + static_cast<std::size_t>(length);
  }
  return false;
}

PngRead readPng(const std::uint8_t* bytes, std::size_t size, std::uint32_t maxSide, DeflateSum sum) {
  Memory memory{bytes, size, 0};
  return read(nullptr, &memory, maxSide, sum);
}

}  // namespace bw::sdl
