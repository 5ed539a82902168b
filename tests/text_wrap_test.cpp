// The game's own text wrapping: for every text of the string tables it draws the very
// picture SDL_ttf's wrapped renderer draws (so no dialog changes its look), except that
// Chinese and Japanese also break between their characters, and a label
// draws at most kMaxLabelCodePoints characters of a text of any length, saying so.
#include "platform/sdl/text_wrap.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "services/assets.h"
#include "locales/strings.h"
#include "platform/sdl/bitmap_font.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/resources.h"

namespace bw::sdl {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Pixels whose alpha differs, or -1 when the sizes differ.
long differentPixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b) return a == b ? 0 : -1;
  if (a->w != b->w || a->h != b->h) return -1;
  Surface ca(SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  Surface cb(SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  long n = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const char*>(ca->pixels) + y * ca->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const char*>(cb->pixels) + y * cb->pitch);
    for (int x = 0; x < a->w; ++x) n += (ra[x] >> 24) != (rb[x] >> 24);
  }
  return n;
}

bool hasCjk(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (c >= 0x2E80 && c <= 0x9FFF) return true;
  }
  return false;
}

class TextWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    previous_ = assets::root();
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
  }
  void TearDown() override {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
    assets::setRoot(previous_);
  }
  // The game's faces, as fontconfig finds them: the Latin one, or the CJK one of a language.
  TTF_Font* font(std::string_view cjkLanguage, int size) {
    TTF_Font*& f = fonts_[{std::string(cjkLanguage), size}];
    if (!f) {
      const auto face = fonts::find(cjkLanguage.empty() ? fonts::latinWish(false) : fonts::cjkWish(cjkLanguage, false));
      if (face) f = TTF_OpenFontIndex(face->file.c_str(), size, face->index);
    }
    return f;
  }
  TTF_Font* font(bool chinese, int size) { return font(chinese ? strings::kChinese : std::string_view(), size); }
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::filesystem::path previous_;
};

