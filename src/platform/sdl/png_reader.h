#pragma once
// PNG files of the kinds the game's art is written in (8-bit RGB or RGBA, not interlaced,
// no transparent colour key) read with libpng straight into ARGB8888 rows: one buffer, no
// conversion pass after the decode. The pixels are those SDL_image's loader and SDL's
// conversion to ARGB8888 give the same file; other kinds are left to them.
#include <SDL.h>

#include <cstdint>
#include <filesystem>

namespace bw::sdl {

struct PngRead {
  // Not a kind this reader takes: the caller loads the file another way.
  bool leftToOthers = false;
  // The pixels (ARGB8888, owned by the caller); null when the file is missing, damaged,
  // cut short or larger than `maxSide` on a side.
  SDL_Surface* pixels = nullptr;
};

// Whether the sum at the end of the deflate stream is checked. The chunks' CRCs, always
// checked, cover the same bytes, so unchecked (a tenth of the decoding time saved) a file
// whose sum alone is wrong gives its pixels, where SDL_image gives none.
enum class DeflateSum { Unchecked, Checked };

PngRead readPng(const std::filesystem::path& file, std::uint32_t maxSide, DeflateSum sum = DeflateSum::Unchecked);

// Whether every chunk after the signature lies whole inside the bytes, up to and with the
// end chunk. SDL_image's reader takes a read past the end of the file for data, so a file
// whose chunk claims more bytes than follow would have it loop for good.
bool chunksWhole(const std::uint8_t* bytes, std::size_t size);
// The same from the bytes of a file in memory.
PngRead readPng(const std::uint8_t* bytes, std::size_t size, std::uint32_t maxSide,
                DeflateSum sum = DeflateSum::Unchecked);

}  // namespace bw::sdl
