// The title screen's costs: building it (the IntroClip and ControlPanel layouts, their
// images' sizes, the settings panel's clipping node), the same with every image decoded
// into a texture and every text rendered for the first frame, and one frame while the logo
// drops in (the engine's update with the logo's tween and the start button's animation,
// then the software renderer at 800x480 with the settings panel's clipping node). Assets
// come from the asset root beside the benchmark program (build/bench/assets).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "app/core_load.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "display/display.h"
#include "display/image_info.h"
#include "display/label.h"
#include "display/layout_loader.h"
#include "display/sprite.h"
#include "locales/strings.h"
#include "drawn_pixels.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"
#include "screens/intro.h"
#include "kit/timing.h"

namespace bw {
namespace {

constexpr double kFrame = 1.0 / 30;

struct Quiet {
  console::Capture capture;
  Quiet() {
    strings::load(strings::kEnglish);
    setTextSource([](std::string_view key) { return strings::replace(key); });
    display::resetStage();
  }
};

struct Software {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Software() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void buildAndLeave(Intro& intro) {
  intro.start();
  benchmark::DoNotOptimize(intro.intro_screen().get());
  intro.stop();
  intro.destroy();
}

// Layouts parsed and image sizes known from an earlier start (coming back from the map).
void BM_TitleScreenBuild(benchmark::State& state) {
  Quiet quiet;
  { Intro warmUp(gameData()); buildAndLeave(warmUp); }
  for (auto _ : state) {
    Intro intro(gameData());
    buildAndLeave(intro);
    quiet.capture.clear();
  }
}
BENCHMARK(BM_TitleScreenBuild)->Unit(benchmark::kMicrosecond);

// The first start of a run: layout files read and parsed, image headers read.
void BM_TitleScreenBuildCold(benchmark::State& state) {
  Quiet quiet;
  for (auto _ : state) {
    display::forgetLayouts();
    display::forgetImageSizes();
    Intro intro(gameData());
    buildAndLeave(intro);
    quiet.capture.clear();
  }
}
BENCHMARK(BM_TitleScreenBuildCold)->Unit(benchmark::kMicrosecond);

// The first start and its first frame on a fresh renderer: every image of the screen
// decoded into a texture, every caption rendered.
void BM_TitleScreenBuildWithTextures(benchmark::State& state) {
  Quiet quiet;
  Software sw;
  const auto viewport = sdl::Viewport::fit(800, 480);
  for (auto _ : state) {
    display::forgetLayouts();
    display::forgetImageSizes();
    sdl::Resources resources(sw.renderer);
    sdl::SceneRenderer renderer(sw.renderer, resources);
    Intro intro(gameData());
    intro.start();
    renderer.renderFrame(*display::currentStage(), viewport);
    benchmark::DoNotOptimize(sw.surface->pixels);
    intro.stop();
    intro.destroy();
    quiet.capture.clear();
  }
}
BENCHMARK(BM_TitleScreenBuildWithTextures)->Unit(benchmark::kMillisecond);

// One frame of the logo's entrance: the engine's update (the logo's tween on the screen's
// timeline, the start button's pop-in) and, with `render`, the software renderer drawing
// the changed screen. The entrance starts again whenever it has run out.
void logoFrame(benchmark::State& state, bool render) {
  Quiet quiet;
  Software sw;
  sdl::Resources resources(sw.renderer);
  sdl::SceneRenderer renderer(sw.renderer, resources);
  const auto viewport = sdl::Viewport::fit(800, 480);
  Intro intro(gameData());
  intro.start();
  auto logo = intro.intro_screen()->child<Sprite>("logoShort");
  renderer.renderFrame(*display::currentStage(), viewport);  // textures loaded
  int frame = 0;
  for (auto _ : state) {
    if (++frame > Timing::LOGO_DROP_FRAMES) {
      state.PauseTiming();
      intro.initLogo(logo);
      frame = 1;
      state.ResumeTiming();
    }
    engineUpdate().step(kFrame);
    if (render) renderer.renderFrame(*display::currentStage(), viewport);
    benchmark::DoNotOptimize(sw.surface->pixels);
  }
  intro.stop();
  intro.destroy();
  state.SetLabel(render ? "update and 800x480 software render" : "engine update only");
}
void BM_LogoDropFrame(benchmark::State& state) { logoFrame(state, true); }
void BM_LogoDropFrameUpdateOnly(benchmark::State& state) { logoFrame(state, false); }
BENCHMARK(BM_LogoDropFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoDropFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

// A frame of the title at rest but for the start button breathing (ten steps a second):
// the engine's step to the breath's next size and the software renderer drawing the
// button's area over the background kept from an earlier frame, into a surface laid out as
// a window's pixels, at 800x480 and 1920x1080. The entrance and a whole breath are drawn
// first, so every size has its texture.
void BM_TitleStartButtonBreathFrame(benchmark::State& state) {
  Quiet quiet;
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::Resources resources(software);
    sdl::SceneRenderer renderer(software, resources, surface);
    const auto viewport = sdl::Viewport::fit(w, h);
    Intro intro(gameData());
    intro.start();
    for (int i = 0; i < 90; ++i) {
      engineUpdate().step(kFrame);
      renderer.renderFrame(*display::currentStage(), viewport);
    }
    DrawnPixels pixels;
    for (auto _ : state) {
      engineUpdate().step(0.1);
      renderer.renderFrame(*display::currentStage(), viewport);
      pixels.add(renderer);
      benchmark::DoNotOptimize(surface->pixels);
    }
    pixels.report(state);
    intro.stop();
    intro.destroy();
  }
  SDL_DestroyRenderer(software);
  SDL_FreeSurface(surface);
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_TitleStartButtonBreathFrame)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw
