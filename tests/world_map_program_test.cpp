// The world map in the real program, driven by automation scripts: the first visit, the
// buttons a saved game opens, the heart countdown, the scroll offset across visits, the
// daily reward, the star chests, buying a heart and the reward video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/random.h"
#include "map_test_support.h"

namespace bw {
namespace {

using test_support::dateOf;
using test_support::kMorning;
using test_support::MapRunFolder;
using test_support::scriptPassed;

// The start of every script: the clock at `now`, then the program starts on the map.
std::string startAt(long long now) { return "clock set " + std::to_string(now) + "\nstart\nwait 1\n"; }

// Saved keys that keep the first-visit animation and the daily reward out of a test.
std::vector<std::pair<std::string, long long>> seenBefore(long long now) {
  return {{"first_open", 1}, {"login" + dateOf(now), 1}};
}

std::vector<std::pair<std::string, long long>> operator+(std::vector<std::pair<std::string, long long>> a,
                                                          const std::vector<std::pair<std::string, long long>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WorldMapProgram, FirstVisitOnAnEmptyStoreOpensLevelOneWithItsAnimation) {
  MapRunFolder folder;
  const auto first = folder.runMap(startAt(kMorning) +
                                   "expect-console \"WorldMap Start, begin\"\n"
                                   "expect-console \"bridge: showAds 2\"\n"
                                   "expect-console \"WorldMap Start, end\"\n"
                                   "expect-sound fx/unlock.mp3\n"
                                   "exists btn1/levelunlock\n"
                                   "expect btn1 enabled true\n"
                                   "expect btn1/txt text 1\n"
                                   "expect btn1/star visible false\n"
                                   "expect btn2 enabled false\n"
                                   "expect btn2/txt visible false\n"
                                   "expect btn1[2] enabled false\n"
                                   "expect btn10[23] enabled false\n"
                                   "expect starTxt text 0\n"
                                   "expect heartTxt text 5\n"
                                   "expect timerTxt visible false\n"
                                   "expect coinTxt text 0\n"
                                   "missing yidongbaoxiang\n"
                                   "wait 60\n"
                                   "missing levelunlock\n");
  EXPECT_TRUE(scriptPassed(first));
  EXPECT_EQ(folder.saved("first_open"), 1);

  // The opening animation is shown once: the next visit has none.
  const auto second = folder.runMap(startAt(kMorning + 60) + "missing levelunlock\nexpect btn1 enabled true\n");
  EXPECT_TRUE(scriptPassed(second));
}

TEST(WorldMapProgram, SavedStarsAndOpenFlagsDecideEachButton) {
  struct Case {
    int level;
    long long stars, opened;  // saved "s" and "o"; -1: not saved
    bool open;
    std::string starSequence;  // "" when the stars are hidden
  };
  const std::vector<Case> cases = {
      {2, 2, -1, true, "play2"},   // stars open a level that was never marked open
      {3, -1, 1, true, ""},        // opened, no stars yet
      {4, -1, -1, false, ""},      // neither
      {5, 1, 1, true, "play1"},
      {6, 7, -1, true, "play3"},   // more than three stars show three
      {7, -2, 1, true, ""},        // negative stars show none
      {8, -2, -1, false, ""},
      {15, 3, 1, true, "play3"},   // a later episode
  };
  MapRunFolder folder;
  std::vector<std::pair<std::string, long long>> keys = seenBefore(kMorning);
  std::string script = startAt(kMorning);
  for (const Case& c : cases) {
    if (c.stars != -1) keys.emplace_back("s" + std::to_string(c.level), c.stars);
    if (c.opened != -1) keys.emplace_back("o" + std::to_string(c.level), c.opened);
    const std::string button = "btn" + std::to_string((c.level - 1) % 10 + 1) + "[" + std::to_string((c.level - 1) / 10 + 1) + "]";
    script += "expect " + button + " enabled " + (c.open ? "true" : "false") + "\n";
    script += "expect " + button + "/txt visible " + (c.open ? "true" : "false") + "\n";
    if (c.open) script += "expect " + button + " tag " + std::to_string(c.level) + "\n";
    if (c.starSequence.empty()) {
      script += "expect " + button + "/star visible false\n";
    } else {
      script += "expect " + button + "/star sequence " + c.starSequence + "\n";
    }
  }
  // 2 + 1 + 3 + 3 stars on the map, 9 of them in the first episode.
  script += "expect starTxt text 9\n";
  folder.save(keys);
  EXPECT_TRUE(scriptPassed(folder.runMap(script)));
}

TEST(WorldMapProgram, TheCountdownRunsDownAndItsEndAddsAHeart) {
  MapRunFolder folder;
  // Three hearts, the period started 61 seconds ago.
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                         {"userheart", 3}, {"last_heart_time", kMorning - 61}});
  const auto run = folder.runMap(startAt(kMorning) +
                                 "expect heartTxt text 3\n"
                                 "expect timerTxt visible true\n"
                                 "expect timerTxt text 13:59\n"
                                 "clock advance 294\nwait 1\n"
                                 "expect timerTxt text 09:05\n"
                                 "clock advance 544\nwait 1\n"
                                 "expect timerTxt text 00:01\n"
                                 "expect heartTxt text 3\n"
                                 "clock advance 1\nwait 1\n"
                                 "expect heartTxt text 4\n"
                                 "expect timerTxt text 15:00\n"
                                 // The program was suspended for two periods and a half: two
                                 // hearts would come, but the count stops at five.
                                 "clock advance 2250\nwait 1\n"
                                 "expect heartTxt text 5\n"
                                 "expect timerTxt visible false\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("userheart"), 5);
  EXPECT_EQ(folder.saved("last_heart_time"), -1);
}

TEST(WorldMapProgram, ALongGapAddsAHeartPerWholePeriodAndKeepsTheRest) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                         {"userheart", 1}, {"last_heart_time", kMorning - 100}});
  // 2 x 900 + 200 seconds later: two hearts, and 200 + 100 seconds of the next period
  // have passed.
  const auto run = folder.runMap(startAt(kMorning) +
                                 "expect timerTxt text 13:20\n"
                                 "clock advance 2000\nwait 1\n"
                                 "expect heartTxt text 3\n"
                                 "expect timerTxt text 10:00\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("last_heart_time"), kMorning - 100 + 1800);
}

