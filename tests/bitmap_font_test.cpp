/*
 * Feeds text descriptors to parseBitmapFont and checks the font that comes back, or the exact
 * error when it is refused. Accepted fonts are then asked for glyphs and line widths, where a
 * missing character falls back to '?' and a sum too large for an int stops at its maximum. The
 * last test runs the same parser over the fonts generated by the build, so those files must exist
 * before it runs.
 */
#include "platform/sdl/bitmap_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bw::sdl {
namespace {

TEST(BitmapFont, ReadsTheDescriptorAndMeasuresText) {
  // The ids 49, 63 and 32 are the characters '1', '?' and space. One line ends in a carriage
  // return and a line feed, so the parser has to accept both kinds of line ending in one file.
  const char* text =
      "info face=\"x\" size=10\n"
      "common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\n"
      "page id=0 file=\"x.png\"\n"
      "chars count=3\n"
      "char id=49 x=1 y=2 width=5 height=8 xoffset=-1 yoffset=2 xadvance=6 page=0\n"
      "char id=63 x=7 y=2 width=5 height=8 xoffset=0 yoffset=1 xadvance=7 page=0\r\n"
      "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0\n";
  std::string error;
  auto font = parseBitmapFont(text, &error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->lineHeight, 12);
  EXPECT_EQ(font->base, 9);
  EXPECT_EQ(font->page, "x.png");
  ASSERT_NE(font->glyph(U'1'), nullptr);
  EXPECT_EQ(font->glyph(U'1')->xoffset, -1);
  // A character the font lacks is drawn as '?'.
  EXPECT_EQ(font->glyph(U'Z'), font->glyph(U'?'));
  EXPECT_EQ(font->lineWidth("1 1"), 6 + 3 + 6);
  // The three bytes are one character in UTF-8, so the '?' advance of 7 is added once, giving 13.
  // Counting bytes would give 27.
  EXPECT_EQ(font->lineWidth("1\xe4\xb8\xad"), 6 + 7);  // a Chinese character reads as '?'
  // The widest glyph over a long text stays within the int range.
  font->glyphs[U'W'].xadvance = 16384;
  // 200000 times 16384 is 3276800000, more than an int holds, so the width stops at the largest
  // int.
  EXPECT_EQ(font->lineWidth(std::string(200'000, 'W')), 2147483647);
}

// A char line that is valid except for the advance passed in, so the advance is the only thing a
// case can fail on.
std::string glyph(const std::string& advance) {
  return "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 " + advance + "\n";
}

TEST(BitmapFont, RejectsMalformedDescriptors) {
  const char* common = "common lineHeight=12 base=9\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"page id=0 file=\"a.png\"\n", "no common line"},
      {common, "no page line"},
      {std::string(common) + "page id=0 file=\"../../etc/x.png\"\n", "line 2: page needs a plain file name"},
      {std::string(common) + "page id=0 file=\"a.png\"\nchar id=1 x=1\n", "line 3: malformed char"},
      {"common lineHeight=x base=9\n", "line 1: common needs lineHeight and base"},
      // Numbers beyond any atlas: they once overflowed the width of a line.
      {std::string(common) + "page id=0 file=\"a.png\"\n" + glyph("xadvance=2000000000"),
       "line 3: xadvance=2000000000 is outside -16384..16384"},
      {std::string(common) + "page id=0 file=\"a.png\"\n" + glyph("xadvance=-16385"),
       "line 3: xadvance=-16385 is outside -16384..16384"},
      {std::string(common) + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=99999 height=1 xoffset=0 "
       "yoffset=0 xadvance=1\n", "line 3: width=99999 is outside 0..16384"},
      {std::string(common) + "page id=0 file=\"a.png\"\nchar id=2000000 x=0 y=0 width=1 height=1 xoffset=0 "
       "yoffset=0 xadvance=1\n", "line 3: id=2000000 is no character"},
      {"common lineHeight=99999 base=9\n", "line 1: lineHeight=99999 is outside -16384..16384"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseBitmapFont(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(BitmapFont, TheGeneratedFontsCoverPrintableAscii) {
  for (const char* name : {"scorefont.fnt", "bigfont.fnt"}) {
    std::ifstream file(std::string(BW_BUILD_DIR) + "/assets/fonts/" + name);
    ASSERT_TRUE(file) << name;
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::string error;
    auto font = parseBitmapFont(bytes.str(), &error);
    ASSERT_TRUE(font) << name << ": " << error;
    // Cuts the four characters of the extension: scorefont.fnt must name scorefont.png as its
    // page.
    EXPECT_EQ(font->page, std::string(name).substr(0, std::string(name).size() - 4) + ".png");
    for (char32_t c = 32; c < 127; ++c) {
      // Looks in the glyph table itself, because glyph() would hide a missing character behind
      // '?'.
      ASSERT_TRUE(font->glyphs.count(c)) << name << " lacks " << static_cast<int>(c);
      EXPECT_GT(font->glyphs.at(c).xadvance, 0);
    }
    EXPECT_GT(font->glyphs.at(U'8').width, 0);
  }
}

}  // namespace
}  // namespace bw::sdl
