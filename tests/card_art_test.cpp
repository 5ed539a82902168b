// The card art the build draws: sizes, red and black indices, shape, and determinism.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/sdl/surface_ptr.h"

namespace {

namespace fs = std::filesystem;

const fs::path kImages = fs::path(BW_BUILD_DIR) / "assets" / "images";

using Surface = bw::sdl::SurfacePtr;

// Returns null when the image cannot be read or converted, so callers check the result before
// using it. Every image is converted to RGBA32, whose four bytes stand in the order red, green,
// blue, alpha on any machine; at() depends on that layout.
Surface load(const fs::path& path) {
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  if (!raw) return nullptr;
  Surface rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  // The conversion made a surface of its own, so the loaded one is freed here whether or not the
  // conversion worked.
  SDL_FreeSurface(raw);
  return rgba;
}

struct Px {
  int r, g, b, a;
};
// Rows are pitch bytes apart, which may be more than 4 x width, so the row offset must not be
// worked out from the width. Nothing checks x and y: they must lie inside the surface.
Px at(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Pixels of a strong red and of a near-black ink in a region (pixel coordinates).
struct Ink {
  int red = 0, dark = 0;
};
// The region is half open: x1 and y1 are not read. The rank region 8..80 by 8..76 is thus 72 x 68
// = 4896 pixels, of which more than 300 must be ink.
Ink inkIn(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Px p = at(s, x, y);
      if (p.a < 200) continue;
      // No pixel counts as both, and a middle tone such as (110, 40, 40) counts as neither, so
      // blended edges do not upset the checks for zero.
      if (p.r > 150 && p.g < 80 && p.b < 90) ++ink.red;
      if (p.r < 70 && p.g < 70 && p.b < 80) ++ink.dark;
    }
  }
  return ink;
}

TEST(CardArt, EveryFaceIsDrawnAtTwoPixelsPerPointWithItsSuitColour) {
  // Suits: 1 spades, 2 hearts, 3 clubs, 4 diamonds.
  for (int suit = 1; suit <= 4; ++suit) {
    const bool red = suit == 2 || suit == 4;
    for (int face = 1; face <= 13; ++face) {
      const std::string name = "card_" + std::to_string(suit) + "_" + std::to_string(face) + ".png";
      Surface card = load(kImages / "cards" / name);
      ASSERT_TRUE(card) << name << ": " << IMG_GetError();
      // At two pixels per point this is a card of 82 x 140 points.
      ASSERT_EQ(card->w, 164) << name;
      ASSERT_EQ(card->h, 280) << name;
      // The corner index (rank top-left, suit top-right) lies in the top strip that the
      // next row of the formation leaves visible, and is in the suit's colour.
      const Ink rank = inkIn(card.get(), 8, 8, 80, 76);
      const Ink pip = inkIn(card.get(), 100, 12, 160, 70);
      for (const Ink& ink : {rank, pip}) {
        if (red) {
          EXPECT_GT(ink.red, 300) << name;
          EXPECT_EQ(ink.dark, 0) << name;
        } else {
          EXPECT_GT(ink.dark, 300) << name;
          EXPECT_EQ(ink.red, 0) << name;
        }
      }
      // Rounded corners are transparent; the face is opaque.
      EXPECT_EQ(at(card.get(), 0, 0).a, 0) << name;
      EXPECT_EQ(at(card.get(), 163, 279).a, 0) << name;
      EXPECT_EQ(at(card.get(), 82, 240).a, 255) << name;
    }
  }
}

TEST(CardArt, TheOtherImagesExistAtTheirSizes) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {
      {"cards/card_back.png", 164, 280},  {"cards/card_glow.png", 196, 312},
      {"cards/plate_open.png", 180, 296}, {"cards/plate_covered.png", 180, 296},
      {"DeckBase.png", 148, 252},         {"A.png", 60, 60},
      {"10.png", 60, 60},                 {"bg_table.png", 1600, 960},
      {"title_en.png", 920, 380},         {"title.png", 920, 380},
  };
  for (const auto& c : cases) {
    Surface s = load(kImages / c.name);
    ASSERT_TRUE(s) << c.name << ": " << IMG_GetError();
    EXPECT_EQ(s->w, c.w) << c.name;
    EXPECT_EQ(s->h, c.h) << c.name;
  }
}

// A file that cannot be opened gives an empty string, not an error.
std::string bytesOf(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(CardArt, TheArtToolDrawsTheSameBytesEveryTime) {
  const fs::path tool = fs::path(BW_BUILD_DIR) / "tools" / "art" / "bw_art";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path out = fs::temp_directory_path() / ("bw_art_test_" + std::to_string(::getpid()));
  const std::string only = " images/cards/card_4_12.png fonts/scorefont.fnt > /dev/null";
  ASSERT_EQ(std::system((tool.string() + " " + (out / "a").string() + only).c_str()), 0);
  ASSERT_EQ(std::system((tool.string() + " " + (out / "b").string() + only).c_str()), 0);
  for (const char* file : {"images/cards/card_4_12.png", "fonts/scorefont.fnt"}) {
    const std::string a = bytesOf(out / "a" / file);
    // Two missing files would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(a.empty()) << file;
    EXPECT_EQ(a, bytesOf(out / "b" / file)) << file;
    EXPECT_EQ(a, bytesOf(fs::path(BW_BUILD_DIR) / "assets" / file)) << file;
  }
  fs::remove_all(out);
}

}  // namespace
