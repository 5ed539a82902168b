#pragma once
// What the renderer tests share: a surface with a software renderer drawing into it, the
// largest difference between two renders with where it lies, and the build's own images.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/sdl/screenshot.h"
#include "services/assets.h"
#include "surface_pixels.h"

namespace bw::test_support {

// A test drawing the build's own images: the asset root is the build's for the test and
// put back after it.
class OnBuildAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = assets::root();
    assets::setRoot(std::filesystem::path(BW_BUILD_DIR) / "assets");
  }
  void TearDown() override { assets::setRoot(previous_); }

 private:
  std::filesystem::path previous_;
};

// The largest difference of any channel of any pixel between two renders, and where the
// pixels that differ by more than `tolerance` lie (for the message).
struct Difference {
  int largest = 0;
  SDL_Rect where{0, 0, 0, 0};
};
inline Difference differenceOf(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
  Difference d;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const int k = distance(pixel(a, x, y), pixel(b, x, y));
      d.largest = std::max(d.largest, k);
      if (k <= tolerance) continue;
      const SDL_Rect p{x, y, 1, 1};
      if (d.where.w == 0) {
        d.where = p;
      } else {
        SDL_UnionRect(&d.where, &p, &d.where);
      }
    }
  return d;
}

// A surface of w x h and a software renderer drawing into it, the renderer destroyed first
// (also when an assertion leaves the test early).
struct SoftwareTarget {
  SoftwareTarget(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {}
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  SDL_Surface* get() const { return surface.get(); }

  sdl::SurfacePtr surface;
  SDL_Renderer* renderer;
};

}  // namespace bw::test_support
