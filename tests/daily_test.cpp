// The daily deal: the rule that picks a date's level and seed (a fixed table: the rule must
// never change for a date), the dates it accepts, the best of each date and the streak of
// days played, and the deal played in the program: without a heart, leaving the level's
// own records alone, keeping its date when the clock moves, with "copy" putting the share
// text on the clipboard in the current language; and --daily's argument errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/daily.h"
#include "platform/options.h"
#include "map_test_support.h"
#include "program_run.h"

namespace bw {
namespace {

using history::Date;
using history::GameRecord;
using history::Outcome;

TEST(DailyRule, EachDateHasItsFixedLevelAndSeed) {
  const struct {
    const char* date;
    std::int64_t day;
    int level;
    std::uint64_t seed;
  } cases[] = {
      {"1970-01-01", 0, 1, 19700101},        {"2000-02-29", 11016, 93, 20000229},
      {"2024-02-28", 19781, 98, 20240228},   {"2024-02-29", 19782, 35, 20240229},
      {"2024-03-01", 19783, 72, 20240301},   {"2025-12-31", 20453, 62, 20251231},
      {"2026-01-01", 20454, 99, 20260101},   {"2026-12-25", 20812, 45, 20261225},
      {"2026-12-31", 20818, 67, 20261231},   {"2027-01-01", 20819, 4, 20270101},
      {"2100-02-28", 47540, 81, 21000228},   {"2100-03-01", 47541, 18, 21000301},
      {"9999-12-31", 2932896, 53, 99991231},
  };
  for (const auto& c : cases) {
    const auto date = history::parseDate(c.date);
    ASSERT_TRUE(date) << c.date;
    EXPECT_EQ(history::formatDate(*date), c.date);
    EXPECT_EQ(history::dayNumber(*date), c.day) << c.date;
    const auto deal = history::dailyDeal(*date);
    EXPECT_EQ(deal.level, c.level) << c.date;
    EXPECT_EQ(deal.seed, c.seed) << c.date;
  }
}

TEST(DailyRule, OnlyRealDatesAreAccepted) {
  EXPECT_EQ(history::parseDate("20261225"), (Date{2026, 12, 25}));  // the clock's form
  for (const char* bad : {"", "2026-02-29", "2100-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "2026-04-31",
                          "1969-12-31", "2026-1-01", "26-12-25", "2026/12/25", "abcd-ef-gh", "2026-12-25x",
                          "+026-12-25", "2026-12- 5"}) {
    EXPECT_FALSE(history::parseDate(bad)) << bad;
  }
}

GameRecord daily(const char* date, Outcome outcome, std::int64_t score) {
  GameRecord g;
  g.daily = date;
  g.outcome = outcome;
  g.score = score;
  return g;
}

TEST(DailySummary, BestOfEachDateAndTheStreakOfDaysPlayed) {
  std::vector<GameRecord> games = {
      daily("2026-12-22", Outcome::Won, 900),      daily("2026-12-23", Outcome::OutOfTime, 300),
      daily("2026-12-23", Outcome::Won, 1200),     daily("2026-12-23", Outcome::NoMove, 500),
      daily("2026-12-24", Outcome::Left, 5000),    // left unfinished: neither a best nor a day played
      daily("2026-12-20", Outcome::Won, 100),      // a lone day before a gap
  };
  GameRecord level;  // a level's game is no daily
  level.outcome = Outcome::Won;
  level.score = 99999;
  games.push_back(level);

  auto s = history::dailySummary(games, Date{2026, 12, 23});
  EXPECT_EQ(s.bestByDate.size(), 3u);
  EXPECT_EQ(s.bestByDate.at("2026-12-23"), 1200);
  EXPECT_EQ(s.bestByDate.at("2026-12-22"), 900);
  EXPECT_EQ(s.bestByDate.count("2026-12-24"), 0u);
  EXPECT_TRUE(s.playedToday);
  EXPECT_EQ(s.streak, 2);
  EXPECT_EQ(s.longestStreak, 2);

  // The next day, not yet played: the streak still stands; a day later it is broken.
  s = history::dailySummary(games, Date{2026, 12, 24});
  EXPECT_FALSE(s.playedToday);
  EXPECT_EQ(s.streak, 2);
  EXPECT_EQ(history::dailySummary(games, Date{2026, 12, 25}).streak, 0);

  // The clock moved back before every game: nothing negative, the bests and the longest
  // run stay, and dates "in the future" make no current streak.
  s = history::dailySummary(games, Date{2026, 1, 1});
  EXPECT_EQ(s.streak, 0);
  EXPECT_EQ(s.longestStreak, 2);
  EXPECT_EQ(s.bestByDate.size(), 3u);

  // Across a month's and a year's end, by local dates.
  const std::vector<GameRecord> turn = {daily("2026-12-30", Outcome::Won, 1), daily("2026-12-31", Outcome::Won, 1),
                                        daily("2027-01-01", Outcome::OutOfTime, 0),
                                        daily("2027-01-02", Outcome::Won, 1)};
  s = history::dailySummary(turn, Date{2027, 1, 2});
  EXPECT_EQ(s.streak, 4);
  EXPECT_EQ(s.longestStreak, 4);
  EXPECT_EQ(history::dailySummary({}, Date{2027, 1, 2}).streak, 0);
  EXPECT_EQ(history::dailyText(s),
            "daily deals: 4 days played, streak 4 (longest 4)\ndaily 2026-12-30: best 1\ndaily 2026-12-31: best 1\n"
            "daily 2027-01-01: best 0\ndaily 2027-01-02: best 1\n");
  EXPECT_EQ(history::dailyText(history::dailySummary({}, Date{2027, 1, 2})), "");
}

namespace fs = std::filesystem;
using test_support::MapRunFolder;
using test_support::runProgram;
using test_support::scriptPassed;

// A daily deal left to run out of time: long enough for the 150 s clock and the popup.
constexpr const char* kRunOut = "wait 5200\n";

TEST(DailyProgram, PlayedWithoutAHeartLeavingTheLevelsRecordsAndCopiedInTheLanguage) {
  const struct {
    const char* language;
    const char* copy;  // by the keyboard (the first arrow shows the ring on the main button) or a tap
    const char* share;
    const char* said;        // the result, spoken as the popup shows it
    const char* saidStreak;  // then its streak of days
  } cases[] = {
      {"en", "key right\nkey right\nkey space\n", "ResultPopup: copied: Brindlewick daily 2026-12-25 · 0 · 0 stars",
       "say: Daily deal 2026-12-25 failed. Score 0. The date's best 0.", "say: Streak: 1 day"},
      {"zh-CN", "tap copyBtn\n", "ResultPopup: copied: Brindlewick 每日牌局 2026-12-25 · 0 · 0 颗星",
       "say: 每日牌局2026-12-25失败。得分0。当日最高0。", "say: 连续 1 天"},
  };
  for (const auto& c : cases) {
    MapRunFolder folder;
    // No heart at all, level 45 (2026-12-25's level) with a best of its own, and speech on.
    folder.save({{"userheart", 0}, {"usercoins", 300}, {"tipshow", 1}, {"first_open", 1}, {"h45", 777}, {"s45", 1},
                 {"opt_speech", 1}});
    const auto run = folder.runProgram(
        std::string("start\n") + kRunOut + "expect-console \"Game: level 45, seed 20261225\"\n"
            "expect-console \"ResultPopup: daily deal 2026-12-25, the date's best before 0\"\n"
            "expect-console \"ResultPopup: level 45 lost, score 0, stars 0, best before 0\"\n" +
            "expect-console \"" + c.said + "\"\nexpect-console \"" + c.saidStreak + "\"\n" +
            c.copy + "expect-console \"" + c.share + "\"\n",
        std::string("--daily 2026-12-25 --lang ") + c.language);
    EXPECT_TRUE(scriptPassed(run)) << c.language;
    EXPECT_EQ(folder.saved("userheart"), 0) << c.language;  // the loss cost no heart
    EXPECT_EQ(folder.saved("usercoins"), 300) << c.language;
    EXPECT_EQ(folder.saved("h45"), 777) << c.language;
    EXPECT_EQ(folder.saved("s45"), 1) << c.language;
    EXPECT_EQ(folder.saved("o46", 0), 0) << c.language;
    // The game is in the history, as a daily game (kept apart from the levels' statistics).
    const auto stats = runProgram("--store " + folder.storePath().string() + " --stats --csv");
    EXPECT_NE(stats.output.find(",45,20261225,out_of_time,0,"), std::string::npos) << stats.output;
    const auto summary = runProgram("--store " + folder.storePath().string() + " --stats");
    EXPECT_NE(summary.output.find("daily deals: 1 day played"), std::string::npos) << summary.output;
    EXPECT_NE(summary.output.find("daily 2026-12-25: best 0\n"), std::string::npos) << summary.output;
  }
}

TEST(DailyProgram, TheMapsButtonDealsTodayAndTheGameKeepsItsDateWhenTheClockMoves) {
  MapRunFolder folder;
  folder.save({{"userheart", 0}, {"tipshow", 1}, {"first_open", 1}});
  // Before midnight the deal of 2026-12-31 starts; the date changes during play.
  const auto run = folder.runMap(
      "start\ndate 20261231\nwait 30\ntap dailyBtn\nwait 10\nexpect-console \"Game: level 67, seed 20261231\"\n"
      "date 20270101\n" + std::string(kRunOut) + "tap copyBtn\n"
      "expect-console \"ResultPopup: copied: Brindlewick daily 2026-12-31 · 0 · 0 stars\"\n");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(DailyOptions, TheDateMayBeLeftOutOrWrittenEitherWay) {
  EXPECT_EQ(parseOptions({"--daily"}).options.daily, std::optional<std::string>(""));  // today
  EXPECT_EQ(parseOptions({"--daily", "--headless"}).options.daily, std::optional<std::string>(""));
  EXPECT_TRUE(parseOptions({"--daily", "--headless"}).options.headless);
  EXPECT_EQ(parseOptions({"--daily", "20240229"}).options.daily, std::optional<std::string>("2024-02-29"));
  EXPECT_EQ(parseOptions({"--daily=2026-12-25"}).options.daily, std::optional<std::string>("2026-12-25"));
  EXPECT_FALSE(parseOptions({"--headless"}).options.daily);
}

TEST(DailyProgram, ABadDateIsRefusedWithStatusTwo) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--daily 2026-02-30", "--daily needs a date as YYYY-MM-DD"},
      {"--daily=2026-13-01", "not '2026-13-01'"},
      {"--daily tomorrow", "not 'tomorrow'"},
      {"--daily 1969-12-31", "from 1970-01-01 on"},
      {"--daily 2026-12-25 --level 3", "--daily plays its own deal"},
      {"--daily --map", "--daily plays its own deal"},
  };
  for (const auto& c : cases) {
    const auto run = runProgram(std::string("--headless --frames 1 ") + c.args);
    EXPECT_EQ(run.status, 2) << c.args << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << run.output;
  }
}

}  // namespace
}  // namespace bw
