#pragma once
// The pixels a benchmark's frames drew and, of those, the ones whose scenery came from a
// kept backdrop, reported as the benchmark's "pixels" and "restored" counters a frame.
#include <benchmark/benchmark.h>

#include "platform/sdl/renderer.h"

namespace bw {

struct DrawnPixels {
  long drawn = 0, restored = 0;
  void add(const sdl::SceneRenderer& renderer) {
    for (const SDL_Rect& r : renderer.redrawnAreas()) drawn += static_cast<long>(r.w) * r.h;
    for (const SDL_Rect& r : renderer.restoredAreas()) restored += static_cast<long>(r.w) * r.h;
  }
  void report(benchmark::State& state) const {
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["restored"] = benchmark::Counter(static_cast<double>(restored), benchmark::Counter::kAvgIterations);
  }
};

}  // namespace bw
