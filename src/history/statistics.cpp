/*
 * Adds recorded games up into totals and figures per level, and writes games and figures as text.
 * countGame folds one game into the running figures; buildStatistics and summaryText rest on it.
 * Games must come oldest first, because the streak, the newest ids and the last scores follow the
 * order of the calls. The CSV lines are made from the records directly, so they include the daily
 * deals that the figures leave out.
 */
#include "history/statistics.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace bw::history {
namespace {
constexpr int kTicksPerSecond = 30;

// A field as CSV writes it: quoted when it holds a comma, a quote or a line break.
std::string field(const std::string& s) {
  // Quotes inside are doubled: a"b,c becomes "a""b,c".
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string utc(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}
}  // namespace

void countGame(Statistics& st, const GameRecord& g) {
  // Leaves before anything changes, so a daily deal neither breaks a streak nor moves lastId.
  if (!g.daily.empty()) return;
  Totals& t = st.totals;
  ++t.games;
  t.ticksPlayed += g.ticks;
  const bool won = g.outcome == Outcome::Won;
  if (won) {
    ++t.wins;
    t.longestStreak = std::max(t.longestStreak, ++t.currentStreak);
  } else {
    t.currentStreak = 0;
  }
  LevelStats& l = st.levels[g.level];
  ++l.plays;
  if (won) {
    ++l.wins;
    if (l.bestTicks == 0 || g.ticks < l.bestTicks) l.bestTicks = g.ticks;
  }
  // A bestId of 0 marks a level without a best game, so a first game that scored 0 is still taken.
  // On a tie the older game stays.
  if (g.score > l.bestScore || l.bestId == 0) {
    l.bestScore = g.score;
    l.bestId = g.id;
  }
  l.stars = std::max(l.stars, g.stars);
  l.lastId = g.id;
  if (l.lastScores.size() >= Statistics::kLastScores) {
    // Makes room for one more: at 12 scores it drops 12 - 12 + 1 = 1, and the push below brings
    // the list back to 12.
    l.lastScores.erase(l.lastScores.begin(),
                       l.lastScores.begin() + static_cast<long>(l.lastScores.size() - Statistics::kLastScores + 1));
  }
  l.lastScores.push_back(g.score);
  st.lastId = g.id;
}

Statistics buildStatistics(const std::vector<GameRecord>& games) {
  Statistics st;
  for (const GameRecord& g : games) countGame(st, g);
  return st;
}

std::string playTime(std::int64_t ticks) {
  // Rounds down to whole seconds and takes a negative count as 0: 4123 ticks are 137 seconds,
  // shown as 0:02:17.
  const std::int64_t s = std::max<std::int64_t>(ticks, 0) / kTicksPerSecond;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buffer;
}

std::string csvLines(const std::vector<GameRecord>& games) {
  std::string out;
  out.reserve(games.size() * 80);
  char seconds[32];
  for (const GameRecord& g : games) {
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(g.ticks) / kTicksPerSecond);
    // The columns must keep the order of kCsvHeader.
    out += utc(g.startedAt) + "," + std::to_string(g.level) + "," +
           std::to_string(g.seed) + "," + std::string(outcomeName(g.outcome)) + "," + std::to_string(g.score) + "," +
           std::to_string(g.cards) + "," + std::to_string(g.timeBonus) + "," + std::to_string(g.clearanceBonus) + "," +
           std::to_string(g.stars) + "," + seconds + "," + field(g.charms) + "\n";
  }
  return out;
}

std::string summaryText(const std::vector<GameRecord>& games) {
  const Statistics st = buildStatistics(games);
  const Totals& t = st.totals;
  std::string out = "games " + std::to_string(t.games) + ", wins " + std::to_string(t.wins) + " (" +
                    std::to_string(t.winPercent()) + " %), winning streak " + std::to_string(t.currentStreak) +
                    " (longest " + std::to_string(t.longestStreak) + "), time played " + playTime(t.ticksPlayed) + "\n";
  for (const auto& [level, l] : st.levels) {
    out += "level " + std::to_string(level) + ": " + std::to_string(l.plays) + " played, " + std::to_string(l.wins) +
           " won, best " + std::to_string(l.bestScore) + ", stars " + std::to_string(l.stars) +
           (l.bestTicks > 0 ? ", fastest win " + playTime(l.bestTicks) : std::string()) + "\n";
  }
  return out;
}

}  // namespace bw::history
