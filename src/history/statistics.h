#pragma once
// What the history adds up to: per level and in total, and the last scores of a level,
// built from the recorded games in one pass (the statistics screen, --stats).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "history/game_record.h"

namespace bw::history {

struct LevelStats {
  int plays = 0;
  int wins = 0;
  int bestScore = 0;
  std::int64_t bestTicks = 0;  // the shortest win, 0 while there is none
  int stars = 0;               // the most stars of a game
  std::int64_t bestId = 0;     // the game of the best score (0 none)
  std::int64_t lastId = 0;     // the level's newest game
  std::vector<int> lastScores; // the newest scores, oldest first (at most kLastScores)
  friend bool operator==(const LevelStats&, const LevelStats&) = default;
};

struct Totals {
  int games = 0;
  int wins = 0;
  int currentStreak = 0;   // wins in a row up to the newest game
  int longestStreak = 0;
  std::int64_t ticksPlayed = 0;
  int winPercent() const { return games == 0 ? 0 : static_cast<int>(wins * 100LL / games); }
  friend bool operator==(const Totals&, const Totals&) = default;
};

struct Statistics {
  static constexpr std::size_t kLastScores = 12;
  Totals totals;
  std::map<int, LevelStats> levels;  // only the levels played
  std::int64_t lastId = 0;           // the newest game of all
  friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The daily deals are kept apart from the levels (their own table of dates, daily.h).
Statistics buildStatistics(const std::vector<GameRecord>& games);
// One game more, after every game counted so far (the history's running totals add each
// game so; buildStatistics is this over every game in order).
void countGame(Statistics& stats, const GameRecord& game);

// "h:mm:ss" of game ticks at 30 to the second.
std::string playTime(std::int64_t ticks);

// The export: one line per game under the header, oldest first.
inline constexpr const char* kCsvHeader =
    "started_at,level,seed,outcome,score,cards,time_bonus,clearance_bonus,stars,seconds,charms";
std::string csvLines(const std::vector<GameRecord>& games);
// A short summary for people.
std::string summaryText(const std::vector<GameRecord>& games);

}  // namespace bw::history
