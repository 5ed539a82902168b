/*
 * Handles calendar dates as day counts, so that neighbouring dates differ by one, and derives from
 * them a date's deal and the streaks. parseDate() is where text gets checked; dayNumber(),
 * formatDate() and dailyDeal() take a Date as it comes. dailySummary() files results under the
 * formatted date, which dailyText() prints in date order.
 */
#include "history/daily.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "services/clock.h"

namespace bw::history {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}
// Digits only, so a sign or a space is refused; parseDate() passes two or four characters, which
// cannot overflow an int.
bool number(std::string_view text, int& out) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}
}  // namespace

std::optional<Date> parseDate(std::string_view text) {
  std::string_view y, m, d;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
  } else if (text.size() == 8) {
    y = text.substr(0, 4), m = text.substr(4, 2), d = text.substr(6, 2);
  } else {
    return std::nullopt;
  }
  Date date;
  if (!number(y, date.year) || !number(m, date.month) || !number(d, date.day)) return std::nullopt;
  // The month's range has to be settled before daysIn() uses it as an array index.
  if (date.year < 1970 || date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > daysIn(date.year, date.month)) return std::nullopt;
  return date;
}

std::string formatDate(const Date& date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

std::int64_t dayNumber(const Date& date) {
  // Days from civil (the era-based count of the proleptic Gregorian calendar).
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Years run from March, which puts the leap day last. 1970-01-01 counts as year 1969: era 4, yoe
  // 369, mp 10, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DailyDeal dailyDeal(const Date& date) {
  DailyDeal deal;
  deal.date = date;
  // Days 0, 1, 2 and 3 give levels 1, 38, 75 and 12. As 37 and 100 share no factor, 100 days in a
  // row visit each level once.
  deal.level = 1 + static_cast<int>((dayNumber(date) * 37) % kDailyLevelPool);
  deal.seed = static_cast<std::uint64_t>(date.year) * 10000 + date.month * 100 + date.day;
  return deal;
}

Date today() {
  // The clock's date is always a real one from 1970 to 9999.
  return parseDate(clock().localDate()).value_or(Date{});
}

DailySummary dailySummary(const std::vector<GameRecord>& games, const Date& today) {
  DailySummary out;
  std::set<std::int64_t> days;
  for (const GameRecord& g : games) {
    if (g.daily.empty()) continue;
    if (g.outcome != Outcome::Won && g.outcome != Outcome::OutOfTime && g.outcome != Outcome::NoMove) continue;
    const auto date = parseDate(g.daily);
    if (!date) continue;
    // Formatting the parsed date again gives "20261225" and "2026-12-25" the same entry.
    auto [it, fresh] = out.bestByDate.emplace(formatDate(*date), std::max<std::int64_t>(g.score, 0));
    if (!fresh) it->second = std::max<std::int64_t>(it->second, g.score);
    days.insert(dayNumber(*date));
  }
  int run = 0;
  std::int64_t previous = 0;
  // The set is sorted and holds a day once, however many games it had: days 10, 11, 13 give runs
  // 1, 2, 1.
  for (std::int64_t d : days) {
    run = (run > 0 && d == previous + 1) ? run + 1 : 1;
    previous = d;
    out.longestStreak = std::max(out.longestStreak, run);
  }
  const std::int64_t t = dayNumber(today);
  out.playedToday = days.count(t) > 0;
  // With days 10, 11, 13 and today 12, counting starts at 11 and stops at 9: streak 2.
  for (std::int64_t d = out.playedToday ? t : t - 1; days.count(d); --d) ++out.streak;
  return out;
}

std::string dailyText(const DailySummary& summary) {
  if (summary.bestByDate.empty()) return {};
  const std::size_t days = summary.bestByDate.size();
  std::string out = "daily deals: " + std::to_string(days) + (days == 1 ? " day" : " days") + " played, streak " +
                    std::to_string(summary.streak) + " (longest " + std::to_string(summary.longestStreak) + ")\n";
  for (const auto& [date, best] : summary.bestByDate) out += "daily " + date + ": best " + std::to_string(best) + "\n";
  return out;
}

}  // namespace bw::history
