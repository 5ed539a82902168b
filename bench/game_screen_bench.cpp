// One frame of the game screen at its busiest: level 3 (27 cards in the formation, 25 in
// the pile, 5 extra cards under it: 57 card views), a match of three cards with rainbow
// jewels and score pops in flight while a deal moves three cards at once (hand 2 to the
// burn, hand 1 to hand 2, the pile to hand 1), and the score counting up. Measured for
// the logic and the tweens alone (the engine's frame and the game's tick), and with the
// software renderer drawing it. Each measured frame gets a freshly set-up screen, five
// frames into its tweens; the set-up is not timed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core_load.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "services/clock.h"
#include "display/display.h"
#include "display/scheduler.h"
#include "services/store.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resources.h"
#include "platform/sdl/viewport.h"
#include "view/board_view.h"
#include "view/game_view.h"

namespace {

using namespace bw;

struct Quiet {
  MemoryStore store;
  ManualClock clock{1800000000};
  console::Sink previous = console::setSink([](std::string_view) {});
  Quiet() {
    Message::setTemplates(MsgTypes::all);
    setStore(&store);
    setClock(&clock);
    store.setInt("tipshow", 1);
    display::resetStage();
    displayScheduler().wake();
  }
  ~Quiet() {
    display::resetStage();
    setClock(nullptr);
    setStore(nullptr);
    console::setSink(std::move(previous));
  }
};

// A game screen of level 3, seed 1, in the middle of a match and a deal.
class BusyScreen {
 public:
  BusyScreen() {
    auto game = std::make_shared<Game>(gameData(), GameSetup{.seed = 1, .level = 3});
    view_ = std::make_shared<GameView>(gameData(), game);
    view_->start();
    frames(12);
    BoardView& board = *view_->boardView();
    board.deckController()->createExtraCards(5);
    // Two deals fill the hand places; the third moves three cards at once.
    for (int deal = 0; deal < 2; ++deal) {
      view_->onDeckIsClicked();
      frames(30);
    }
    std::string ids;
    int n = 0;
    for (const auto& [id, card] : board.cardsOnBoard()) {
      if (!card->isEnabled() || n == 3) continue;
      ids += (ids.empty() ? "" : ",") + std::to_string(id);
      ++n;
    }
    view_->onDeckIsClicked();
    frames(1);
    view_->game().sendMessage(Message(MsgTypes::removeCardsWithId,
                                      Table::make({{"ids", ids}, {"scores", "300,300,300"}, {"bonus", 45}, {"jewel", 3},
                                                   {"highestRow", 4}})));
    view_->increaseScoreNow(945);
    frames(4);
    cardViews_ = board.cardsOnBoardCount() + board.deckController()->getNumberOfCardsInDeck();
  }
  ~BusyScreen() {
    view_->stop();
    view_->destroy();
  }
  void frame() {
    engineUpdate().step(1.0 / 30);
    view_->tick(frame_++);
  }
  int cardViews() const { return cardViews_; }

 private:
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::shared_ptr<GameView> view_;
  long long frame_ = 0;
  int cardViews_ = 0;
};

void BM_GameScreenBusiestFrameLogic(benchmark::State& state) {
  Quiet quiet;
  int cards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<BusyScreen>();
    cards = screen->cardViews();
    state.ResumeTiming();
    screen->frame();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(cards) + " card views; a match with jewels and pops during a three-card deal");
}
// Fixed counts: every measured frame costs a whole level set up around it.
BENCHMARK(BM_GameScreenBusiestFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_GameScreenBusiestFrameSoftware(benchmark::State& state) {
  Quiet quiet;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::Resources resources(sdlRenderer);
    sdl::SceneRenderer renderer(sdlRenderer, resources);
    const auto viewport = sdl::Viewport::fit(800, 480);
    for (auto _ : state) {
      state.PauseTiming();
      auto screen = std::make_unique<BusyScreen>();
      // Textures and captions are made at the first drawing; this frame draws warm.
      renderer.renderFrame(*display::currentStage(), viewport);
      state.ResumeTiming();
      screen->frame();
      renderer.renderFrame(*display::currentStage(), viewport);
      benchmark::DoNotOptimize(surface->pixels);
      state.PauseTiming();
      screen.reset();
      state.ResumeTiming();
    }
  }
  SDL_DestroyRenderer(sdlRenderer);
  SDL_FreeSurface(surface);
  state.SetLabel("800x480, logic and drawing");
}
BENCHMARK(BM_GameScreenBusiestFrameSoftware)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
