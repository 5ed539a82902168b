// Speed of the texts: filling the placeholders of a string-table text, which is one pass
// over the text whatever it holds (the complexity reported should be O(N)).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "locales/strings.h"

namespace bw {
namespace {

void BM_FillPlaceholders(benchmark::State& state) {
  std::string text;
  for (long i = 0; i < state.range(0); ++i) text += "{1}";
  const std::vector<Value> args = {Value(1500.0)};
  for (auto _ : state) benchmark::DoNotOptimize(strings::fill(text, args));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillPlaceholders)->RangeMultiplier(10)->Range(1000, 100'000)->Complexity();

}  // namespace
}  // namespace bw