TEST_F(TextWrap, EveryTextOfTheTablesLooksAsSdlTtfWouldDrawIt) {
  const std::vector<std::string> keys = {"HELP", "BUY_TIP", "BUY_HEART_NO_LIVES", "CHARM_FROZEN",
                                         "DAILY_REWARD_TIP", "CHARM_NEED_MORE_COIN"};
  const SDL_Color white{255, 255, 255, 255};
  int compared = 0;
  int faceRuns = 0;
  for (std::string_view language : strings::kLanguages) {
    strings::load(language);
    // English and Chinese in both faces (either may draw the other's text); a language of
    // Latin or Cyrillic letters in the Latin face, Japanese in its own.
    std::vector<std::string_view> faces = {std::string_view(), strings::kChinese};
    if (language == strings::kJapanese) faces = {strings::kJapanese};
    else if (language != strings::kEnglish && language != strings::kChinese) faces = {std::string_view()};
    faceRuns += static_cast<int>(faces.size());
    for (const std::string& key : keys) {
      const std::string text = strings::replace(key, {1500});
      for (const std::string_view face : faces) {
        const std::string faceName = face.empty() ? std::string("the Latin face") : "the " + std::string(face) + " face";
        for (int size : {15, 22, 36}) {
          TTF_Font* f = font(face, size);
          ASSERT_NE(f, nullptr) << faceName;
          for (int width : {0, 121, 200, 333, 640}) {
            for (int align : {0, 1, 2}) {
              TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                         : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
              // Chinese and Japanese break between their characters, which SDL_ttf does
              // not: those texts are compared unwrapped only (their wrapping is tested below).
              if (width > 0 && hasCjk(text)) {
                ++compared;
                continue;
              }
              Surface theirs(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, width), SDL_FreeSurface);
              Surface ours(renderWrapped(f, text, white, width, align), SDL_FreeSurface);
              EXPECT_EQ(differentPixels(theirs.get(), ours.get()), 0)
                  << language << " " << key << " " << faceName << " " << size << "px, width "
                  << width << ", align " << align;
              ++compared;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, faceRuns * 6 * 3 * 5 * 3);
  EXPECT_EQ(faceRuns, 2 * 2 + 6);
}

TEST_F(TextWrap, LinesBreakAtSpacesAtNewlinesAndInsideAWordOnlyWhenItIsWiderThanTheLine) {
  TTF_Font* f = font(false, 20);
  ASSERT_NE(f, nullptr);
  int spaceWidth = 0, h = 0, wordWidth = 0;
  TTF_SizeUTF8(f, "word ", &spaceWidth, &h);
  TTF_SizeUTF8(f, "word", &wordWidth, &h);
  // Two words and their space fit in 2.5 words' width: "word word", then the rest.
  const int width = spaceWidth * 2 + wordWidth / 2;
  EXPECT_EQ(wrapLines(f, "word word word", width), (std::vector<std::string>{"word word", "word"}));
  EXPECT_EQ(wrapLines(f, "word\n\nword", width), (std::vector<std::string>{"word", "", "word"}));
  EXPECT_EQ(wrapLines(f, "word word word", 0), (std::vector<std::string>{"word word word"}));
  const std::vector<std::string> broken = wrapLines(f, std::string(40, 'm'), width);
  ASSERT_GT(broken.size(), 2u);
  std::string joined;
  for (const auto& line : broken) {
    int w = 0;
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    EXPECT_LT(w, width) << line;
    joined += line;
  }
  EXPECT_EQ(joined, std::string(40, 'm')) << "nothing lost where a word is broken";
  EXPECT_TRUE(wrapLines(f, "", width).empty());
}

// Chinese and Japanese lines break between their characters, filling the line (a point's
// number stays with its sentence), never before a closing mark or small kana nor after an
// opening mark, and lose nothing but the spaces they broke at.
TEST_F(TextWrap, ChineseAndJapaneseBreakBetweenCharactersButNotBeforeClosingMarks) {
  const std::u32string_view closing = U"、。，．・：；？！ー）」』】ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
  const std::u32string_view opening = U"（「『【";
  for (std::string_view language : {strings::kChinese, strings::kJapanese}) {
    strings::load(language);
    for (const char* key : {"HELP", "BUY_TIP", "BUY_HEART_NO_LIVES", "DAILY_REWARD_TIP", "REWARD_VIDEO_TEXT"}) {
      const std::string text = strings::replace(key, {1500});
      for (int width : {121, 200, 333, 536}) {
        TTF_Font* f = font(language, 16);
        ASSERT_NE(f, nullptr);
        const std::vector<std::string> lines = wrapLines(f, text, width);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const std::string& line = lines[i];
          int w = 0, h = 0;
          TTF_SizeUTF8(f, line.c_str(), &w, &h);
          EXPECT_LE(w, width) << language << " " << key << ": " << line;
          if (line.empty()) continue;
          std::size_t at = 0;
          const char32_t first = nextCodePoint(line, at);
          char32_t last = 0;
          for (std::size_t j = 0; j < line.size();) last = nextCodePoint(line, j);
          EXPECT_EQ(closing.find(first), std::u32string_view::npos) << language << " " << key << " starts a line: " << line;
          EXPECT_EQ(opening.find(last), std::u32string_view::npos) << language << " " << key << " ends a line: " << line;
          // "1." alone on a line would mean the break went back to the space after it.
          EXPECT_FALSE(line.size() <= 3 && line.back() == '.') << language << " " << key << " width " << width;
          joined += line;
        }
        std::string expected = text;
        std::erase_if(expected, [](char c) { return c == ' ' || c == '\n'; });
        std::erase_if(joined, [](char c) { return c == ' ' || c == '\n'; });
        EXPECT_EQ(joined, expected) << language << " " << key << " width " << width;
      }
    }
  }
  strings::load(strings::kEnglish);
}

// A toast of 200,000 characters and a help text of 20,000 words draw their first
// kMaxLabelCodePoints characters (the time wrapping takes is in bench/text_bench.cpp).
TEST_F(TextWrap, ALabelDrawsABoundedTextAndSaysSo) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    Resources resources(renderer);
    std::string words;
    for (int i = 0; i < 20'000; ++i) words += "word ";
    const std::string toast(200'000, 'x');
    struct Case {
      const std::string& text;
      const char* start;
    };
    for (const Case& c : {Case{words, "(\"word word word"}, Case{toast, "(\"xxxxxxxx"}}) {
      console::Capture capture;
      const TextImage* image = resources.text({c.text, "default", 20, 600, 0});
      ASSERT_NE(image, nullptr);
      EXPECT_TRUE(capture.containsSubstring("text: a label's text of " + std::to_string(c.text.size()) + " bytes " + c.start));
      EXPECT_TRUE(capture.containsSubstring("is longer than 4096 characters; only they are drawn"));
      // 4096 characters at 600 pixels a line: some hundred lines, not thousands.
      EXPECT_LT(image->height, 200 * 24);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace bw::sdl
