// The monkey: random input through every screen with the game's invariants checked after
// each event, and the checks themselves catching what they are for.
#include "platform/headless/monkey.h"

#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "wallet/wallet.h"
#include "display/display.h"
#include "services/store.h"
#include "display/total_cover.h"
#include "game/game.h"
#include "history/game_log.h"
#include "program_run.h"

namespace bw {
namespace {

TEST(MonkeyProgram, TwentyThousandRandomEventsBreakNothing) {
  const auto run = test_support::runProgram("--headless --monkey 20000 --seed 20261223");
  EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 6000 ? run.output.size() - 6000 : 0);
  EXPECT_NE(run.output.find("monkey: 20000 events, seed 20261223, every check held"), std::string::npos);
  // The taps lead it through every screen: the title, the map and a game.
  const auto tally = run.output.find("monkey: events per screen: ");
  ASSERT_NE(tally, std::string::npos) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
  const std::string line = run.output.substr(tally, run.output.find('\n', tally) - tally);
  for (const char* screen : {"Intro ", "WorldMap ", "GameView "}) {
    EXPECT_NE(line.find(screen), std::string::npos) << screen << "was never reached: " << line;
  }
}

// Aimed at a level, the monkey starts there and goes back into a random level whenever
// its input leaves the game screen, so most of its events (keys and focus loss among
// them) land in play; aimed at the map, it starts there instead of on the title screen.
TEST(MonkeyProgram, AimedAtALevelMostEventsLandInPlayAndEveryCheckHolds) {
  const auto run = test_support::runProgram("--headless --monkey 4000 --seed 7 --level 3");
  EXPECT_EQ(run.status, 0) << run.output.substr(run.output.size() > 6000 ? run.output.size() - 6000 : 0);
  EXPECT_NE(run.output.find("quick game from level 3"), std::string::npos);
  const auto share = run.output.find(" events on the game screen (");
  ASSERT_NE(share, std::string::npos) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
  const auto lineStart = run.output.rfind("monkey: ", share) + 8;
  const long long inPlay = std::stoll(run.output.substr(lineStart, run.output.find(' ', lineStart) - lineStart));
  EXPECT_GE(inPlay, 2000) << run.output.substr(lineStart, 80);
  // More than the one level it started in.
  const auto entered = run.output.find(" levels entered by the monkey");
  ASSERT_NE(entered, std::string::npos);
  const auto count = run.output.rfind(' ', entered - 1) + 1;
  EXPECT_GT(std::stoll(run.output.substr(count, entered - count)), 1) << run.output.substr(count, 80);

  const auto onMap = test_support::runProgram("--headless --monkey 0 --map");
  EXPECT_EQ(onMap.status, 0) << onMap.output;
  EXPECT_NE(onMap.output.find("WorldMap Start, begin"), std::string::npos);
  EXPECT_EQ(onMap.output.find("Intro Start, begin"), std::string::npos) << "the title screen never started";
}

TEST(MonkeyProgram, RefusesToRunWithAWindow) {
  const auto run = test_support::runProgram("--monkey 5");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("--monkey runs with --headless"), std::string::npos) << run.output;
}

TEST(MonkeyChecks, EachInvariantIsCaught) {
  console::Capture quiet;
  MemoryStore saved;
  setStore(&saved);
  // Games that tests before this one started in the process are not this history's.
  history::MemoryGameLog log;
  history::setGameLog(&log);
  monkey::watchHistory();
  display::resetStage();
  State::USER_DATA = {};
  EXPECT_EQ(monkey::checkInvariants(), "");

  State::USER_DATA.coin = -1;
  EXPECT_EQ(monkey::checkInvariants(), "coins below 0: -1");
  State::USER_DATA = {};
  State::USER_DATA.heart = -2;
  EXPECT_EQ(monkey::checkInvariants(), "hearts below 0: -2");
  State::USER_DATA = {};

  addTotalCover(display::currentStage());  // a cover no dialog owns
  EXPECT_EQ(monkey::checkInvariants(), "a cover \"__COVER__\" without its dialog");
  removeTotalCover(display::currentStage());

  struct Case {
    const char* key;
    long long value;
  };
  for (const Case& c : {Case{"s7", 4}, Case{"o3", 2}, Case{"music", 50}, Case{"usercoins", -5}, Case{"h2", -1}}) {
    MemoryStore bad;
    setStore(&bad);
    bad.setInt(c.key, c.value);
    EXPECT_NE(monkey::checkInvariants(), "") << c.key;
    EXPECT_EQ(monkey::checkInvariants(/*storedKeys=*/false), "") << c.key;
  }
  history::setGameLog(nullptr);
  setStore(nullptr);
  State::USER_DATA = {};
}

TEST(MonkeyChecks, AGameLostToTheHistoryOrARecordThatDoesNotAddUpIsCaught) {
  console::Capture quiet;
  MemoryStore saved;
  setStore(&saved);
  history::MemoryGameLog log;
  history::setGameLog(&log);
  monkey::watchHistory();
  EXPECT_EQ(monkey::checkInvariants(), "");
  Game::startedGames += 2;  // two games started, the first one ended: one record is missing
  EXPECT_EQ(monkey::checkInvariants(), "2 games started and 0 recorded");
  history::GameRecord g;
  g.level = 3;
  g.score = 500;
  g.cards = 500;
  ASSERT_TRUE(log.add(g));
  ASSERT_TRUE(log.add(g));
  EXPECT_EQ(monkey::checkInvariants(), "");
  ++Game::startedGames;
  g.cards = 400;  // the parts leave 100 points unexplained
  ASSERT_TRUE(log.add(g));
  EXPECT_EQ(monkey::checkInvariants(), "recorded game 3 does not add up (level 3, score 500, 0 ticks)");
  history::setGameLog(nullptr);
  setStore(nullptr);
}

}  // namespace
}  // namespace bw
