// Speed of the rules: the possible-move test in its worst case (open cards that are all
// worth 2, so no group makes 11), one engine tick in play, and a whole level played
// headless by the automatic player at a human pace.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/paced_player.h"
#include "../tests/ordered_search.h"
#include "core/console.h"
#include "data/level_list.h"
#include "game/find_permutation.h"
#include "game/headless_session.h"

namespace bw {
namespace {

// The console is silenced for the whole run: the rules print a line per task and draw.
struct QuietConsole {
  QuietConsole() { console::setSink([](std::string_view) {}); }
};
const QuietConsole quietConsole;

void BM_PossibleMove_ReachableSums(benchmark::State& state) {
  const std::vector<int> values(static_cast<std::size_t>(state.range(0)), 2);
  for (auto _ : state) benchmark::DoNotOptimize(FindPermutation::DoIt(values, 11));
}
BENCHMARK(BM_PossibleMove_ReachableSums)->Arg(10)->Arg(20)->Arg(30);

void BM_PossibleMove_OrderedSearch(benchmark::State& state) {
  const std::vector<int> values(static_cast<std::size_t>(state.range(0)), 2);
  for (auto _ : state) benchmark::DoNotOptimize(testing_rules::orderedSearch(values, 11));
}
BENCHMARK(BM_PossibleMove_OrderedSearch)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
// 30 open cards take the ordered search seconds: one run is enough to show it.
BENCHMARK(BM_PossibleMove_OrderedSearch)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

const LevelList& shippedLevels() { return LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json"); }

// A game of level 3 brought into play; its clock runs until the session is replaced.
std::unique_ptr<HeadlessSession> gameInPlay(std::uint64_t seed) {
  auto game = std::make_unique<HeadlessSession>(shippedLevels(), 3, seed);
  game->start();
  while (!game->inputEnabled()) game->tick();
  return game;
}

void BM_EngineTickInPlay(benchmark::State& state) {
  std::uint64_t seed = 1;
  auto game = gameInPlay(seed);
  for (auto _ : state) {
    if (game->engine().getTicksLeft() <= 1) {
      state.PauseTiming();
      game = gameInPlay(++seed);
      state.ResumeTiming();
    }
    game->tick();
  }
}
BENCHMARK(BM_EngineTickInPlay);

void BM_WholeLevelHeadless(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::uint64_t seed = 1;
  long long ticks = 0;
  for (auto _ : state) {
    HeadlessSession game(shippedLevels(), level, seed++);
    game.start();
    ticks += testing_rules::playToEnd(game).ticks;
  }
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["ticks_per_level"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevelHeadless)->Arg(3)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
