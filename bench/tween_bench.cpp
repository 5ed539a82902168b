#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/frame_update.h"
#include "tween/timeline.h"
#include "tween/tween_lite.h"

namespace bw {
namespace {

// The cheapest target a tween can move, so that the figures show the engine's own cost.
class Point : public PropertyTarget {
 public:
  std::optional<double> getProperty(std::string_view name) const override {
    if (name == "x") return x;
    if (name == "y") return y;
    return std::nullopt;
  }
  bool setProperty(std::string_view name, double value) override {
    if (name == "x") x = value;
    else if (name == "y") y = value;
    else return false;
    return true;
  }
  double x = 0, y = 0;
};

constexpr int kTweens = 1000;
constexpr int kForever = 1 << 30;  // frames: no tween ends while the benchmark runs

struct Scene {
  explicit Scene(int offset) {
    console::Capture quiet;  // the first renders print their init lines
    timeline = Timeline::make();
    for (int i = 0; i < kTweens; ++i) {
      auto point = std::make_shared<Point>();
      points.push_back(point);
      timeline->append(TweenLite::make(point, kForever, {.to = {{"x", 800}, {"y", 480}}}), offset);
    }
    engineUpdate().step(0);  // first renders: start values read
  }
  ~Scene() {
    console::Capture quiet;
    timeline->destroy();
  }
  std::shared_ptr<Timeline> timeline;
  std::vector<std::shared_ptr<Point>> points;
};

// One step of a timeline whose 1,000 tweens each move two properties; the per-item figure
// is the cost of one tween render.
void BM_TimelineStepLiveTweens(benchmark::State& state) {
  Scene scene(0);
  for (auto _ : state) engineUpdate().step(1.0 / 60);
  benchmark::DoNotOptimize(scene.points.front()->x);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TimelineStepLiveTweens);

// One step with 1,000 tweens still waiting for their offset: only their start times are read.
void BM_TimelineStepWaitingTweens(benchmark::State& state) {
  Scene scene(kForever);
  for (auto _ : state) engineUpdate().step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TimelineStepWaitingTweens);

}  // namespace
}  // namespace bw