TEST(WorldMapProgram, AClockSetBackTakesNoHeartAndNeverCountsBelowZero) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                         {"userheart", 2}, {"last_heart_time", kMorning - 300}});
  const auto run = folder.runMap(startAt(kMorning) +
                                 "expect timerTxt text 10:00\n"
                                 "clock advance -3600\nwait 1\n"
                                 "expect heartTxt text 2\n"
                                 "expect timerTxt text 15:00\n"
                                 "clock advance 60\nwait 1\n"
                                 "expect timerTxt text 14:00\n"
                                 "expect heartTxt text 2\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("userheart"), 2);
  EXPECT_EQ(folder.saved("last_heart_time"), kMorning - 3600);
}

TEST(WorldMapProgram, HeartsBelowFiveWithNoPeriodStartOneSoTheyComeBack) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{{"userheart", 2}});
  const auto run = folder.runMap(startAt(kMorning) + "expect timerTxt visible true\nexpect timerTxt text 15:00\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("last_heart_time"), kMorning);
}

TEST(WorldMapProgram, TheScrollOffsetIsKeptAcrossVisitsAndStaysInsideTheContent) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning));
  // A slow drag that stops before it lets go moves the content by the finger's way and
  // does not glide on.
  const auto first = folder.runMap(startAt(kMorning) +
                                   "expect scrollView offsetX 0\n"
                                   "touch began 700,200\n"
                                   "touch moved 600,200\nwait 1\ntouch moved 500,200\nwait 1\n"
                                   "touch moved 400,200\nwait 1\ntouch moved 300,200\nwait 1\n"
                                   "touch moved 200,200\nwait 5\n"
                                   "touch ended 200,200\nwait 10\n"
                                   "expect scrollView offsetX -500\n"
                                   "tap menuBtn\nwait 2\n"
                                   "expect-console \"Intro Start, begin\"\n");
  EXPECT_TRUE(scriptPassed(first));
  EXPECT_EQ(folder.saved("cof_x"), -500);
  EXPECT_EQ(folder.saved("cof_y"), 0);

  EXPECT_TRUE(scriptPassed(folder.runMap(startAt(kMorning) + "expect scrollView offsetX -500\n")));

  // 23 episodes of 1136 points in an 800-point window: the right end is at -25328.
  struct Case {
    long long cofX, cofY;
    std::string shownX;
  };
  for (const Case& c : std::vector<Case>{{-999999999, 77, "-25328"}, {5000, 0, "0"}, {-25328, 0, "-25328"}}) {
    folder.save({{"cof_x", c.cofX}, {"cof_y", c.cofY}});
    EXPECT_TRUE(scriptPassed(folder.runMap(startAt(kMorning) + "expect scrollView offsetX " + c.shownX +
                                           "\nexpect scrollView offsetY 0\n"
                                           // The last episode's last button is on screen there.
                                           + (c.shownX == "-25328" ? "expect btn10[23] shown true\n" : "") +
                                           "tap menuBtn\nwait 2\n")))
        << "cof_x " << c.cofX;
    EXPECT_EQ(folder.saved("cof_x"), std::stoll(c.shownX));
    EXPECT_EQ(folder.saved("cof_y"), 0);
  }
}

