#pragma once
// The record of every game played: the history's interface, the one the program writes to
// (gameLog(): the saved-game file's table, history_table.h) and a log in memory for runs
// that keep no saved game (the demonstration, tests).
#include <cstdint>
#include <optional>
#include <vector>

#include "history/game_record.h"
#include "history/statistics.h"

namespace bw::history {

class GameLog {
 public:
  virtual ~GameLog() = default;
  // Writes the game as one transaction and gives it its id; false (said on the console)
  // when it could not be kept.
  virtual bool add(GameRecord& game) = 0;
  // Every game, oldest first, without their inputs (what the statistics need).
  virtual std::vector<GameRecord> games() = 0;
  // Every game, oldest first, with only what the statistics add up (id, level, outcome,
  // score, ticks, stars, daily): the others stay default. Quicker to read than games().
  virtual std::vector<GameRecord> summaries() { return games(); }
  // What the statistics add up to: by default built from summaries(); the saved-game
  // file keeps it as running totals, so it does not read every game.
  virtual Statistics statistics() { return buildStatistics(summaries()); }
  // The daily deals' games, oldest first, with what their summary needs (id, outcome,
  // score, daily).
  virtual std::vector<GameRecord> dailyGames();
  // One game with its inputs; none when there is no such id.
  virtual std::optional<GameRecord> game(std::int64_t id) = 0;
  // The newest game's id, 0 while there is none.
  virtual std::int64_t lastId() = 0;
};

class MemoryGameLog final : public GameLog {
 public:
  bool add(GameRecord& game) override;
  std::vector<GameRecord> games() override;
  std::optional<GameRecord> game(std::int64_t id) override;
  std::int64_t lastId() override { return kept_.empty() ? 0 : kept_.back().id; }
  const std::vector<GameRecord>& kept() const { return kept_; }

 private:
  std::vector<GameRecord> kept_;
};

// The log the program writes to; replaceable (nullptr restores a built-in memory log).
GameLog& gameLog();
void setGameLog(GameLog* replacement);

}  // namespace bw::history
