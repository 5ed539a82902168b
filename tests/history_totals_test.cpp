// The history's running totals: kept in each game's own transaction, they add up to what
// a full read of the games adds up to, over random histories and across restarts; a file
// from before them gains them, built from its games, with every key and row kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/console.h"
#include "history/history_table.h"
#include "history/statistics.h"
#include "saved_game_file.h"
#include "services/sqlite_store.h"

namespace bw::history {
namespace {

namespace fs = std::filesystem;

class HistoryTotals : public test_support::SavedGameFileTest {
 protected:
  // A game as random as the game writes them: a few levels, every outcome, some daily.
  static GameRecord randomGame(std::mt19937& rng) {
    GameRecord g;
    const Outcome outcomes[] = {Outcome::Won,  Outcome::Won,       Outcome::OutOfTime,
                                Outcome::NoMove, Outcome::Restarted, Outcome::Left, Outcome::Closed};
    g.outcome = outcomes[rng() % std::size(outcomes)];
    g.level = 1 + static_cast<int>(rng() % 6);
    g.score = static_cast<int>(rng() % 40000);
    g.cards = g.score;
    g.ticks = 1 + static_cast<std::int64_t>(rng() % 5000);
    g.stars = g.outcome == Outcome::Won ? 1 + static_cast<int>(rng() % 3) : 0;
    g.startedAt = 1'766'620'800 + static_cast<std::int64_t>(rng() % 100000);
    if (rng() % 8 == 0) g.daily = "2026-12-" + std::to_string(10 + rng() % 15);
    g.version = "0.1.0";
    g.events = {{0, ReplayEvent::Kind::Card, 3, 0}};
    return g;
  }

  console::Capture quiet_;
};

TEST_F(HistoryTotals, TheRunningTotalsAddUpToAFullReadOverRandomHistories) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SetUp();
    std::mt19937 rng(seed);
    auto store = SqliteStore::open(path_).store;
    ASSERT_TRUE(store);
    auto table = std::make_unique<HistoryTable>(*store);
    const int count = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) {
      GameRecord g = randomGame(rng);
      ASSERT_TRUE(table->add(g)) << "seed " << seed;
      if (rng() % 10 == 0) {
        // A restart in between.
        table.reset();
        store = SqliteStore::open(path_).store;
        ASSERT_TRUE(store);
        table = std::make_unique<HistoryTable>(*store);
      }
    }
    const Statistics full = buildStatistics(table->games());
    EXPECT_EQ(table->statistics(), full) << "seed " << seed;
    // The daily deals' games, read through their own index, are the daily games of the full read.
    std::vector<std::pair<std::int64_t, int>> daily, dailyInFull;
    for (const GameRecord& g : table->dailyGames()) daily.emplace_back(g.id, g.score);
    for (const GameRecord& g : table->games()) {
      if (!g.daily.empty()) dailyInFull.emplace_back(g.id, g.score);
    }
    EXPECT_EQ(daily, dailyInFull) << "seed " << seed;
    EXPECT_EQ(full.totals.games + static_cast<int>(daily.size()), count) << "seed " << seed;
    // The same read as it stands, as --stats reads it.
    std::string why;
    auto readOnly = HistoryTable::readOnly(path_, &why);
    ASSERT_TRUE(readOnly) << why;
    EXPECT_EQ(readOnly->statistics(), full) << "seed " << seed;
    TearDown();
  }
}

TEST_F(HistoryTotals, AFileOfTheTableAloneKeepsEveryKeyAndRowAndGainsItsTotals) {
  std::mt19937 rng(7);
  {
    auto store = SqliteStore::open(path_).store;
    ASSERT_TRUE(store);
    store->setInt("usercoins", 345);
    store->setInt("h3", 41000);
    HistoryTable table(*store);
    for (int i = 0; i < 40; ++i) {
      GameRecord g = randomGame(rng);
      ASSERT_TRUE(table.add(g));
    }
  }
  // The file as the previous version wrote it: the games table and its index, version 1.
  sql("DROP TABLE games_by_level; DROP TABLE games_totals; DROP INDEX games_daily; PRAGMA user_version = 1");
  ASSERT_EQ(sql("SELECT name FROM sqlite_schema WHERE name LIKE 'games%' ORDER BY name"), "games\ngames_summary\n");
  const std::string keys = sql("SELECT key, value FROM kv ORDER BY key");
  const std::string rows = sql("SELECT * FROM games ORDER BY id");
  {
    // Read as it stands first (--stats): nothing is migrated, the statistics add up all the same.
    std::string why;
    auto readOnly = HistoryTable::readOnly(path_, &why);
    ASSERT_TRUE(readOnly) << why;
    EXPECT_EQ(readOnly->statistics(), buildStatistics(readOnly->games()));
    EXPECT_EQ(sql("PRAGMA user_version"), "1\n");
  }
  auto opened = openStoreFile(path_, StoreOrigin::Named);
  auto* store = dynamic_cast<SqliteStore*>(opened.get());
  ASSERT_NE(store, nullptr);
  HistoryTable table(*store);
  EXPECT_EQ(table.status(), HistoryTable::Status::Ready);
  EXPECT_EQ(sql("PRAGMA user_version"), "2\n");
  EXPECT_EQ(sql("SELECT key, value FROM kv ORDER BY key"), keys);
  EXPECT_EQ(sql("SELECT * FROM games ORDER BY id"), rows);
  EXPECT_EQ(sql("SELECT count(*) FROM games_totals"), "1\n");
  EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
  const Statistics full = buildStatistics(table.games());
  EXPECT_EQ(table.statistics(), full);
  EXPECT_GT(full.totals.games, 0);
  GameRecord g = randomGame(rng);
  g.daily.clear();
  ASSERT_TRUE(table.add(g));
  EXPECT_EQ(table.statistics(), buildStatistics(table.games()));
}

TEST_F(HistoryTotals, TotalsEditedOutOfWhatTheGameWritesAreAddedUpFromTheGamesAndMadeAgain) {
  std::mt19937 rng(3);
  auto store = SqliteStore::open(path_).store;
  ASSERT_TRUE(store);
  HistoryTable table(*store);
  for (int i = 0; i < 10; ++i) {
    GameRecord g = randomGame(rng);
    g.daily.clear();
    ASSERT_TRUE(table.add(g));
  }
  const struct {
    const char* name;
    const char* edit;
  } cases[] = {
      {"wins above games", "UPDATE games_totals SET wins = games + 1"},
      {"a level's scores not numbers", "UPDATE games_by_level SET last_scores = 'many'"},
      {"a text for a count", "UPDATE games_by_level SET plays = 'lots'"},
      {"the totals' row gone", "DELETE FROM games_totals"},
  };
  for (const auto& c : cases) {
    sql(c.edit);
    EXPECT_EQ(table.statistics(), buildStatistics(table.games())) << c.name;
    GameRecord g = randomGame(rng);
    g.daily.clear();
    ASSERT_TRUE(table.add(g)) << c.name;
    EXPECT_EQ(table.statistics(), buildStatistics(table.games())) << c.name;
  }
}

}  // namespace
}  // namespace bw::history