// A moment in the last minute of a day at which the map's daily draw offers the reward
// (the check seeds the generator with the time), and the amount it draws then.
struct DailyDraw {
  long long time = 0;
  int amount = 0;
};
DailyDraw offeredBeforeMidnight(long long midnight) {
  for (long long t = midnight - 60; t < midnight - 10; ++t) {
    MersenneRandom draw(static_cast<std::uint64_t>(t));
    if (draw.integer(1, 100) > 30) return {t, draw.integer(200, 1000)};
  }
  return {};
}

TEST(WorldMapProgram, TheDailyRewardTakenJustAfterMidnightCountsForTheNewDay) {
  const long long midnight = 1800057600;  // 2027-01-16 00:00:00 UTC
  const DailyDraw draw = offeredBeforeMidnight(midnight);
  ASSERT_GT(draw.time, 0);
  const std::string before = dateOf(draw.time), after = dateOf(midnight);
  ASSERT_NE(before, after);

  MapRunFolder folder;
  // A day far ahead marked as collected (a clock that was set forward once) is no reason
  // to keep today's reward back.
  folder.save({{"first_open", 1}, {"usercoins", 100}, {"login20991231", 1}});
  const auto run = folder.runMap(startAt(draw.time) +
                                 "expect-console \"today: " + before + " 0\"\n"
                                 "expect-console \"Intro:openDailyReward, end\"\n"
                                 "wait 6\n"
                                 "expect DailyReward alpha 1\n"
                                 "expect DailyReward x 800\n"
                                 "expect DailyReward y 0\n"
                                 "expect numTxt text " + std::to_string(draw.amount) + "\n"
                                 "expect DailyReward/main/tip text \"Come back everyday to get free coins!\"\n"
                                 "clock set " + std::to_string(midnight + 5) + "\n"
                                 "tap rewardBtn\n"
                                 "missing DailyReward\n"
                                 "expect-sound fx/add_coins.mp3\n"
                                 "wait 20\n"
                                 "expect coinTxt text " + std::to_string(100 + draw.amount) + "\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("usercoins"), 100 + draw.amount);
  EXPECT_EQ(folder.saved("login" + after), 1);
  EXPECT_EQ(folder.saved("login" + before, 0), 0);

  // Collected for the day: no panel at any later start of that day.
  for (long long later : {midnight + 60, midnight + 7 * 3600}) {
    const auto again = folder.runMap(startAt(later) + "expect-console \"today: " + after + " 1\"\nmissing DailyReward\n");
    EXPECT_TRUE(scriptPassed(again));
  }
}

TEST(WorldMapProgram, TwoEpisodesShowTheirOwnChestsWhichComeBackTwoHoursAfterCollection) {
  MapRunFolder folder;
  // Episode 1: 3 + 2 stars, a chest of 50 coins; episode 2: 1 star, 10 coins; episode 3's
  // chest was collected "in the future" (the clock went back since).
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                         {"s1", 3}, {"s2", 2}, {"s11", 1}, {"s21", 2},
                                         {"starreward_3", kMorning + 86400}, {"usercoins", 7}});
  const auto first = folder.runMap(startAt(kMorning) +
                                   "expect yidongbaoxiang[1] x >= 430\n"
                                   "expect yidongbaoxiang[1] x <= 460\n"
                                   "expect yidongbaoxiang[1] y >= 320\n"
                                   "expect yidongbaoxiang[1] y <= 340\n"
                                   "expect yidongbaoxiang[1] z 99\n"
                                   "expect yidongbaoxiang[1] sequence normal\n"
                                   "expect yidongbaoxiang[2] x >= 1566\n"
                                   "expect yidongbaoxiang[2] x <= 1596\n"
                                   "missing yidongbaoxiang[3]\n"
                                   "tap yidongbaoxiang[1]\n"
                                   "missing yidongbaoxiang[2]\n"
                                   "wait 20\n"
                                   "expect coinTxt text 57\n");
  EXPECT_TRUE(scriptPassed(first));
  EXPECT_EQ(folder.saved("usercoins"), 57);
  EXPECT_EQ(folder.saved("starreward_1"), kMorning);
  EXPECT_EQ(folder.saved("starreward_2", 0), 0);
  EXPECT_EQ(folder.saved("starreward_3"), kMorning);

  // One second short of two hours: only episode 2's chest, at a new place in its area.
  EXPECT_TRUE(scriptPassed(folder.runMap(startAt(kMorning + 7199) +
                                         "expect yidongbaoxiang x >= 1566\nexpect yidongbaoxiang x <= 1596\n"
                                         "missing yidongbaoxiang[2]\n")));
  // Two hours on: episodes 1 and 3 have theirs back (3's counted from the start above).
  EXPECT_TRUE(scriptPassed(folder.runMap(startAt(kMorning + 7200) +
                                         "expect yidongbaoxiang[1] x <= 460\nexpect yidongbaoxiang[2] x >= 1566\n"
                                         "expect yidongbaoxiang[3] x >= 2702\nexpect yidongbaoxiang[3] x <= 2732\n")));
}

