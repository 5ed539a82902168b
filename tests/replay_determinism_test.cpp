// A game is its seed and its inputs: every shipped level played by the automatic player
// under two seeds, kept in the history of a saved-game file, the file closed and opened
// again (a restart), each replay exported to a file, read back and played again, must end
// with the same score, outcome and length, input by input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/console.h"
#include "data/level_list.h"
#include "game/headless_session.h"
#include "history/history_table.h"
#include "history/recorder.h"
#include "history/replay_check.h"
#include "history/replay_file.h"
#include "paced_player.h"
#include "services/sqlite_store.h"

namespace bw::history {
namespace {

namespace fs = std::filesystem;

TEST(ReplayDeterminism, EveryLevelReplaysToTheSameEndAfterASaveAndARestart) {
  console::Capture quiet;
  const LevelList& levels = LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
  ASSERT_TRUE(levels.loadedFromSource());
  const fs::path dir = fs::temp_directory_path() / ("bw-determinism-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "store.db";
  std::vector<GameRecord> played;
  {
    auto store = SqliteStore::open(file).store;
    ASSERT_TRUE(store);
    HistoryTable table(*store);
    for (int level = 1; level <= levels.size(); ++level) {
      for (std::uint64_t seed : {11u, 12345u}) {
        // The first level's first game opens its help, so its closing is an input too.
        HeadlessSession game(levels, level, seed, GameData{}, level == 1 && seed == 11);
        auto recorder = std::make_shared<Recorder>(table);
        game.game().setJournal(recorder);
        game.start();
        if (level == 1 && seed == 11) {
          while (!game.helpDialogOpen() && game.frameIndex() < 300) game.tick();
          ASSERT_TRUE(game.helpDialogOpen());
          for (int i = 0; i < 20; ++i) game.tick();
          game.closeHelpDialog();
        }
        testing_rules::playToEnd(game, 4);
        ASSERT_TRUE(game.finished()) << level;
        ASSERT_TRUE(recorder->written()) << level;
        played.push_back(recorder->record());
      }
    }
  }
  // The program starts again: the history is read from the file.
  auto store = SqliteStore::open(file).store;
  ASSERT_TRUE(store);
  HistoryTable table(*store);
  ASSERT_EQ(table.games().size(), played.size());
  int wins = 0;
  for (const GameRecord& original : played) {
    const std::string where = "level " + std::to_string(original.level) + " seed " + std::to_string(original.seed);
    const auto kept = table.game(original.id);
    ASSERT_TRUE(kept) << where;
    const fs::path replayFile = dir / ("game-" + std::to_string(original.id) + ".replay");
    std::string error;
    ASSERT_TRUE(writeReplayFile(replayFile, *kept, &error)) << error;
    const ParsedReplay read = readReplayFile(replayFile);
    ASSERT_TRUE(read.game) << where << ": " << read.error;
    const HeadlessReplay again = replayWithoutScreen(levels, *read.game);
    ASSERT_TRUE(again.why.empty()) << where << ": " << again.why;
    const Divergence d = compareGames(original, again.played);
    EXPECT_TRUE(d.same) << where << ": " << divergenceLine(original, again.played, d);
    EXPECT_EQ(again.played.score, original.score) << where;
    EXPECT_EQ(again.played.outcome, original.outcome) << where;
    EXPECT_EQ(again.played.ticks, original.ticks) << where;
    wins += original.outcome == Outcome::Won ? 1 : 0;
  }
  // The automatic player wins some levels and loses others: both kinds of end are replayed.
  EXPECT_GT(wins, 0);
  EXPECT_LT(wins, static_cast<int>(played.size()));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bw::history
