// Costs of the display layer: routing one touch through a full scene, and one engine frame
// with many timed actions running.
#include <benchmark/benchmark.h>

#include "core/frame_update.h"
#include "host/actions.h"
#include "host/button.h"
#include "host/label.h"
#include "host/sprite.h"
#include "host/stage.h"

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

}  // namespace
}  // namespace bw
