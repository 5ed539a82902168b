// The world map of the 230 shipped levels (23 episodes): building it at every visit, one
// engine frame of it, and one software-rendered frame while it scrolls. Layouts, clips
// and images come from the asset root beside the benchmark program (build/bench/assets).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/console.h"
#include "core/frame_update.h"
#include "services/clock.h"
#include "display/display.h"
#include "display/scheduler.h"
#include "services/store.h"
#include "drawn_pixels.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"
#include "screens/world_map.h"

namespace {

using namespace bw;

// A saved game half way through: stars on the first 115 levels, every chest waiting, the
// daily reward taken.
struct SavedGame {
  MemoryStore store;
  ManualClock clock{1800000000};
  console::Sink previous = console::setSink([](std::string_view) {});

  SavedGame() {
    setStore(&store);
    setClock(&clock);
    store.setInt("first_open", 1);
    store.setInt("login" + clock.localDate(), 1);
    for (int level = 1; level <= 115; ++level) store.setInt("s" + std::to_string(level), level % 3 + 1);
    display::resetStage();
    displayScheduler().wake();
  }
  ~SavedGame() {
    display::resetStage();
    setClock(nullptr);
    setStore(nullptr);
    console::setSink(std::move(previous));
  }
};

void BM_WorldMapBuild23Episodes(benchmark::State& state) {
  SavedGame saved;
  for (auto _ : state) {
    WorldMap map;
    map.start();
    benchmark::DoNotOptimize(map.root());
    map.stop();
    map.destroy();
  }
  state.SetLabel("start of the map: 23 episodes, 230 buttons, 12 chests, from the saved keys");
}
BENCHMARK(BM_WorldMapBuild23Episodes)->Unit(benchmark::kMillisecond);

// One engine frame of a map at rest (timelines, clips, the map's tick).
void BM_WorldMapEngineFrame(benchmark::State& state) {
  SavedGame saved;
  WorldMap map;
  map.start();
  long long frame = 0;
  for (auto _ : state) {
    engineUpdate().step(1.0 / 30);
    map.tick(frame++);
  }
  map.stop();
  map.destroy();
}
BENCHMARK(BM_WorldMapEngineFrame)->Unit(benchmark::kMicrosecond);

// A frame drawn by the software renderer while the map scrolls, by one point a frame (a
// slow drag) or by twenty (a flick's glide), into a surface laid out as a window's pixels,
// of 800x480 and of 1920x1080 pixels. The map is drawn at its starting offset first, so
// the loop measures frames of a scroll under way, not the first frame's decoding.
void BM_WorldMapSoftwareFrameScrolling(benchmark::State& state) {
  SavedGame saved;
  WorldMap map;
  map.start();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const double step = static_cast<double>(state.range(2));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::Resources resources(sdlRenderer);
    sdl::SceneRenderer renderer(sdlRenderer, resources, surface);
    const auto viewport = sdl::Viewport::fit(w, h);
    long long frame = 0;
    double x = -2000;
    map.scrollView()->setContentOffset({x, 0});
    for (int i = 0; i < 3; ++i) {
      map.tick(frame++);
      renderer.renderFrame(*display::currentStage(), viewport);
    }
    for (auto _ : state) {
      x -= step;
      // At the far end, back to the start (a frame drawn whole, once in a long while).
      if (x < map.scrollView()->minContentOffset().x) x = 0;
      map.scrollView()->setContentOffset({x, 0});
      map.tick(frame++);
      renderer.renderFrame(*display::currentStage(), viewport);
      benchmark::DoNotOptimize(surface->pixels);
    }
  }
  SDL_DestroyRenderer(sdlRenderer);
  SDL_FreeSurface(surface);
  map.stop();
  map.destroy();
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(state.range(2)) +
                 (state.range(2) == 1 ? " point a frame" : " points a frame"));
}
BENCHMARK(BM_WorldMapSoftwareFrameScrolling)
    ->Args({800, 480, 1})
    ->Args({1920, 1080, 1})
    ->Args({800, 480, 20})
    ->Args({1920, 1080, 20})
    ->Unit(benchmark::kMillisecond);

// A frame of the map at rest but for the first episode's chest, whose clip loops at 12
// frames a second: the engine's step to the chest's next frame and the software renderer
// drawing the chest's area (over the scenery kept from an earlier frame), at 800x480 and
// 1920x1080.
void BM_WorldMapChestFrame(benchmark::State& state) {
  SavedGame saved;
  WorldMap map;
  map.start();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::Resources resources(sdlRenderer);
    sdl::SceneRenderer renderer(sdlRenderer, resources, surface);
    const auto viewport = sdl::Viewport::fit(w, h);
    long long frame = 0;
    for (int i = 0; i < 40; ++i) {  // a pass of the chest's loop, every frame of it drawn
      engineUpdate().step(1.0 / 12);
      map.tick(frame++);
      renderer.renderFrame(*display::currentStage(), viewport);
    }
    DrawnPixels pixels;
    for (auto _ : state) {
      engineUpdate().step(1.0 / 12);
      map.tick(frame++);
      renderer.renderFrame(*display::currentStage(), viewport);
      pixels.add(renderer);
      benchmark::DoNotOptimize(surface->pixels);
    }
    pixels.report(state);
  }
  SDL_DestroyRenderer(sdlRenderer);
  SDL_FreeSurface(surface);
  map.stop();
  map.destroy();
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_WorldMapChestFrame)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
