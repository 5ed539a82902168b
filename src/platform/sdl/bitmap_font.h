#pragma once
// A bitmap font descriptor: the text format of the fonts the art tool writes ("info",
// "common", "page" and "char" lines of key=value pairs). Numbers are pixels of the atlas
// image, which like every image of the game has two pixels per point.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bw::sdl {

struct BitmapGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BitmapFont {
  int lineHeight = 0;
  int base = 0;
  std::string page;  // atlas file name, relative to the descriptor
  std::map<char32_t, BitmapGlyph> glyphs;

  const BitmapGlyph* glyph(char32_t c) const;
  // Width and height in atlas pixels of one line of UTF-8 text.
  int lineWidth(std::string_view utf8) const;
};

// Parses a descriptor; nullopt with a reason in `error` when it is not one.
std::optional<BitmapFont> parseBitmapFont(std::string_view text, std::string* error = nullptr);

// Decodes UTF-8 one code point at a time (invalid bytes read as U+FFFD).
char32_t nextCodePoint(std::string_view s, std::size_t& i);

}  // namespace bw::sdl