// The loop through the real screens: the title's start button, the map, a level button
// that starts the game of its level without taking a heart, the pause panel's way back
// to the map at the price of one heart, and the map's menu button back to the title. With
// the last heart the level starts too; with none, the button offers a heart instead.
TEST(WorldMapProgram, ALevelButtonStartsItsLevelAndLeavingItCostsTheHeart) {
  struct Case {
    long long hearts;
  };
  for (const Case c : {Case{3}, Case{1}}) {
    MapRunFolder folder;
    folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                           {"userheart", c.hearts}, {"last_heart_time", kMorning}, {"o2", 1}});
    const std::string hearts = std::to_string(c.hearts), fewer = std::to_string(c.hearts - 1);
    std::string script = "clock set " + std::to_string(kMorning) +
                         "\nstart\nwait 30\n"
                         "tap gameStartBtn\nwait 3\n"
                         "expect-console \"WorldMap Start, end\"\n"
                         "expect heartTxt text " + hearts + "\n"
                         "tap btn2\nwait 3\n"
                         "expect-console \"heart: " + hearts + "\"\n"
                         "expect-console \"Tag: 2\"\n"
                         "expect-console \"Game: level 2,\"\n"
                         "expect-game level 2\n"
                         "expect-game hearts " + hearts + "\n"
                         "wait 200\n"
                         "expect-game mode modePlay\n"
                         "expect-game hearts " + hearts + "\n"
                         "tap pauseBtn\nwait 12\n"
                         "tap mapBtn\nwait 3\n"
                         "expect-console \"GameView: left for the world map, hearts " + fewer + "\"\n"
                         "expect-console \"WorldMap Start, end\"\n"
                         "expect heartTxt text " + fewer + "\n"
                         "expect timerTxt visible true\n"
                         "expect btn2 enabled true\n";
    if (c.hearts == 1) {
      // No heart left: the same button offers one and starts nothing.
      script += "tap btn2\nwait 12\n"
                "expect-console \"heart: 0\"\n"
                "expect Dialog/txt text \"Not enough lives, Cost 1500 coins to get one more life?\"\n"
                "tap cancelBtn\nwait 1\n";
    }
    script += "tap menuBtn\nwait 3\n"
              "expect-console \"Intro Start, end\"\n"
              "exists gameStartBtn\n";
    const auto run = folder.runProgram(script);
    EXPECT_TRUE(scriptPassed(run)) << c.hearts << " hearts";
    EXPECT_EQ(folder.saved("userheart"), c.hearts - 1);
    std::size_t games = 0;
    const std::string started = "\nGameView:start";
    for (auto at = run.output.find(started); at != std::string::npos; at = run.output.find(started, at + 1)) ++games;
    EXPECT_EQ(games, 1u) << "one game only";
  }
}

