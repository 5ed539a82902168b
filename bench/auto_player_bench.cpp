// Speed of the automatic player's decision (a hint costs one): open cards that are all
// aces (thousands of groups worth 11), open cards that are all twos (no group at all, the
// worst case of a search that tries groups), up to sixty open cards of a few equal values,
// and a real board after the initial fill.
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

// `open` cards, all open: rows 13, 10, 7, 4 and 1 of a thirteen-row grid (none has a card
// within two rows below it), 13 to a row; the card in slot k has face faces[k % size].
CardLayout openCardsOf(std::vector<int> faces, int open) {
  LayoutTemplate t(13, std::vector<double>(13, 0));
  int placed = 0;
  for (int row : {13, 10, 7, 4, 1})
    for (int col = 1; col <= 13 && placed < open; ++col, ++placed) t[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = 1;
  CardLayout layout(t);
  for (int id = 1; layout.slotsAreFree(); ++id)
    layout.insertCardIntoNextFreeSlot(Card::make(faces[static_cast<std::size_t>(id - 1) % faces.size()], 1, id));
  return layout;
}
CardLayout openCardsOf(int face, int open) { return openCardsOf(std::vector<int>{face}, open); }

void BM_SuggestMove_NoGroup(benchmark::State& state) {
  const CardLayout layout = openCardsOf(2, static_cast<int>(state.range(0)));
  AutoPlayer player;
  if (player.suggestMove(layout, 10).kind != AutoMove::Kind::Deal) state.SkipWithError("twos make a group?");
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(layout, 10));
  state.SetLabel("open twos: no group worth 11");
}
BENCHMARK(BM_SuggestMove_NoGroup)->Arg(10)->Arg(30)->Arg(52)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_SuggestMove_OpenAces(benchmark::State& state) {
  const CardLayout layout = openAces(static_cast<int>(state.range(0)));
  AutoPlayer player;
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(layout, 10));
}
BENCHMARK(BM_SuggestMove_OpenAces)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

// Up to sixty open cards of a few equal values: aces alone (groups of eleven), fives and
// sixes (hundreds of pairs), and ones to fours (every size of group at once).
void BM_SuggestMove_ManyEqualValues(benchmark::State& state) {
  const std::vector<std::vector<int>> mixes = {{1}, {5, 6}, {1, 2, 3, 4}};
  const auto& faces = mixes[static_cast<std::size_t>(state.range(0))];
  const CardLayout layout = openCardsOf(faces, static_cast<int>(state.range(1)));
  AutoPlayer player;
  if (player.suggestMove(layout, 10).kind != AutoMove::Kind::Match) state.SkipWithError("no group?");
  for (auto _ : state) benchmark::DoNotOptimize(player.suggestMove(layout, 10));
  state.SetLabel(state.range(0) == 0 ? "aces" : state.range(0) == 1 ? "fives and sixes" : "ones to fours");
}
BENCHMARK(BM_SuggestMove_ManyEqualValues)
    ->ArgsProduct({{0, 1, 2}, {20, 40, 60}})
    ->Unit(benchmark::kMicrosecond);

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
