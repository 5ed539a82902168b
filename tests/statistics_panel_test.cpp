// The statistics panel in the real program: opened from the map's and the title's chart
// buttons, it shows the history's totals, the level played last with its chart of scores,
// in both languages; the arrows choose a level, Escape and the close button close it.
#include <gtest/gtest.h>


#include <string>

#include "history/history_table.h"
#include "map_test_support.h"
#include "program_run.h"
#include "saved_game_file.h"

namespace bw {
namespace {

using test_support::MapRunFolder;
using test_support::scriptPassed;

const std::string kWinLevelOne = "start\nwait 60\ntap card1/hit\nwait 2\ntap card2/hit\nwait 300\n";

TEST(StatisticsPanel, TheMapsButtonShowsTheHistoryAndTheKeysCloseIt) {
  MapRunFolder folder;
  folder.save({{"tipshow", 1}, {"first_open", 1}});
  ASSERT_TRUE(scriptPassed(folder.runProgram(kWinLevelOne, "--level 1 --seed 5")));
  ASSERT_TRUE(scriptPassed(folder.runProgram(kWinLevelOne, "--level 1 --seed 6")));
  ASSERT_TRUE(scriptPassed(folder.runProgram("start\nwait 100\nclose\n", "--level 2 --seed 6")));  // the window closed
  const struct {
    const char* lang;
    const char* games;
    const char* level;
    const char* best;
  } cases[] = {
      {"en", "Games 3", "Level 2", "Best score: 0"},
      {"zh-CN", "局数 3", "第 2 关", "最高分：0"},
  };
  for (const auto& c : cases) {
    const std::string script =
        "start\nwait 40\ntap statsBtn\nwait 10\n"
        "expect Statistics/main/games text \"" + std::string(c.games) + "\"\n"
        "expect Statistics/main/level text \"" + c.level + "\"\n"
        "expect Statistics/main/best text \"" + c.best + "\"\n"
        "expect Statistics/main/empty visible false\n"
        "expect Statistics/main/dailyDays text \"" + (std::string(c.lang) == "en" ? "Not played yet" : "尚未玩过") + "\"\n"
        "expect Statistics/main/dailyBest visible false\n"
        // Level 2's chart: its field, the two threshold lines and their five stars, one bar
        // with its score, the base line.
        "expect Statistics/main/chart children == 11\n"
        "tap Statistics/main/nextBtn\nwait 3\n"
        "expect Statistics/main/level text \"" + (std::string(c.lang) == "en" ? "Level 1" : "第 1 关") + "\"\n"
        "expect Statistics/main/best text \"" + (std::string(c.lang) == "en" ? "Best score: 200" : "最高分：200") + "\"\n"
        // Enter presses the main button (the next level), Escape closes.
        "key enter\nwait 3\n"
        "expect Statistics/main/level text \"" + c.level + "\"\n"
        "key escape\nwait 3\nmissing Statistics\n"
        "tap statsBtn\nwait 10\ntap Statistics/main/closeBtn\nwait 3\nmissing Statistics\n";
    const auto run = folder.runMap(script, std::string("--lang ") + c.lang);
    EXPECT_TRUE(scriptPassed(run)) << c.lang;
  }
}

TEST(StatisticsPanel, TheTitlesButtonOpensItAndWithoutGamesItSaysSo) {
  MapRunFolder folder;
  const auto run = folder.runProgram(
      "start\nwait 40\ntap statsBtn\nwait 10\n"
      "expect Statistics/main/games text \"Games 0\"\n"
      "expect Statistics/main/empty visible true\n"
      "expect Statistics/main/prevBtn visible false\n"
      "back\nwait 3\nmissing Statistics\nexists gameStartBtn\n",
      "--lang en");
  EXPECT_TRUE(scriptPassed(run));
}

// The daily deal's lines read the history's daily games: days played, the streak up to
// today and the longest, and the bests of the latest two dates, newest first.
TEST(StatisticsPanel, TheDailyDealsDaysStreaksAndLatestBestsAreShown) {
  MapRunFolder folder;
  folder.save({{"tipshow", 1}, {"first_open", 1}});
  {
    auto opened = SqliteStore::open(folder.storePath());
    ASSERT_TRUE(opened.store) << opened.error;
    history::HistoryTable table(*opened.store);
    const struct {
      const char* date;
      history::Outcome outcome;
      int score;
    } games[] = {
        {"2026-12-20", history::Outcome::Won, 900},       {"2026-12-23", history::Outcome::OutOfTime, 400},
        {"2026-12-24", history::Outcome::Won, 1500},      {"2026-12-24", history::Outcome::NoMove, 700},
        {"2026-12-25", history::Outcome::Won, 2100},      {"2026-12-25", history::Outcome::Won, 1800},
        {"2026-12-21", history::Outcome::Left, 5000},  // left unfinished: no day played
    };
    for (const auto& g : games) {
      history::GameRecord r;
      r.level = 45;
      r.daily = g.date;
      r.outcome = g.outcome;
      r.score = g.score;
      r.cards = g.score;
      ASSERT_TRUE(table.add(r));
    }
  }
  const struct {
    const char* lang;
    const char* days;
    const char* best;
  } cases[] = {
      {"en", "Days played: 4 · streak 3, best 3", "Best: 12-25: 2100 · 12-24: 1500"},
      {"zh-CN", "已玩 4 天 · 连续 3 天，最多 3 天", "最高分：12-25：2100 · 12-24：1500"},
  };
  for (const auto& c : cases) {
    const auto run = folder.runMap(std::string("start\ndate 20261225\nwait 40\ntap statsBtn\nwait 10\n") +
                                       "expect Statistics/main/dailyDays text \"" + c.days + "\"\n" +
                                       "expect Statistics/main/dailyBest text \"" + c.best + "\"\n" +
                                       // The daily games are not the levels' games.
                                       "expect Statistics/main/empty visible true\n",
                                   std::string("--lang ") + c.lang);
    EXPECT_TRUE(scriptPassed(run)) << c.lang;
  }
}

// Everything of the saved game a watch could change: the schema version, every key, every
// recorded game and the running totals, as text.
std::string savedGameText(const std::filesystem::path& path) {
  std::string out;
  for (const char* q : {"PRAGMA user_version", "SELECT * FROM kv ORDER BY key", "SELECT * FROM games ORDER BY id",
                        "SELECT * FROM games_by_level ORDER BY level", "SELECT * FROM games_totals"}) {
    out += std::string(q) + ":\n" + test_support::sqlText(path, q, /*readOnly=*/true);
  }
  return out;
}

// "watch" plays the shown level's best or last game in the game screen and comes back to
// the panel at that level; the saved game keeps every key, game and total exactly.
TEST(StatisticsPanel, WatchPlaysTheBestOrLastGameAndLeavesTheSavedGameExactlyAsItWas) {
  MapRunFolder folder;
  folder.save({{"tipshow", 1}, {"first_open", 1}, {"usercoins", 250}, {"userheart", 4}});
  ASSERT_TRUE(scriptPassed(folder.runProgram(kWinLevelOne, "--level 1 --seed 5")));
  ASSERT_TRUE(scriptPassed(folder.runProgram("start\nwait 100\nclose\n", "--level 1 --seed 6")));
  ASSERT_TRUE(scriptPassed(folder.runProgram("start\nwait 100\nclose\n", "--level 2 --seed 6")));
  const std::string before = savedGameText(folder.storePath());
  ASSERT_NE(before.find("games_totals:\n1|3|"), std::string::npos) << before;
  const struct {
    const char* lang;
    const char* start;  // from the map, or from the title
    const char* args;
    const char* level1;
    const char* watchBest;  // by the mouse, or by the keyboard: the ring shows on "next", then down to "watch best"
  } cases[] = {
      {"en", "start\nwait 40\n", "--map --lang en", "Level 1", "tap Statistics/main/watchBestBtn\n"},
      {"zh-CN", "start\nwait 60\n", "--lang zh-CN", "第 1 关", "key down\nkey down\nkey enter\n"},
  };
  for (const auto& c : cases) {
    const std::string script =
        std::string(c.start) + "tap statsBtn\nwait 10\ntap Statistics/main/nextBtn\nwait 3\n" +
        "expect Statistics/main/level text \"" + c.level1 + "\"\n"
        "expect Statistics/main/watchBestBtn enabled true\n"
        // The best game of level 1 (the win), played to its end, then back by itself.
        + c.watchBest + "wait 5\n"
        "expect-console \"watch: game 1 of level 1, on a copy of the saved game in memory\"\n"
        "missing Statistics\nexists GameView\n"
        // The viewer's touches do not play into it: the pause button, a card, the deck.
        "wait 30\ntap pauseBtn\nwait 2\nmissing Paused\ntap card2/hit\ntap deckHit\n"
        "wait 470\n"
        "expect-console \"replay: the game ended as recorded\"\n"
        "expect-console \"watch: back to the saved game\"\n"
        "expect Statistics/main/level text \"" + c.level1 + "\"\n"
        // Its last game (left by the window's close), left early with the back key.
        "tap Statistics/main/watchLastBtn\nwait 30\n"
        "expect-console \"watch: game 2 of level 1\"\n"
        "back\nwait 5\n"
        "exists Statistics\nexpect Statistics/main/level text \"" + c.level1 + "\"\n"
        "key escape\nwait 3\nmissing Statistics\n";
    const auto run = folder.runProgram(script, c.args);
    EXPECT_TRUE(scriptPassed(run)) << c.lang;
    EXPECT_EQ(savedGameText(folder.storePath()), before) << c.lang;
  }
}

TEST(StatisticsPanel, WithNoGameToWatchTheWatchButtonsAreGreyed) {
  MapRunFolder folder;
  const auto run = folder.runProgram(
      "start\nwait 40\ntap statsBtn\nwait 10\n"
      "expect Statistics/main/watchBestBtn enabled false\n"
      "expect Statistics/main/watchLastBtn enabled false\n"
      "tap Statistics/main/watchBestBtn\nwait 5\nexists Statistics\nmissing GameView\n",
      "--lang en");
  EXPECT_TRUE(scriptPassed(run));
}

}  // namespace
}  // namespace bw
