// The software renderer at the design size: a board of 60 card-sized sprites, 10 labels
// and a clipping node, as a screenshot or a display-less machine draws it. Images come
// from the asset root beside the benchmark program (build/bench/assets).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/console.h"
#include "data/card_layout.h"
#include "data/game_data.h"
#include "data/level_list.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/label.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/renderer_blend.h"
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

// Everything already loaded: the cost of drawing every pixel of a still board.
void BM_SoftwareFrame(benchmark::State& state) {
  Board board;
  Software sw;
  sdl::Resources resources(sw.renderer);
  sdl::SceneRenderer renderer(sw.renderer, resources);
  const auto viewport = sdl::Viewport::fit(800, 480);
  renderer.renderFrame(*board.stage, viewport);
  renderer.renderFrame(*board.stage, viewport);
  for (auto _ : state) {
    renderer.invalidate();
    renderer.renderFrame(*board.stage, viewport);
    benchmark::DoNotOptimize(sw.surface->pixels);
  }
  state.SetLabel("60 cards, 10 labels, 1 clipping node, 800x480");
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// The same board with every label's text changing each frame (a score counting up): only
// the labels are drawn again.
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

// The busiest frame of a game: the largest shipped level (45 slots) dealt out on the felt
// at the game's card scale, each card on its plate, two hand cards, one selected in its
// glow, the deck with its pile and count, the score panel, the title and the caption,
// drawn by software into a window-like surface (24-bit, no alpha).
struct GameTable {
  StagePtr stage = std::make_shared<Stage>();
  std::vector<NodePtr> cards;
  BitmapLabelPtr clock;

  GameTable() {
    console::setSink([](std::string_view) {});
    const GameData data;
    auto add = [&](const NodePtr& parent, const std::string& image, double x, double y, double ax, double ay) {
      auto s = Sprite::create(image);
      s->setAnchor(ax, ay);
      s->setPosition(x, y);
      parent->addChild(s);
      return s;
    };
    add(stage, "bg_table.png", 400, 240, 0.5, 0.5);
    add(stage, "DeckBase.png", data.deckX, data.deckY, 0, 1);
    for (int i = 2; i >= 0; --i) add(stage, "cards/card_back.png", data.deckX + 1.5 * i, data.deckY - 1.5 * i, 0, 1)->setScale(data.cardScale);
    auto count = BitmapLabel::create("23", "scorefont.fnt");
    count->setPosition(data.deckX + 37, data.deckY - 63);
    stage->addChild(count);
    const LevelList& levels = LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
    const CardLayoutPtr layout = CardLayout::GetFormation(levels, 226);
    int n = 0;
    auto card = [&](double left, double top, bool covered, bool selected) {
      auto node = Node::create();
      node->setContentSize(82, 140);
      node->setAnchor(0.5, 0.5);
      node->setScale(data.cardScale);
      node->setPosition(left + 82 * data.cardScale / 2, top - 140 * data.cardScale / 2);
      add(node, covered ? "cards/plate_covered.png" : "cards/plate_open.png", -4, 144, 0, 1);
      if (selected) add(node, "cards/card_glow.png", 41, 70, 0.5, 0.5);
      auto face = add(node, "cards/card_" + std::to_string(n % 4 + 1) + "_" + std::to_string(n % 13 + 1) + ".png", 41, 70, 0.5, 0.5);
      if (covered) face->setColor(150, 150, 150);
      ++n;
      stage->addChild(node);
      cards.push_back(node);
    };
    for (int row = 1; row <= layout->rows(); ++row)
      for (int col = 1; col <= layout->columns(row); ++col)
        if (layout->isSlot(row, col))
          card(data.formationStartX + data.formationColSpacing * col, data.formationStartY + data.formationRowSpacing * row,
               row < layout->getLowestRow(), false);
    card(data.deckSlot1X, data.deckY, false, true);
    card(data.deckSlot2X, data.deckY, false, false);
    auto panel = ColorLayer::create(Color3{6, 26, 18}, 140, 248, 114);
    panel->setPosition(14, 12);
    stage->addChild(panel);
    for (auto [text, size, x, y] : {std::tuple{"LEVEL 226", 17, 28, 108}, {"SCORE", 11, 28, 80}, {"TIME", 11, 176, 80}}) {
      auto l = Label::create(text, "bold", size);
      l->setAnchor(0, 0.5);
      l->setPosition(x, y);
      stage->addChild(l);
    }
    auto score = BitmapLabel::create("12450", "scorefont.fnt");
    score->setAnchor(0, 0.5);
    score->setPosition(26, 50);
    stage->addChild(score);
    clock = BitmapLabel::create("2:05", "bigfont.fnt");
    clock->setAnchor(0, 0.5);
    clock->setScale(0.62);
    clock->setPosition(174, 48);
    stage->addChild(clock);
    add(stage, "title_en.png", 668, 82, 0.5, 0.5)->setScale(0.5);
    auto caption = Label::create("Demo \xe2\x80\x94 the automatic player", "default", 14);
    caption->setPosition(668, 24);
    stage->addChild(caption);
  }
};

struct Window {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  Window(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Window() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// Every pixel of the busiest frame drawn: a first frame, or one after the window changed.
void BM_GameFrameWhole(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  GameTable table;
  Window window(w, h);
  sdl::Resources resources(window.renderer);
  sdl::SceneRenderer renderer(window.renderer, resources);
  const auto viewport = sdl::Viewport::fit(w, h);
  renderer.renderFrame(*table.stage, viewport);
  renderer.renderFrame(*table.stage, viewport);  // every image at its size
  for (auto _ : state) {
    renderer.invalidate();
    renderer.renderFrame(*table.stage, viewport);
    benchmark::DoNotOptimize(window.surface->pixels);
  }
  state.SetLabel("47 cards, deck, panel, 6 labels");
}
BENCHMARK(BM_GameFrameWhole)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The frames of play on that table: a card sliding across it and the clock ticking.
void BM_GameFramePlaying(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  GameTable table;
  Window window(w, h);
  sdl::Resources resources(window.renderer);
  sdl::SceneRenderer renderer(window.renderer, resources);
  const auto viewport = sdl::Viewport::fit(w, h);
  renderer.renderFrame(*table.stage, viewport);
  renderer.renderFrame(*table.stage, viewport);
  const NodePtr& moving = table.cards.back();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    moving->setPosition(300 + frame % 200, 200 + frame % 50);
    table.clock->setString("2:" + std::to_string(10 + frame % 50));
    renderer.renderFrame(*table.stage, viewport);
    benchmark::DoNotOptimize(window.surface->pixels);
  }
  state.SetLabel("one card moving, the clock changing");
}
BENCHMARK(BM_GameFramePlaying)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

namespace bw {
namespace {

// The blend at an opacity (the chest's glow, 205x205 at 1920x1080: a disc, clear in its
// corners) into a target without alpha, per pixel; the same by SDL's own blit beside it.
void BM_BlendAtAnOpacity(benchmark::State& state) {
  const int side = 205;
  SDL_Surface* glow = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double dx = x - side / 2.0, dy = y - side / 2.0, r = std::sqrt(dx * dx + dy * dy) / (side / 2.0);
      const Uint32 alpha = r >= 1 ? 0 : static_cast<Uint32>(255 * (1 - r));
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(glow->pixels) + y * glow->pitch)[x] = alpha << 24 | 0xFFE08A;
    }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(target, nullptr, 0x336699);
  const SDL_Rect at{40, 30, side, side}, clip{0, 0, 400, 300};
  const bool bySdl = state.range(0) == 1;
  SDL_SetSurfaceBlendMode(glow, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(glow, 180);
  for (auto _ : state) {
    if (bySdl) {
      SDL_Rect to = at;
      SDL_BlitSurface(glow, nullptr, target, &to);
    } else {
      sdl::blendDirectly(glow, target, at, clip, 180);
    }
    benchmark::DoNotOptimize(target->pixels);
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  state.SetLabel(bySdl ? "SDL_BlitSurface" : "blendDirectly");
  SDL_FreeSurface(target);
  SDL_FreeSurface(glow);
}
BENCHMARK(BM_BlendAtAnOpacity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw
