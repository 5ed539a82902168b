// The PNG reader (png_reader.h) gives exactly the pixels that SDL_image's loader and SDL's
// conversion to ARGB8888 give: for every image of the build, for each kind of file it
// takes, and for damaged files (null where the loader fails, the same pixels where it
// does not). The kinds it leaves alone still decode through SDL_image.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sdl/image_decoder.h"
#include "platform/sdl/png_reader.h"
#include "platform/sdl/surface_ptr.h"
#include "services/assets.h"

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;

using Surface = SurfacePtr;

// What the game decoded its images with before the reader: SDL_image, then SDL's
// conversion to the texture layout.
Surface loadedBySdlImage(const std::string& bytes) {
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Surface loaded(IMG_LoadTyped_RW(in, 1, "PNG"));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Surface readFromMemory(const std::string& bytes, bool* leftToOthers = nullptr,
                       DeflateSum sum = DeflateSum::Unchecked) {
  const PngRead read =
      readPng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), ImageDecoder::kMaxSide, sum);
  if (leftToOthers) *leftToOthers = read.leftToOthers;
  return Surface(read.pixels);
}

// "" when both are null or both hold the same pixels in the same layout.
std::string difference(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b) return a == b ? "" : std::string(a ? "only the reader" : "only SDL_image") + " gave pixels";
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  if (a->format->format != b->format->format) return "pixel formats differ";
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return "row " + std::to_string(y) + " differs";
  }
  return "";
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG file of the kind asked, written by libpng: a pattern in which every channel
// takes many values, so that a channel read in the wrong place shows.
struct Kind {
  const char* what;
  int colour;
  int depth;
  bool interlaced = false;
  bool transparentKey = false;  // a tRNS chunk (one colour, or the palette's alphas)
  bool takenByReader = false;
};

void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

bool writeKind(png_structp png, png_infop info, const Kind& kind, int w, int h, const std::vector<std::uint8_t>& rows,
               std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth, kind.colour,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  png_byte alphas[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)};
    alphas[i] = static_cast<png_byte>(i * 3);
  }
  const int entries = kind.colour == PNG_COLOR_TYPE_PALETTE ? std::min(256, 1 << kind.depth) : 0;
  if (entries > 0) png_set_PLTE(png, info, palette, entries);
  if (kind.transparentKey) {
    png_color_16 key{};
    key.red = key.green = key.blue = key.gray = 7;
    png_set_tRNS(png, info, alphas, entries, &key);
  }
  png_write_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) pointers.push_back(const_cast<png_bytep>(rows.data()) + static_cast<std::size_t>(y) * rowBytes);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  return true;
}

std::string pngOfKind(const Kind& kind, int w = 37, int h = 23) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth, kind.colour,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<std::uint8_t> rows(png_get_rowbytes(png, info) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 31 + i / 97);
  std::string out;
  const bool written = writeKind(png, info, kind, w, h, rows, &out);
  png_destroy_write_struct(&png, &info);
  return written ? out : "";
}

// The offset of the first chunk of that type (its length field), or npos.
std::size_t chunkAt(const std::string& png, const char* type) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
    const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
    if (std::memcmp(p + 4, type, 4) == 0) return at;
    at += 12 + length;
  }
  return std::string::npos;
}

