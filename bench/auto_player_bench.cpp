// Speed of the automatic player's decision (a hint costs one): open cards that are all
// aces (thousands of groups worth 11), open cards that are all twos (no group at all, the
// worst case of a search that tries groups), and a real board after the initial fill.
#include <benchmark/benchmark.h>

#include "core/console.h"
#include "data/card_layout.h"
#include "data/level_list.h"
#include "game/auto_player.h"
#include "game/headless_session.h"

namespace bw {
namespace {

// The rules print a line per task and draw; the benchmarks keep them quiet.
const bool quietConsole = (console::setSink([](std::string_view) {}), true);

// `open` aces, all open: row 7, then row 4, then row 1 (rows 4 and 1 have nothing within
// two rows below them).
CardLayout openAces(int open) {
  LayoutTemplate t(7, std::vector<double>(13, 0));
  int placed = 0;
  for (int row : {7, 4, 1})
    for (int col = 1; col <= 13 && placed < open; ++col, ++placed) t[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = 1;
  CardLayout layout(t);
  for (int id = 1; layout.slotsAreFree(); ++id) layout.insertCardIntoNextFreeSlot(Card::make(1, 1, id));
  return layout;
}

// `open` cards of one face, all open: rows 10, 7, 4 and 1 of a ten-row grid (none has a
// card within two rows below it), 13 to a row.
CardLayout openCardsOf(int face, int open) {
  LayoutTemplate t(10, std::vector<double>(13, 0));
  int placed = 0;
  for (int row : {10, 7, 4, 1})
    for (int col = 1; col <= 13 && placed < open; ++col, ++placed) t[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = 1;
  CardLayout layout(t);
  for (int id = 1; layout.slotsAreFree(); ++id) layout.insertCardIntoNextFreeSlot(Card::make(face, 1, id));
  return layout;
}

void BM_SuggestMove_NoGroup(benchmark::State& state) {
  const CardLayout layout = openCardsOf(2, static_cast<int>(state.range(0)));
  AutoPlayer player;
  if (player.suggestMove(layout, 10).kind != AutoMove::Kind::Deal) state.SkipWithError("twos make a group?");
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(layout, 10));
  state.SetLabel("open twos: no group worth 11");
}
BENCHMARK(BM_SuggestMove_NoGroup)->Arg(10)->Arg(30)->Arg(52)->Unit(benchmark::kMicrosecond);

void BM_SuggestMove_OpenAces(benchmark::State& state) {
  const CardLayout layout = openAces(static_cast<int>(state.range(0)));
  AutoPlayer player;
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(layout, 10));
}
BENCHMARK(BM_SuggestMove_OpenAces)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_SuggestMove_AfterFill(benchmark::State& state) {
  const LevelList& levels = LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
  HeadlessSession game(levels, static_cast<int>(state.range(0)), 1);
  game.start();
  while (!game.inputEnabled()) game.tick();
  AutoPlayer player;
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(*game.engine().board_handler()));
}
BENCHMARK(BM_SuggestMove_AfterFill)->Arg(3)->Arg(120)->Arg(230)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bw
