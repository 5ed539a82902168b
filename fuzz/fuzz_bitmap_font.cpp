// Bitmap font descriptions (fonts/NAME.fnt): any bytes parsed, and a line measured with
// the font.
#include "fuzz_support.h"
#include "platform/sdl/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto font = bw::sdl::parseBitmapFont(bw::fuzz::text(data, size), &error)) {
    (void)font->lineWidth("Score 12345 \xe2\x82\xac?");
    (void)font->lineWidth(std::string(200, 'W'));
  }
  return 0;
}