// The chunk's CRC (PNG's CRC-32 over its type and data) made right again after its data
// was changed.
void fixCrc(std::string& png, std::size_t chunk) {
  const auto* p = reinterpret_cast<const unsigned char*>(png.data() + chunk);
  const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 4; i < 8 + length; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[chunk + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

TEST(PngReader, GivesSdlImagesPixelsForEveryImageOfTheBuild) {
  int files = 0;
  for (const char* folder : {"images", "fonts"}) {
    for (const auto& entry : fs::recursive_directory_iterator(assets::root() / folder)) {
      if (entry.path().extension() != ".png") continue;
      ++files;
      const std::string bytes = readAll(entry.path());
      bool leftToOthers = true;
      const Surface read = readFromMemory(bytes, &leftToOthers);
      EXPECT_FALSE(leftToOthers) << entry.path() << ": the game's own art is of the kinds the reader takes";
      ASSERT_NE(read, nullptr) << entry.path();
      EXPECT_EQ(difference(read.get(), loadedBySdlImage(bytes).get()), "") << entry.path();
      // And from the file, as the decoder reads it.
      const Surface fromFile(readPng(entry.path(), ImageDecoder::kMaxSide).pixels);
      EXPECT_EQ(difference(fromFile.get(), read.get()), "") << entry.path();
    }
  }
  EXPECT_GT(files, 100) << "the build's images were found";
}

TEST(PngReader, ReadsRgbAndRgbaAndLeavesTheOtherKindsToSdlImage) {
  const Kind kinds[] = {
      {"8-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, true},
      {"8-bit RGB", PNG_COLOR_TYPE_RGB, 8, false, false, true},
      {"8-bit RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4},
      {"grey", PNG_COLOR_TYPE_GRAY, 8},
      {"1-bit grey", PNG_COLOR_TYPE_GRAY, 1},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
  };
  const fs::path dir = fs::temp_directory_path() / ("bw_png_kinds_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const std::string bytes = pngOfKind(kind);
    ASSERT_FALSE(bytes.empty());
    const Surface reference = loadedBySdlImage(bytes);
    ASSERT_NE(reference, nullptr);
    bool leftToOthers = false;
    const Surface read = readFromMemory(bytes, &leftToOthers);
    EXPECT_EQ(leftToOthers, !kind.takenByReader);
    if (kind.takenByReader) {
      EXPECT_EQ(difference(read.get(), reference.get()), "");
    }
    // The decoder gives the same pixels whichever way the file is read.
    const fs::path file = dir / "kind.png";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const Surface decoded(ImageDecoder::decodeFile(file));
    EXPECT_EQ(difference(decoded.get(), reference.get()), "");
  }
  fs::remove_all(dir);
}

// Checking the deflate stream's sum as SDL_image does, the reader gives what it gives; as
// the game runs it, the same but for a wrong sum under right chunk CRCs (a writer's slip:
// the bytes are those written), where it gives the stream's pixels.
TEST(PngReader, DamagedFilesGiveWhatSdlImageGivesAndNeverMore) {
  const std::string whole = pngOfKind({"8-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8}, 64, 48);
  ASSERT_FALSE(whole.empty());
  const std::size_t idat = chunkAt(whole, "IDAT"), iend = chunkAt(whole, "IEND");
  ASSERT_NE(idat, std::string::npos);
  ASSERT_NE(iend, std::string::npos);
  enum Pixels { None, Some, Either };  // what SDL_image, and so the reader, gives
  struct Case {
    const char* what;
    std::string bytes;
    Pixels pixels;
    // Where the unchecked sum of the deflate stream makes the difference: SDL_image, which
    // checks it, gives no pixels; the reader, as the game runs it, gives the stream's.
    bool onlyTheSumIsWrong = false;
  };
  std::vector<Case> cases = {
      {"the signature alone", whole.substr(0, 8), None},
      {"cut inside the header", whole.substr(0, 20), None},
      {"cut inside the image data", whole.substr(0, idat + (iend - idat) / 2), None},
      {"cut before the end chunk", whole.substr(0, iend), Some},
      {"bytes after the end chunk", whole + "trailing bytes", Some},
  };
  {
    std::string flipped = whole;
    flipped[idat + 8 + 20] = static_cast<char>(flipped[idat + 8 + 20] ^ 0x10);
    cases.push_back({"a byte of the image data changed", flipped, None});
    fixCrc(flipped, idat);
    cases.push_back({"a byte of the image data changed, its chunk's CRC made to match", flipped, Either});
  }
  {
    std::string sum = whole;
    const std::size_t lastByteOfData = iend - 4 - 1;  // the deflate stream's checksum ends there
    sum[lastByteOfData] = static_cast<char>(sum[lastByteOfData] ^ 0x01);
    fixCrc(sum, idat);
    cases.push_back({"a wrong checksum of the deflate stream", sum, None, true});
  }
  {
    std::string huge = whole;
    for (int i = 0; i < 2; ++i) {
      huge[16 + 4 * i] = 0;
      huge[17 + 4 * i] = 0;
      huge[18 + 4 * i] = 0x07;  // 2000 on each side
      huge[19 + 4 * i] = static_cast<char>(0xd0);
    }
    fixCrc(huge, 8);
    cases.push_back({"a header claiming 2000x2000 over a few bytes of data", huge, None});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool leftToOthers = true;
    const Surface read = readFromMemory(c.bytes, &leftToOthers, DeflateSum::Checked);
    const Surface reference = loadedBySdlImage(c.bytes);
    EXPECT_FALSE(leftToOthers);
    const Surface asRun = readFromMemory(c.bytes);
    if (c.onlyTheSumIsWrong) {
      EXPECT_EQ(difference(asRun.get(), readFromMemory(whole).get()), "");
    } else {
      EXPECT_EQ(difference(asRun.get(), reference.get()), "");
    }
    if (c.pixels != Either) {
      EXPECT_EQ(reference != nullptr, c.pixels == Some);
    }
    EXPECT_EQ(difference(read.get(), reference.get()), "");
  }
  // Beyond the bound on a side the file is not decoded at all.
  EXPECT_EQ(readPng(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size(), 63).pixels, nullptr);
  EXPECT_TRUE(Surface(readPng(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size(), 64).pixels));
}

// SDL_image takes a read past the end of a file for data: a palette file whose chunk
// claims more bytes than follow had it loop for good. Such a file is not loaded.
TEST(PngReader, AFileOfAnotherKindWithAChunkRunningPastItsEndIsNotLoaded) {
  const std::string palette = pngOfKind({"palette", PNG_COLOR_TYPE_PALETTE, 8});
  const std::size_t plte = chunkAt(palette, "PLTE"), idat = chunkAt(palette, "IDAT");
  ASSERT_NE(plte, std::string::npos);
  ASSERT_NE(idat, std::string::npos);
  const auto whole = [](const std::string& b) {
    return chunksWhole(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  };
  EXPECT_TRUE(whole(palette));
  EXPECT_FALSE(whole(palette.substr(0, chunkAt(palette, "IEND")))) << "no end chunk";
  std::string overlong = palette.substr(0, idat);
  overlong += std::string("\x00\x00\xeb\x02tRNS", 8) + std::string(30, 'x');
  EXPECT_FALSE(whole(overlong));
  const fs::path file = fs::temp_directory_path() / ("bw_png_overlong_" + std::to_string(::getpid()) + ".png");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << overlong;
  EXPECT_FALSE(Surface(ImageDecoder::decodeFile(file)));
  fs::remove(file);
}

}  // namespace
}  // namespace bw::sdl
