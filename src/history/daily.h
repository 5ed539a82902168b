#pragma once
// The daily deal: one level and one seed a day, chosen from the local date by a fixed rule
// (docs/daily-deal.md), so every player on a date plays the same deal; and what the history
// keeps of it: the best score of each date and the streak of days played.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/game_record.h"

namespace bw::history {

struct Date {
  int year = 1970, month = 1, day = 1;
  friend bool operator==(const Date&, const Date&) = default;
};

// "2026-12-25" (also "20261225", the clock's form); none for anything else, including
// dates the calendar lacks (2026-02-29) and years outside 1970..9999.
std::optional<Date> parseDate(std::string_view text);
// "2026-12-25".
std::string formatDate(const Date& date);
// Days since 1970-01-01 (proleptic Gregorian).
std::int64_t dayNumber(const Date& date);

// The levels the rule draws from: the first 100, a number fixed by the rule so a longer
// level list does not change any date's deal.
inline constexpr int kDailyLevelPool = 100;

struct DailyDeal {
  Date date;
  int level = 1;           // 1..kDailyLevelPool
  std::uint64_t seed = 0;  // the date as the number YYYYMMDD
};
// The rule: level = 1 + (days since 1970-01-01 × 37) mod 100; seed = YYYYMMDD.
DailyDeal dailyDeal(const Date& date);

// Today's date on the program's clock (its local date).
Date today();

// What the history holds of the daily deals, seen from `today`.
struct DailySummary {
  std::map<std::string, std::int64_t> bestByDate;  // date -> best score of its finished games
  int streak = 0;         // days in a row ending today (or yesterday, while today is not yet played)
  int longestStreak = 0;  // the longest run of days in a row
  bool playedToday = false;
};
// A date counts as played when a game of its deal was finished (won, out of time or no
// move). Dates after `today` (a clock moved back) count for bests and the longest run but
// never for the current streak; nothing can become negative.
DailySummary dailySummary(const std::vector<GameRecord>& games, const Date& today);
// The lines --stats prints for it ("" while no daily deal was finished):
//   daily deals: 3 days played, streak 2 (longest 2)
//   daily 2026-12-23: best 1200
std::string dailyText(const DailySummary& summary);

}  // namespace bw::history
