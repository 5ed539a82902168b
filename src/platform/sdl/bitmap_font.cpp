/*
 * Turns the text of a font descriptor into a BitmapFont and measures UTF-8 text with it. The
 * parser walks the text line by line, pulls numbers and names out by key, and gives up at the
 * first bad line, so a caller gets either a complete font or nothing. Measuring decodes one code
 * point at a time, looks up its glyph and adds up the advances; the limits the parser puts on each
 * advance keep that sum small.
 */
#include "platform/sdl/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <sstream>

namespace bw::sdl {

// Falls back to the glyph of '?', and gives nullptr when the font lacks that too, so callers must
// check.
const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
  auto it = glyphs.find(c);
  if (it != glyphs.end()) return &it->second;
  it = glyphs.find(U'?');
  return it != glyphs.end() ? &it->second : nullptr;
}

int BitmapFont::lineWidth(std::string_view utf8) const {
  // Each advance is bounded by the parser, but a long text could still pass the int range.
  long long width = 0;
  // nextCodePoint moves i on by at least one byte, even over invalid input, which is what ends
  // this loop.
  for (std::size_t i = 0; i < utf8.size();) {
    if (const BitmapGlyph* g = glyph(nextCodePoint(utf8, i))) width += g->xadvance;
  }
  // At the largest advance, 16384, it takes 131072 glyphs to pass INT_MAX.
  return static_cast<int>(std::clamp<long long>(width, INT_MIN, INT_MAX));
}

// Needs i < s.size(), as the lead byte is read unchecked.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte or an
  // impossible lead.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return U'\uFFFD';
  }
  // The mask keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t c = extra == 0 ? b : (b & (0x3f >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) {
      // Skips the lead byte alone, so C3 41 reads as U+FFFD and then 'A'.
      ++i;
      return U'\uFFFD';
    }
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  i += extra + 1;
  return c;
}

namespace {

// The value of key=... in a line; quoted values lose their quotes.
std::optional<std::string> field(std::string_view line, std::string_view key) {
  std::size_t at = 0;
  while ((at = line.find(key, at)) != std::string_view::npos) {
    // Both tests are needed: "id" also occurs inside "width", and "x" begins "xoffset".
    const bool startsWord = at == 0 || line[at - 1] == ' ';
    const std::size_t eq = at + key.size();
    if (startsWord && eq < line.size() && line[eq] == '=') {
      std::size_t begin = eq + 1, end;
      if (begin < line.size() && line[begin] == '"') {
        end = line.find('"', ++begin);
        if (end == std::string_view::npos) return std::nullopt;
      } else {
        end = line.find(' ', begin);
        if (end == std::string_view::npos) end = line.size();
      }
      return std::string(line.substr(begin, end - begin));
    }
    at = eq;
  }
  return std::nullopt;
}

bool number(std::string_view line, std::string_view key, int& out) {
  const auto text = field(line, key);
  if (!text) return false;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), out);
  // The whole value must be a number: "12px" fails, though out has already become 12.
  return ec == std::errc() && end == text->data() + text->size();
}

// Atlas positions and sizes, offsets and advances are pixels of an atlas texture: a value
// beyond kMaxPixels is a broken file, and left in it would overflow the sums of a line.
constexpr int kMaxPixels = 16384;

// The first field of the list outside lo..hi, as "xadvance=2000000000", or "".
std::string outOfRange(std::initializer_list<std::pair<const char*, int>> values, int lo, int hi) {
  for (const auto& [key, value] : values) {
    if (value < lo || value > hi) return std::string(key) + "=" + std::to_string(value);
  }
  return "";
}

}  // namespace

std::optional<BitmapFont> parseBitmapFont(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  BitmapFont font;
  bool haveCommon = false;
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // A '\r' left on the line would make its last number fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view l = line;
    if (l.rfind("common ", 0) == 0) {
      if (!number(l, "lineHeight", font.lineHeight) || !number(l, "base", font.base))
        return fail("line " + std::to_string(lineNo) + ": common needs lineHeight and base");
      if (auto bad = outOfRange({{"lineHeight", font.lineHeight}, {"base", font.base}}, -kMaxPixels, kMaxPixels);
          !bad.empty())
        return fail("line " + std::to_string(lineNo) + ": " + bad + " is outside -16384..16384");
      haveCommon = true;
    } else if (l.rfind("page ", 0) == 0) {
      const auto file = field(l, "file");
      if (!file || file->empty() || file->find("..") != std::string::npos || (*file)[0] == '/')
        return fail("line " + std::to_string(lineNo) + ": page needs a plain file name");
      font.page = *file;
    } else if (l.rfind("char ", 0) == 0) {
      int id = 0;
      BitmapGlyph g;
      if (!number(l, "id", id) || id < 0 || !number(l, "x", g.x) || !number(l, "y", g.y) ||
          !number(l, "width", g.width) || !number(l, "height", g.height) || !number(l, "xoffset", g.xoffset) ||
          !number(l, "yoffset", g.yoffset) || !number(l, "xadvance", g.xadvance) || g.width < 0 || g.height < 0)
        return fail("line " + std::to_string(lineNo) + ": malformed char");
      if (id > 0x10FFFF) return fail("line " + std::to_string(lineNo) + ": id=" + std::to_string(id) + " is no character");
      // Negative sizes were already refused above as malformed.
      if (auto bad = outOfRange({{"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}}, 0, kMaxPixels);
          !bad.empty())
        return fail("line " + std::to_string(lineNo) + ": " + bad + " is outside 0..16384");
      if (auto bad = outOfRange({{"xoffset", g.xoffset}, {"yoffset", g.yoffset}, {"xadvance", g.xadvance}},
                                -kMaxPixels, kMaxPixels);
          !bad.empty())
        return fail("line " + std::to_string(lineNo) + ": " + bad + " is outside -16384..16384");
      // A repeated id replaces the earlier glyph.
      font.glyphs[static_cast<char32_t>(id)] = g;
    }
  }
  // Checked only at the end, so the lines may come in any order; a font without char lines is
  // accepted.
  if (!haveCommon) return fail("no common line");
  if (font.page.empty()) return fail("no page line");
  return font;
}

}  // namespace bw::sdl