// Buying a heart on the "free" channel, from a level button with no heart left.
TEST(WorldMapProgram, BuyingAHeartNeedsFifteenHundredCoins) {
  struct Case {
    long long coins;
    std::string coinsAfter, heartsAfter;
    bool toast;
  };
  for (const Case& c : std::vector<Case>{{1499, "1499", "0", true}, {1500, "0", "1", false}}) {
    MapRunFolder folder;
    folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{
                                           {"userheart", 0}, {"last_heart_time", kMorning}, {"usercoins", c.coins}});
    const auto run = folder.runMap(
        "call setGameChannel free\n" + startAt(kMorning) +
            "expect buyGoldBtn enabled false\n"
            "tap btn1\n"
            "wait 12\n"
            "expect Dialog/txt text \"Not enough lives, Cost 1500 coins to get one more life?\"\n"
            "exists __COVER__\n"
            "tap acceptBtn\n"
            "missing Dialog\n"
            "missing __COVER__\n" +
            (c.toast ? "expect MessageDialog/content/txt text \"Need more coins! cost 1500\"\n" : "") +
            "wait 20\n"
            "expect coinTxt text " + c.coinsAfter + "\n"
            "expect heartTxt text " + c.heartsAfter + "\n");
    EXPECT_TRUE(scriptPassed(run)) << c.coins << " coins";
    EXPECT_EQ(folder.saved("usercoins"), std::stoll(c.coinsAfter));
    EXPECT_EQ(folder.saved("userheart"), std::stoll(c.heartsAfter));
    if (c.toast) {
      EXPECT_EQ(run.output.find("Game: level"), std::string::npos) << "no level starts without a heart";
    }
  }
}

TEST(WorldMapProgram, TheHeartButtonSellsAHeartAlsoAboveFiveAndCancelCostsNothing) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{{"usercoins", 3200}});
  const auto run = folder.runMap(startAt(kMorning) +
                                     "tap buyHeartBtn\nwait 12\n"
                                     "expect Dialog/txt text \"Cost 1500 coins to get one more life?\"\n"
                                     "tap cancelBtn\n"
                                     "expect-sound fx/close_panel.mp3\n"
                                     "missing Dialog\nmissing __COVER__\n"
                                     "tap buyHeartBtn\nwait 12\ntap acceptBtn\n"
                                     // The coin label counts down over 16 frames.
                                     "wait 6\nexpect coinTxt text < 3200\nexpect coinTxt text > 1700\n"
                                     "wait 14\n"
                                     "expect heartTxt text 6\nexpect coinTxt text 1700\n"
                                     "expect timerTxt visible false\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("userheart"), 6);
  EXPECT_EQ(folder.saved("last_heart_time"), -1);
}

