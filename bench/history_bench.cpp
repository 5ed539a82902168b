// The history's costs: recording one input, building the statistics of 100,000 games,
// reading them from the file, and opening a saved game with a large history against an
// empty one (start-up); the file's size with 100,000 games is a counter. The games are
// real ones: levels played at a person's pace (HumanPlayer), their inputs recorded,
// repeated with other seeds and outcomes up to the count.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/console.h"
#include "data/level_list.h"
#include "game/auto_play.h"
#include "game/headless_session.h"
#include "history/daily.h"
#include "history/history_table.h"
#include "history/recorder.h"
#include "history/replay_file.h"
#include "history/statistics.h"
#include "services/sqlite_store.h"

namespace bw::history {
namespace {

namespace fs = std::filesystem;
const bool quietConsole = (console::setSink([](std::string_view) {}), true);
constexpr int kGames = 100'000;

const LevelList& levels() { return LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json"); }

// Real games, one per level for the first levels, played at the first person's pace.
const std::vector<GameRecord>& sampleGames() {
  static const std::vector<GameRecord> games = [] {
    std::vector<GameRecord> out;
    const HumanPace& pace = humanPaces().front();
    for (int level = 1; level <= std::min(levels().size(), 40); ++level) {
      MemoryGameLog log;
      auto recorder = std::make_shared<Recorder>(log);
      HeadlessSession game(levels(), level, static_cast<std::uint64_t>(level));
      game.game().setJournal(recorder);
      game.start();
      AutoPlayDriver driver(game, pace, static_cast<std::uint64_t>(level));
      while (!game.finished() && game.frameIndex() < 20000) {
        driver.beforeTick();
        game.tick();
      }
      out.push_back(recorder->record());
    }
    return out;
  }();
  return games;
}

std::vector<GameRecord> manyGames(int count) {
  std::vector<GameRecord> out;
  out.reserve(static_cast<std::size_t>(count));
  const auto& sample = sampleGames();
  for (int i = 0; i < count; ++i) {
    GameRecord g = sample[static_cast<std::size_t>(i) % sample.size()];
    g.id = i + 1;
    g.seed = static_cast<std::uint64_t>(i);
    g.startedAt = 1'766'620'800 + i * 200LL;
    // One game in 200 a daily deal, about one a day.
    if (i % 200 == 0) g.daily = formatDate(Date{2020 + i / 73'000, 1 + (i / 6'000) % 12, 1 + (i / 200) % 28});
    out.push_back(std::move(g));
  }
  return out;
}

// A saved-game file holding `count` games, made once per count.
fs::path fileWith(int count) {
  const fs::path path = fs::temp_directory_path() / ("bw-history-bench-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(count) + ".db");
  if (fs::exists(path)) return path;
  auto store = SqliteStore::open(path).store;
  store->setInt("usercoins", 100);
  HistoryTable table(*store);
  sqlite3_exec(store->connection(), "BEGIN", nullptr, nullptr, nullptr);
  for (GameRecord& g : manyGames(count)) table.add(g);
  sqlite3_exec(store->connection(), "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_exec(store->connection(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  return path;
}

void BM_RecordOneInput(benchmark::State& state) {
  MemoryGameLog log;
  auto recorder = std::make_unique<Recorder>(log);
  std::int64_t tick = 0;
  for (auto _ : state) {
    recorder->input("card", 17, ++tick, 1200);
    if (recorder->record().events.size() > 10'000) {
      state.PauseTiming();
      recorder = std::make_unique<Recorder>(log);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecordOneInput);

// A whole level's inputs as the table packs them (at the end of a game, once).
void BM_PackAGamesInputs(benchmark::State& state) {
  // The game with the most inputs of the sample.
  const auto& sample = sampleGames();
  const GameRecord& g = *std::max_element(sample.begin(), sample.end(), [](const auto& a, const auto& b) {
    return a.events.size() < b.events.size();
  });
  for (auto _ : state) benchmark::DoNotOptimize(packEvents(g.events));
  state.counters["inputs"] = static_cast<double>(g.events.size());
}
BENCHMARK(BM_PackAGamesInputs);

void BM_BuildStatistics100k(benchmark::State& state) {
  std::vector<GameRecord> games = manyGames(kGames);
  for (auto& g : games) g.events.clear();  // as the table hands them over
  for (auto _ : state) benchmark::DoNotOptimize(buildStatistics(games));
}
BENCHMARK(BM_BuildStatistics100k)->Unit(benchmark::kMillisecond);

void BM_ReadGames100kFromTheFile(benchmark::State& state) {
  const fs::path path = fileWith(kGames);
  auto store = SqliteStore::open(path).store;
  HistoryTable table(*store);
  for (auto _ : state) benchmark::DoNotOptimize(table.games());
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadGames100kFromTheFile)->Unit(benchmark::kMillisecond);

// What the statistics panel reads when it opens: the running totals, and the daily deals'
// games for their summary.
void BM_OpenTheStatistics100k(benchmark::State& state) {
  const fs::path path = fileWith(kGames);
  auto store = SqliteStore::open(path).store;
  HistoryTable table(*store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.statistics());
    benchmark::DoNotOptimize(dailySummary(table.dailyGames(), Date{2026, 12, 25}));
  }
}
BENCHMARK(BM_OpenTheStatistics100k)->Unit(benchmark::kMillisecond);

// The same added up from every game's summary row (what a file read as it stands from
// before the running totals costs, and what the migration reads once).
void BM_AddUpTheStatisticsFromTheGames100k(benchmark::State& state) {
  const fs::path path = fileWith(kGames);
  auto store = SqliteStore::open(path).store;
  HistoryTable table(*store);
  for (auto _ : state) benchmark::DoNotOptimize(buildStatistics(table.summaries()));
}
BENCHMARK(BM_AddUpTheStatisticsFromTheGames100k)->Unit(benchmark::kMillisecond);

// Recording one game at its end: its row and the running totals, in one transaction.
void BM_RecordAGameWithItsTotals(benchmark::State& state) {
  const fs::path path = fs::temp_directory_path() / ("bw-history-bench-" + std::to_string(::getpid()) + "-add.db");
  auto store = SqliteStore::open(path).store;
  HistoryTable table(*store);
  GameRecord g = sampleGames().front();
  for (auto _ : state) benchmark::DoNotOptimize(table.add(g));
  for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + end);
}
BENCHMARK(BM_RecordAGameWithItsTotals)->Unit(benchmark::kMillisecond);

// What start-up does with the saved game: open it, the history table on it, read the
// wallet. With an empty history and with 100,000 games.
void BM_OpenSavedGame(benchmark::State& state) {
  const fs::path path = fileWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto store = openStoreFile(path, StoreOrigin::Named);
    auto* onDisk = dynamic_cast<SqliteStore*>(store.get());
    HistoryTable table(*onDisk);
    benchmark::DoNotOptimize(store->getInt("usercoins", 0));
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_OpenSavedGame)->Arg(0)->Arg(kGames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw::history
