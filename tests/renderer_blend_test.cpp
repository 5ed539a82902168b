// The fast blend gives SDL's own pixels, to the last rounding, over every mix of source
// alpha, opacity, colour and target (at full opacity in white those of SDL's fast loop for
// that case, rounded otherwise), and stays inside its clip and the target.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <random>

#include "platform/sdl/renderer_blend.h"
#include "platform/sdl/surface_ptr.h"

namespace bw::sdl {
namespace {

using Surface = SurfacePtr;

Surface noise(int w, int h, Uint32 format, std::mt19937& random) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = random();
  return s;
}

Surface copyOf(const SDL_Surface* s) { return Surface(SDL_DuplicateSurface(const_cast<SDL_Surface*>(s))); }

bool same(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(RendererBlend, GivesSdlsOwnPixelsForEveryOpacityAndTarget) {
  std::mt19937 random(11);
  // Every source alpha against every opacity: 256 x 256 pixels, one of each pair.
  Surface ramp(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
  // Clear runs of every length beside opaque and half-clear pixels, as a glow's corners.
  Surface patchy(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(ramp->pixels) + y * ramp->pitch)[x] =
          Uint32(x) << 24 | (random() & 0xFFFFFF);
      const Uint32 alpha = (x / (1 + y % 9)) % 3 == 0 ? 0 : (random() % 2 ? 255 : random() & 0xFF);
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(patchy->pixels) + y * patchy->pitch)[x] =
          alpha << 24 | (random() & 0xFFFFFF);
    }
  // Eight pixels at a step where the processor has AVX2, and four.
  const bool wide = useWideBlend(true);
  for (const bool eight : {true, false}) {
    useWideBlend(eight);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
      struct Mod {
        int alpha;
        SDL_Color colour;
      };
      for (const Mod& mod : {Mod{0, {255, 255, 255, 255}}, Mod{1, {255, 255, 255, 255}}, Mod{77, {255, 255, 255, 255}},
                             Mod{200, {255, 255, 255, 255}}, Mod{254, {255, 255, 255, 255}},
                             Mod{255, {92, 40, 17, 255}}, Mod{255, {255, 255, 254, 255}}, Mod{143, {0, 200, 255, 255}},
                             Mod{1, {1, 2, 3, 255}}, Mod{255, {255, 255, 255, 255}}}) {
        // The whole image, and a clip of odd width starting off the four-pixel steps.
        for (const SDL_Rect clip : {SDL_Rect{0, 0, 300, 280}, SDL_Rect{23, 13, 251, 243}}) {
          for (SDL_Surface* from : {ramp.get(), patchy.get()}) {
            SCOPED_TRACE(testing::Message() << (eight ? "eight at a step, " : "four at a step, ")
                                            << SDL_GetPixelFormatName(format) << " at " << mod.alpha << " in "
                                            << int(mod.colour.r) << "," << int(mod.colour.g) << "," << int(mod.colour.b)
                                            << (from == ramp.get() ? ", every alpha" : ", clear runs") << ", clip "
                                            << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h);
            const Uint8 alpha = static_cast<Uint8>(mod.alpha);
            const Surface target = noise(300, 280, format, random);
            const Surface bySdl = copyOf(target.get());
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(from, alpha);
            SDL_SetSurfaceColorMod(from, mod.colour.r, mod.colour.g, mod.colour.b);
            SDL_SetClipRect(bySdl.get(), &clip);
            SDL_Rect at{20, 10, 256, 256};
            ASSERT_EQ(SDL_BlitSurface(from, nullptr, bySdl.get(), &at), 0);
            ASSERT_TRUE(canBlendDirectly(from, target.get()));
            blendDirectly(from, target.get(), {20, 10, 256, 256}, clip, alpha, mod.colour);
            EXPECT_TRUE(same(target.get(), bySdl.get()));
          }
        }
      }
    }
  }
  useWideBlend(wide);
}

TEST(RendererBlend, DrawsOnlyInsideItsClipAndTheTarget) {
  std::mt19937 random(5);
  const Surface from = noise(64, 64, SDL_PIXELFORMAT_ARGB8888, random);
  const Surface target = noise(100, 80, SDL_PIXELFORMAT_RGB888, random);
  const Surface bySdl = copyOf(target.get());
  // Half off the target's left and bottom edges, clipped to a band across it.
  const SDL_Rect at{-30, 40, 64, 64}, clip{0, 50, 100, 20};
  SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(from.get(), 100);
  SDL_SetClipRect(bySdl.get(), &clip);
  SDL_Rect to = at;
  ASSERT_EQ(SDL_BlitSurface(from.get(), nullptr, bySdl.get(), &to), 0);
  blendDirectly(from.get(), target.get(), at, clip, 100);
  EXPECT_TRUE(same(target.get(), bySdl.get()));
}

TEST(RendererBlend, TakesOnlyTheFormatsItKnows) {
  Surface argb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  Surface rgba(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  Surface rgb565(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_TRUE(canBlendDirectly(argb.get(), argb.get()));
  EXPECT_FALSE(canBlendDirectly(rgba.get(), argb.get()));
  EXPECT_FALSE(canBlendDirectly(argb.get(), rgba.get()));
  EXPECT_FALSE(canBlendDirectly(argb.get(), rgb565.get()));
  EXPECT_FALSE(canBlendDirectly(nullptr, argb.get()));
}

}  // namespace
}  // namespace bw::sdl