// Too few coins for a heart on a channel that sells coins: the coin button's action, the
// coin shop (whose purchase counts the label up over 10 frames) or, on "paypal", the
// reward video.
TEST(WorldMapProgram, TooFewCoinsForAHeartLeadToTheShopOrTheVideo) {
  struct Case {
    std::string channel, then;
  };
  const std::vector<Case> cases = {
      {"mm",
       "exists BuyGold\nexists __COVER__\n"
       "expect BuyGold/main/items/item1/numTxt text \"1500 coins\"\n"
       "tap BuyGold/main/items/item1/buyBtn\npay\n"
       "expect-console \"purchase successfully!!!\"\n"
       // The purchase says so on the screen.
       "expect MessageDialog/content/txt text \"Thank you! 1500 coins are yours.\"\n"
       "wait 4\nexpect coinTxt text > 100\nexpect coinTxt text < 1600\n"
       "wait 8\nexpect coinTxt text 1600\n"
       "tap BuyGold/main/closeBtn\nmissing BuyGold\nmissing __COVER__\n"},
      {"paypal", "expect-console \"bridge: showAds 10\"\nmissing BuyGold\nmissing __COVER__\n"},
  };
  for (const Case& c : cases) {
    MapRunFolder folder;
    folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{{"usercoins", 100}});
    const auto run = folder.runMap("call setGameChannel " + c.channel + "\n" + startAt(kMorning) +
                                   "tap buyHeartBtn\nwait 12\ntap acceptBtn\nwait 12\n"
                                   "missing Dialog\n"
                                   "expect heartTxt text 5\n" +
                                   c.then);
    EXPECT_TRUE(scriptPassed(run)) << c.channel;
    EXPECT_EQ(folder.saved("userheart", 5), 5) << c.channel;
    if (c.channel == "mm") {
      EXPECT_EQ(folder.saved("ADS_REMOVE"), 1);
    }
  }
}

TEST(WorldMapProgram, TheRewardVideoOnPaypalCreditsOncePerReportWithAndWithoutAWaitingMap) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning));
  // The map asks for the video and counts its coins up when it comes.
  const auto waiting = folder.runMap(startAt(kMorning) +
                                     "tap buyGoldBtn\n"
                                     "expect-console \"bridge: showAds 10\"\n"
                                     "call rewardVideoCoin\n"
                                     "wait 4\n"
                                     "expect coinTxt text > 0\n"
                                     "expect coinTxt text < 500\n"
                                     "wait 10\n"
                                     "expect coinTxt text 500\n"
                                     // A second report with no map waiting: credited, once.
                                     "call rewardVideoCoin\n"
                                     "wait 1\n");
  EXPECT_TRUE(scriptPassed(waiting));
  EXPECT_EQ(folder.saved("usercoins"), 1000);

  // The map asked, then was left before the reward came: it is credited once, and the
  // label of the map that is gone is not touched (the sanitizers watch for that).
  const auto left = folder.runMap(startAt(kMorning) +
                                  "tap buyGoldBtn\n"
                                  "tap menuBtn\nwait 2\n"
                                  "expect-console \"Intro Start, begin\"\n"
                                  "call rewardVideoCoin\n"
                                  "wait 20\n"
                                  "call rewardVideoCoin\n"
                                  "wait 1\n");
  EXPECT_TRUE(scriptPassed(left));
  EXPECT_EQ(folder.saved("usercoins"), 2000);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The sandbox bridge plays the reward video as a stand-in: a panel counting down three
// seconds over the map, which the back key cannot skip; then the video is reported
// watched and its 500 coins count up on the map.
TEST(WorldMapProgram, TheSandboxPlaysTheRewardVideoToItsEndAndItsCoinsCome) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning));
  const auto run = folder.runMap(startAt(kMorning) +
                                 "tap buyGoldBtn\n"
                                 "expect-console \"bridge: showAds 10\"\n"
                                 "expect-console \"reward video: playing\"\n"
                                 "wait 12\n"
                                 "expect RewardVideo/count text 3\n"
                                 "back\n"
                                 "expect-console \"back key: taken\"\n"
                                 "exists RewardVideo\n"
                                 "wait 30\n"
                                 "expect RewardVideo/count text 2\n"
                                 "expect coinTxt text 0\n"
                                 "wait 50\n"
                                 "missing RewardVideo\n"
                                 "expect-console \"reward video: watched\"\n"
                                 "wait 12\n"
                                 "expect coinTxt text 500\n",
                                 "--bridge sandbox --channel paypal");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("usercoins"), 500);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The map with the keyboard and the wheel: the wheel, Page Up/Down and Home/End scroll it;
