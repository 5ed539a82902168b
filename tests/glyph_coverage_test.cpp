// Every text of every language's tables is drawn without a missing glyph: each text, as it
// stands and with its placeholders filled by the numbers the screens show (so the
// language's separators are drawn too), goes through the program's own choice of face for
// the plain and the bold style, and every character of it must be in the face chosen.
// A Japanese text must come out in the Japanese face, not the Chinese one.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "locales/strings.h"
#include "platform/sdl/bitmap_font.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/resources.h"
#include "services/assets.h"

namespace bw {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Table tablesOf(std::string_view language) {
  Table all;
  for (const char* file : {"language.json", "ui.json"}) {
    const std::string path = "locales/" + std::string(language) + "/" + file;
    const auto text = assets::readText(path);
    EXPECT_TRUE(text) << path;
    if (!text) continue;
    Table table;
    std::string why;
    EXPECT_TRUE(strings::parseTable(*text, table, &why)) << path << ": " << why;
    all.insert(table.begin(), table.end());
  }
  return all;
}

class GlyphCoverage : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override {
    previous_ = assets::root();
    assets::setRoot(BW_SOURCE_DIR "/assets");
    strings::load(GetParam());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    strings::load(strings::kEnglish);
    assets::setRoot(previous_);
  }
  std::filesystem::path previous_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_P(GlyphCoverage, EveryCharacterOfEveryTextIsInTheFaceThatDrawsIt) {
  ASSERT_TRUE(renderer_) << SDL_GetError();
  sdl::Resources resources(renderer_);
  // Closed before the resources end the font library.
  using Font = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
  std::map<std::pair<std::string, int>, Font> fonts;
  const auto open = [&](const fonts::FontFace& face) {
    auto it = fonts.find({face.file, face.index});
    if (it == fonts.end()) {
      it = fonts.emplace(std::pair{face.file, face.index}, Font(TTF_OpenFontIndex(face.file.c_str(), 20, face.index), &TTF_CloseFont)).first;
    }
    return it->second.get();
  };
  const std::string_view language = GetParam();
  const Table table = tablesOf(language);
  ASSERT_FALSE(table.empty());
  for (const auto& [key, text] : table) {
    if (key == "TITLE") continue;  // a file name, not shown
    // As it stands, and filled the way the screens fill it: a count, a price, a score.
    for (const std::string& shown : {text, strings::replace(key, {130000, 0.99, 7000}), strings::replace(key, {1500})}) {
      for (const char* style : {"default", "bold"}) {
        const fonts::FontFace face = resources.fontFor(style, shown, 20);
        TTF_Font* font = open(face);
        ASSERT_TRUE(font) << language << " " << key << ": " << face.file << ": " << TTF_GetError();
        for (std::size_t i = 0; i < shown.size();) {
          const char32_t c = sdl::nextCodePoint(shown, i);
          if (c == U'\n') continue;
          EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
              << language << " " << key << " (" << style << "): U+" << std::hex << static_cast<unsigned>(c)
              << " is missing from " << face.file << " in \"" << shown << "\"";
        }
      }
    }
  }
  // Japanese is drawn in the Japanese face (its kanji differ from the Chinese forms).
  if (language == strings::kJapanese) {
    const auto japanese = fonts::find(fonts::cjkWish(language, false));
    ASSERT_TRUE(japanese);
    EXPECT_EQ(resources.fontFor("default", strings::replace("HELP"), 20).file, japanese->file);
    EXPECT_TRUE(fonts::substituteNote(fonts::cjkWish(language, false), japanese).empty())
        << "the Japanese face is not installed (scripts/setup.sh installs it)";
    EXPECT_TRUE(fonts::substituteNote(fonts::cjkWish(language, true), fonts::find(fonts::cjkWish(language, true))).empty())
        << "the Japanese bold face is not installed";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, GlyphCoverage, ::testing::ValuesIn(strings::kLanguages),
                         [](const auto& language) {
                           std::string name(language.param);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace bw
