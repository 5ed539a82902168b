// The software renderer at the design size: a board of 60 card-sized sprites, 10 labels
// and a clipping node, as a screenshot or a display-less machine draws it. Images come
// from the asset root beside the benchmark program (build/bench/assets).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "host/clipping_node.h"
#include "host/label.h"
#include "host/sprite.h"
#include "host/stage.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"

namespace {

using namespace bw;

struct Board {
  StagePtr stage = std::make_shared<Stage>();
  std::vector<LabelPtr> labels;

  Board() {
    auto table = Sprite::create("bg_table.png");
    table->setPosition(400, 240);
    stage->addChild(table);
    for (int i = 0; i < 60; ++i) {
      const int suit = i % 4 + 1, face = i % 13 + 1;
      auto card = Sprite::create("cards/card_" + std::to_string(suit) + "_" + std::to_string(face) + ".png");
      card->setAnchor(0, 1);
      card->setScale(0.9);
      card->setPosition(50 + 45 * (i % 13), 470 - 47 * (i / 13));
      if (i % 3 == 0) card->setColor(128, 128, 128);
      stage->addChild(card);
    }
    for (int i = 0; i < 10; ++i) {
      auto label = Label::create(i % 2 ? "Score 12450" : "\xe5\x85\xb3\xe5\x8d\xa1 7", "default", 20);
      label->setPosition(80 + 70 * i, 20);
      stage->addChild(label);
      labels.push_back(label);
    }
    auto stencil = Sprite::create("A.png");
    stencil->setScale(3);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setPosition(740, 420);
    clip->addChild(Sprite::create("cards/card_1_13.png"));
    stage->addChild(clip);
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

// Everything already loaded: the cost of one frame of a still board.
void BM_SoftwareFrame(benchmark::State& state) {
  Board board;
  Software sw;
  sdl::Resources resources(sw.renderer);
  sdl::SceneRenderer renderer(sw.renderer, resources);
  const auto viewport = sdl::Viewport::fit(800, 480);
  renderer.renderFrame(*board.stage, viewport);
  for (auto _ : state) {
    renderer.renderFrame(*board.stage, viewport);
    benchmark::DoNotOptimize(sw.surface->pixels);
  }
  state.SetLabel("60 cards, 10 labels, 1 clipping node, 800x480");
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// The same with every label's text changing each frame (a score counting up).
void BM_SoftwareFrameChangingText(benchmark::State& state) {
  Board board;
  Software sw;
  sdl::Resources resources(sw.renderer);
  sdl::SceneRenderer renderer(sw.renderer, resources);
  const auto viewport = sdl::Viewport::fit(800, 480);
  int score = 0;
  for (auto _ : state) {
    for (auto& label : board.labels) label->setString("Score " + std::to_string(score++));
    renderer.renderFrame(*board.stage, viewport);
    benchmark::DoNotOptimize(sw.surface->pixels);
  }
}
BENCHMARK(BM_SoftwareFrameChangingText)->Unit(benchmark::kMillisecond);

}  // namespace