// the first arrow puts the focus ring on the newest open level (the map scrolls it into
// sight), the arrows and Tab move it, Enter plays the level it is on.
TEST(WorldMapProgram, TheWheelAndTheKeysScrollTheMapAndTheRingPlaysALevel) {
  MapRunFolder folder;
  std::vector<std::pair<std::string, long long>> saved = seenBefore(kMorning);
  for (int level = 1; level <= 10; ++level) saved.push_back({"s" + std::to_string(level), 2});
  saved.push_back({"o11", 1});
  folder.save(saved);
  const auto scrolled = folder.runMap(startAt(kMorning) +
                                      "expect scrollView offsetX 0\n"
                                      "wheel -2\nwait 10\n"
                                      "expect scrollView offsetX -320\n"
                                      "wheel 5\nwait 10\n"
                                      "expect scrollView offsetX 0\n"
                                      "key pagedown\nwait 10\n"
                                      "expect scrollView offsetX -640\n"
                                      "key end\nwait 10\n"
                                      "expect scrollView offsetX -25328\n"
                                      "key pageup\nwait 10\n"
                                      "expect scrollView offsetX -24688\n"
                                      "key home\nwait 10\n"
                                      "expect scrollView offsetX 0\n"
                                      // Under a dialog the wheel is the dialog's: nothing scrolls.
                                      "tap buyHeartBtn\nwait 12\n"
                                      "wheel -3\nwait 10\n"
                                      "expect-console \"wheel: nothing took it\"\n"
                                      "expect scrollView offsetX 0\n"
                                      "key escape\nwait 4\nmissing Dialog\n");
  EXPECT_TRUE(scriptPassed(scrolled));

  const auto played = folder.runMap(startAt(kMorning) +
                                    "missing focusRing\n"
                                    "key right\nwait 10\n"
                                    // Level 11 is the newest: the map went to episode 2.
                                    "expect episode[2]/focusRing shown true\n"
                                    "expect scrollView offsetX < -600\n"
                                    "key left\nwait 10\n"
                                    "expect episode/focusRing shown true\n"
                                    "key shift-tab\n"
                                    "key enter\nwait 2\n"
                                    "expect-console \"Tag: 9\"\n");
  EXPECT_TRUE(scriptPassed(played));
}

// Every dialog takes Enter or Space for its main button and Escape for going back; the
// help before the first level-1 deal too, so a keyboard player is never left waiting.
TEST(WorldMapProgram, DialogsAnswerEnterSpaceAndEscape) {
  MapRunFolder folder;
  folder.save(seenBefore(kMorning) + std::vector<std::pair<std::string, long long>>{{"usercoins", 2000}});
  const auto run = folder.runMap(startAt(kMorning) +
                                 // The buy-heart question: Escape says no, Enter yes.
                                 "tap buyHeartBtn\nwait 12\n"
                                 "key escape\nwait 2\nmissing Dialog\n"
                                 "expect heartTxt text 5\n"
                                 "tap buyHeartBtn\nwait 12\n"
                                 "key enter\nwait 20\nmissing Dialog\n"
                                 "expect heartTxt text 6\n"
                                 // Level 1 for the first time: the help waits for a key.
                                 "tap btn1\nwait 10\n"
                                 "exists HelpDialog\n"
                                 "key space\nwait 2\n"
                                 "missing HelpDialog\n"
                                 "wait 40\n"
                                 "expect-game mode modePlay\n"
                                 // The result popup: Enter leads to the map.
                                 "finish lost 100\nwait 30\n"
                                 "exists PopupResult\n"
                                 "key enter\nwait 5\n"
                                 "expect-console \"WorldMap Start, end\"\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("tipshow"), 1);
}

}  // namespace
}  // namespace bw
