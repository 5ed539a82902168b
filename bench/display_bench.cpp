// Costs of the display layer: routing one touch through a full scene, one engine frame
// with many timed actions running, and one frame of a still screen (what the desktop runs
// for every frame it slept through when it wakes).
#include <benchmark/benchmark.h>

#include "core/frame_update.h"
#include "core/state_machine.h"
#include "display/scheduler.h"
#include "display/actions.h"
#include "display/button.h"
#include "display/label.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "kit/screen.h"

namespace bw {
namespace {

// A game-screen-like scene of 500 nodes: 25 panels of 19 children (sprites, labels and a
// button each), the buttons spread over the screen.
StagePtr sceneOf500() {
  auto stage = std::make_shared<Stage>();
  int made = 1;  // the stage
  for (int p = 0; p < 25; ++p) {
    auto panel = Node::create();
    panel->setPosition((p % 5) * 160, (p / 5) * 96);
    stage->addChild(panel);
    ++made;
    for (int c = 0; c < 19 && made < 500; ++c, ++made) {
      NodePtr child;
      if (c == 0) {
        auto b = std::make_shared<Button>();
        b->setContentSize(60, 40);
        b->setPosition(40, 30);
        b->onTouchUpInside([] {});
        child = b;
      } else if (c % 3 == 0) {
        child = Label::create("123", "default", 18);
      } else {
        auto s = std::make_shared<Sprite>();
        s->setContentSize(74, 126);
        child = s;
      }
      panel->addChild(child);
    }
  }
  return stage;
}

void BM_TouchDispatch500Nodes(benchmark::State& state) {
  StagePtr stage = sceneOf500();
  for (auto _ : state) {
    stage->touchBegan({680, 400});  // the last panel's button: the deepest search
    stage->touchEnded({680, 400});
  }
  state.SetLabel("one tap (began + ended)");
}
BENCHMARK(BM_TouchDispatch500Nodes)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200Actions(benchmark::State& state) {
  engineUpdate().reset();
  std::vector<NodePtr> nodes;
  for (int i = 0; i < 200; ++i) {
    auto n = Node::create();
    // Endless so every frame has all 200 running: a move, a scale and a delay in turn.
    n->runAction(repeat(sequence({moveTo(0.5, 400, 240), scaleTo(0.3, 1.5), delay(0.2), moveTo(0.5, 0, 0)}), 0));
    nodes.push_back(n);
  }
  for (auto _ : state) engineUpdate().step(1.0 / 30);
  state.SetLabel("engine frame, 200 running actions");
  engineUpdate().reset();
}
BENCHMARK(BM_FrameWith200Actions)->Unit(benchmark::kMicrosecond);

// A screen with nothing scheduled: a still picture, its timeline empty.
class StillScreen : public Screen {
 public:
  StillScreen() : Screen("Still") {}

 protected:
  void build() override { root()->addChild(Sprite::create()); }
  std::int64_t idleTicks() const override { return FrameUpdate::kQuietForever; }
};

void BM_QuietFrameOfAStillScreen(benchmark::State& state) {
  engineUpdate().reset();
  StateMachine machine;
  machine.setBuilder(1, [] { return std::make_shared<StillScreen>(); });
  machine.attach(engineUpdate());
  displayScheduler().wake();
  machine.changeState(1);
  engineUpdate().step(1.0 / 30);
  if (engineUpdate().quietFrames() != FrameUpdate::kQuietForever) state.SkipWithError("the screen is not still");
  for (auto _ : state) engineUpdate().step(1.0 / 30);
  state.SetLabel("engine frame slept through, caught up on waking");
  machine.reset();
  engineUpdate().reset();
}
BENCHMARK(BM_QuietFrameOfAStillScreen)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace bw
