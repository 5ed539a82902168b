// The game screen in the real program, driven by automation scripts: level 1 won by its
// two cards, a level lost on time with its warnings, a level lost with an empty deck, the
// pause panel (the clock held, taps swallowed, the map button's heart), the clearance
// bonus with its flights, keyboard play, taps the board must not act on, and many taps
// in one frame.
//
// Deals are fixed by --seed; the demonstration games (--demo) are the automatic player's,
// which is as repeatable as the deal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "map_test_support.h"

namespace bw {
namespace {

using test_support::MapRunFolder;
using test_support::ProgramRun;
using test_support::runProgram;
using test_support::scriptPassed;

// Runs the program headless straight into a level with the script; `more` adds options.
ProgramRun runLevel(const MapRunFolder& folder, int level, const std::string& script, const std::string& more = "") {
  static int serial = 0;
  const auto file = folder.storePath().parent_path() / ("game_script" + std::to_string(++serial) + ".txt");
  std::ofstream(file) << script;
  return runProgram("--headless --level " + std::to_string(level) + " --store " + folder.storePath().string() +
                    " --script " + file.string() + " " + more);
}

// The help of the first level-1 game is not wanted in most tests.
void helpSeen(const MapRunFolder& folder) { folder.save({{"tipshow", 1}}); }

TEST(GameScreenProgram, LevelOneIsWonByItsTwoCardsAfterTheHelpClosesOnATap) {
  MapRunFolder folder;
  const auto run = runLevel(folder, 1,
                            "until 30 exists HelpDialog\n"
                            "expect-game input false\n"
                            "expect-game deckCount 0\n"
                            "expect counter/txt text 0\n"
                            "expect round/txt text 1\n"
                            "expect timetext text 02:31\n"
                            // The window losing the focus does not pause under the help.
                            "focus-lost\n"
                            "expect-game paused false\n"
                            // A tap anywhere closes the help; the cards come into play.
                            "tap 700,60\n"
                            "until 30 expect-game input true\n"
                            "missing HelpDialog\n"
                            "expect-game mode modePlay\n"
                            "tap card1/hit\n"
                            "wait 1\n"
                            "expect-game selected 1\n"
                            "expect selectionTotal shown true\n"
                            "tap card2/hit\n"
                            "wait 2\n"
                            "expect-game score 200\n"
                            "expect-game cards 0\n"
                            "expect selectionTotal shown false\n"
                            "exists effects/scorePop\n"
                            "exists effects/matchFx\n"
                            // The display counts up 18 ticks after the match, over 16 frames.
                            "expect-game shownScore 0\n"
                            "wait 1\n"
                            "expect-game decided true\n"
                            "expect-sound levelWin 1\n"
                            "until 60 expect-game shownScore 200\n"
                            "expect scoretext text 200\n"
                            // Once more with the result, by when the score's label is gone.
                            "until 200 expect-sound levelWin 2\n"
                            "missing effects/scorePop\n"
                            "expect-sound levelFail 0\n"
                            "expect-sound timeWarn 0\n"
                            "expect-game hearts 5\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("tipshow"), 1);
  EXPECT_EQ(folder.saved("userheart"), -999999) << "a won level takes no heart";
}

TEST(GameScreenProgram, TheClockWarnsOnceForEachOfItsLastSixSecondsAndTheLevelIsLostOnTime) {
  MapRunFolder folder;
  // Level 2 starts with 151 seconds; nobody plays.
  const auto run = runLevel(folder, 2,
                            "wait 10\n"
                            "expect-game secondsLeft 151\n"
                            "expect timetext text 02:31\n"
                            "expect clock playing false\n"
                            // Halfway through the seventh second before the end (a second
                            // is 30 frames).
                            "until 4400 expect-game secondsLeft 7\n"
                            "wait 15\n"
                            "expect-game secondsLeft 7\n"
                            "expect timetext text 00:07\n"
                            "expect-sound timeWarn 0\n"
                            "wait 30\n"
                            "expect-game secondsLeft 6\n"
                            "expect timetext text 00:06\n"
                            "expect-sound timeWarn 1\n"
                            "expect clock playing true\n"
                            "wait 150\n"
                            "expect-game secondsLeft 1\n"
                            "expect-sound timeWarn 6\n"
                            "expect-sound timeUp 0\n"
                            "wait 30\n"
                            "expect-game secondsLeft 0\n"
                            "expect timetext text 00:00\n"
                            "expect-sound timeWarn 6\n"
                            "expect-sound timeUp 1\n"
                            "expect clock playing false\n"
                            "expect-game decided true\n"
                            // Out of time the rules send no loseRound: the fail sound comes
                            // with the result.
                            "expect-sound levelFail 0\n"
                            "until 300 expect-game result lost\n"
                            "expect-sound levelFail 1\n"
                            "expect-game hearts 4\n"
                            "expect-sound timeWarn 6\n"
                            "expect-sound timeUp 1\n",
                            "--seed 7");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("userheart"), 4);
}

TEST(GameScreenProgram, ALevelIsLostWhenTheDeckIsEmptyAndNoMoveIsLeft) {
  MapRunFolder folder;
  // The automatic player deals level 3 of seed 1 to the end and is left without a move.
  const auto run = runLevel(folder, 3,
                            "wait 1780\n"
                            "expect-game decided false\n"
                            "wait 10\n"
                            "expect-game decided true\n"
                            "expect-game deck 0\n"
                            "expect-game deckCount 0\n"
                            "expect counter/txt text 0\n"
                            "expect-game secondsLeft > 0\n"
                            "expect-game input false\n"
                            "expect-sound levelFail 1\n"
                            "expect-sound timeUp 0\n"
                            "expect-sound levelWin 0\n"
                            // The score display reaches the rules' score.
                            "until 120 expect-game shownScore 20130\n"
                            "expect-game score 20130\n",
                            "--seed 1 --demo");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(GameScreenProgram, ThePausePanelHoldsTheClockSwallowsTapsAndItsMapButtonCostsOneHeart) {
  MapRunFolder folder;
  const auto run = runLevel(folder, 2,
                            "wait 10\n"
                            "expect-game ticksLeft 4527\n"
                            "tap pauseBtn\n"
                            "expect-sound click 1\n"
                            "until 30 expect Paused alpha 1\n"
                            "expect-game paused true\n"
                            "expect-game mode modeWait\n"
                            "exists Paused/main/resumeBtn\n"
                            // The cover takes every tap: no card, no deal, no second panel.
                            "tap card1/hit\n"
                            "tap deckHit\n"
                            "tap pauseBtn\n"
                            "wait 100\n"
                            "missing Paused[2]\n"
                            "expect-game selected 0\n"
                            "expect-game deckCount 47\n"
                            "expect-game ticksLeft 4527\n"
                            "expect timetext text 02:31\n"
                            // Resumed, the clock runs again.
                            "tap resumeBtn\n"
                            "until 30 expect-game mode modePlay\n"
                            "missing Paused\n"
                            "expect-game paused false\n"
                            "until 30 expect-game ticksLeft < 4527\n"
                            "tap card1/hit\n"
                            "wait 1\n"
                            "expect-game selected 1\n"
                            // Paused again and left: one heart, however often the button is hit.
                            "key p\n"
                            "until 30 expect Paused alpha 1\n"
                            "expect-game paused true\n"
                            "tap mapBtn\n"
                            "tap mapBtn\n"
                            "until 30 exists heartTxt\n"
                            "expect-console \"WorldMap Start, begin\"\n"
                            "expect heartTxt text 4\n",
                            "--seed 7");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(folder.saved("userheart"), 4);
}

TEST(GameScreenProgram, APauseDuringTheWaitAfterADealHoldsTheClockUntilTheResume) {
  MapRunFolder folder;
  // The deal's wait would end behind the panel and start the clock again; the panel holds
  // it.
  const auto run = runLevel(folder, 2,
                            "wait 20\n"
                            "tap deckHit\n"
                            "wait 1\n"
                            "key p\n"
                            "wait 2\n"
                            "expect-game paused true\n"
                            "expect-game ticksLeft 4516\n"
                            "wait 100\n"
                            "expect-game ticksLeft 4516\n"
                            "expect-game deckCount 46\n"
                            "key p\n"
                            "until 60 expect-game ticksLeft < 4516\n"
                            "expect-game input true\n"
                            "expect-game deckCount 46\n",
                            "--seed 7");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(GameScreenProgram, AWonLevelFliesItsLeftOverCardsAwayForTheClearanceBonus) {
  MapRunFolder folder;
  // The automatic player clears level 2 of seed 1 with four cards left in the pile and
  // none in the hand places: four flights of 700 points each.
  const auto run = runLevel(folder, 2,
                            "wait 2170\n"
                            "expect-game decided true\n"
                            "expect-game deckCount 4\n"
                            "expect-game score 9150\n"
                            "expect-sound levelWin 1\n"
                            "expect-sound bonus1 0\n"
                            // Every card of the pile is on display to fly.
                            "exists deck/CardGraphic[4]\n"
                            "missing deck/CardGraphic[5]\n"
                            // The pile's cards fly 94 ticks on, then every 4 ticks.
                            "wait 91\n"
                            "expect-sound bonus1 0\n"
                            "wait 4\n"
                            "expect-sound bonus1 1\n"
                            "exists effects/bonusPop\n"
                            "expect-game deckCount 3\n"
                            "expect counter/txt text 3\n"
                            "wait 12\n"
                            "expect-sound bonus2 1\n"
                            "expect-sound bonus3 1\n"
                            "expect-sound bonus4 1\n"
                            "expect-sound bonus5 0\n"
                            "expect-game deckCount 0\n"
                            "expect deckBase visible false\n"
                            "until 120 missing effects/bonusPop\n"
                            "until 120 expect-game shownScore 9150\n"
                            "expect scoretext text 9150\n",
                            "--seed 1 --demo");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(GameScreenProgram, TheKeyboardPlaysPausesAndDeals) {
  MapRunFolder folder;
  helpSeen(folder);
  // Level 1 by keys: the ring starts on the deck side, left reaches a card.
  const auto first = runLevel(folder, 1,
                              "until 60 expect-game input true\n"
                              "expect focusRing shown false\n"
                              "key left\n"
                              "wait 1\n"
                              "expect focusRing shown true\n"
                              "key left\n"
                              "key space\n"
                              "wait 1\n"
                              "expect-game selected 1\n"
                              "key right\n"
                              "key enter\n"
                              "wait 2\n"
                              "expect-game score 200\n"
                              "wait 1\n"
                              "expect-game decided true\n"
                              "expect focusRing shown false\n"
                              // Decided: no pause any more.
                              "key p\n"
                              "expect-game paused false\n");
  EXPECT_TRUE(scriptPassed(first));
  // Level 2: D deals, P and Escape pause and resume, the window losing the focus pauses.
  // On the pause panel the keys go to its buttons: the ring starts on resume, the arrows
  // move it, and Enter presses the one it is on; D deals nothing behind it.
  const auto second = runLevel(folder, 2,
                               "until 60 expect-game input true\n"
                               "key d\n"
                               "until 60 expect-game deckCount 46\n"
                               "until 60 expect-game input true\n"
                               "key p\n"
                               "wait 1\n"
                               "expect-game paused true\n"
                               "key d\n"
                               "key left\n"
                               "expect Paused/focusRing shown true\n"
                               "key down\n"
                               "key down\n"
                               "wait 20\n"
                               "expect-game deckCount 46\n"
                               "expect-game selected 0\n"
                               "expect-game paused true\n"
                               "key up\n"
                               "key up\n"
                               "key enter\n"
                               "wait 1\n"
                               "expect-game paused false\n"
                               "key p\n"
                               "wait 1\n"
                               "expect-game paused true\n"
                               "key p\n"
                               "wait 1\n"
                               "expect-game paused false\n"
                               "key escape\n"
                               "wait 1\n"
                               "expect-game paused true\n"
                               "key escape\n"
                               "wait 1\n"
                               "expect-game paused false\n"
                               "focus-lost\n"
                               "wait 1\n"
                               "expect-game paused true\n"
                               "expect-console \"paused, the window lost the focus\"\n",
                               "--seed 7");
  EXPECT_TRUE(scriptPassed(second));
}

TEST(GameScreenProgram, TapsTheBoardMustNotActOnChangeNothing) {
  MapRunFolder folder;
  const auto run = runLevel(folder, 2,
                            // Before the first enabling: the board is disabled.
                            "wait 3\n"
                            "expect-game input false\n"
                            "tap card1/hit\n"
                            "tap deckHit\n"
                            "wait 1\n"
                            "expect-game selected 0\n"
                            "expect-game deckCount 47\n"
                            "until 30 expect-game input true\n"
                            // A card on its way to the hand place, turning over, takes no tap.
                            "tap deckHit\n"
                            "wait 4\n"
                            "expect-game deckCount 46\n"
                            "expect card41/card playing false\n"
                            "tap card41/hit\n"
                            "wait 1\n"
                            "expect-game selected 0\n"
                            // Three taps on the deck in one frame are three deals; the pile
                            // and the rules' deck stay equal.
                            "until 60 expect-game input true\n"
                            "tap deckHit\n"
                            "tap deckHit\n"
                            "tap deckHit\n"
                            "until 60 expect-game deckCount 43\n"
                            "until 60 expect-game input true\n"
                            "expect-game deck 43\n"
                            "expect counter/txt text 43\n"
                            "expect-game input true\n",
                            "--seed 7");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(GameScreenProgram, ManyTapsInOneFrameAreTakenOneByOne) {
  MapRunFolder folder;
  helpSeen(folder);
  const auto run = runLevel(folder, 1,
                            "until 60 expect-game input true\n"
                            // Twice the same card: selected and deselected again.
                            "tap card1/hit\n"
                            "tap card1/hit\n"
                            "wait 2\n"
                            "expect-game selected 0\n"
                            "expect selectionTotal shown false\n"
                            // Both cards in one frame: the match.
                            "tap card1/hit\n"
                            "tap card2/hit\n"
                            "wait 2\n"
                            "expect-game score 200\n"
                            "expect-game cards 0\n"
                            "wait 1\n"
                            "expect-game decided true\n");
  EXPECT_TRUE(scriptPassed(run));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

using test_support::MapRunFolder;
using test_support::scriptPassed;

ProgramRun runGame(const MapRunFolder& folder, int level, const std::string& script, const std::string& more = "") {
  static int serial = 0;
  const auto file = folder.storePath().parent_path() / ("leave_script" + std::to_string(++serial) + ".txt");
  std::ofstream(file) << script;
  return test_support::runProgram("--headless --level " + std::to_string(level) + " --seed 11 --store " +
                                  folder.storePath().string() + " --script " + file.string() + " " + more);
}

// Closing the window (or SIGTERM) during a level leaves it as the pause panel's map button
// does: one heart, written before the program ends. Not before the deal (the first
// level's help), not after the result (a loss was charged with it), and a level already
// won costs nothing.
TEST(LeavingALevel, ClosingTheWindowDuringTheLevelCostsTheHeartTheMapButtonWould) {
  struct Case {
    const char* what;
    int level;
    std::string script;
    long long hearts;  // saved after the run; -1: never written
    bool charged;      // the console says the closing left the level
  };
  const std::vector<Case> cases = {
      {"in play", 3, "until 90 expect-game mode modePlay\nclose\n", 4, true},
      {"paused", 3, "until 90 expect-game mode modePlay\ntap pauseBtn\nuntil 30 expect Paused alpha 1\nclose\n", 4, true},
      {"while the pause panel pops in", 3, "until 90 expect-game mode modePlay\ntap pauseBtn\nwait 3\nclose\n", 4, true},
      {"before the first deal, under the help", 1, "until 30 exists HelpDialog\nclose\n", -1, false},
      {"after a lost level's result", 3, "until 90 expect-game mode modePlay\nfinish lost 100\nuntil 60 exists PopupResult\nclose\n", 4, false},
      {"after leaving through the pause panel", 3,
       "until 90 expect-game mode modePlay\ntap pauseBtn\nuntil 30 expect Paused alpha 1\ntap Paused/main/mapBtn\nuntil 30 expect-console \"WorldMap Start, end\"\nclose\n", 4, false},
  };
  for (const Case& c : cases) {
    MapRunFolder folder;
    if (c.level != 1) folder.save({{"tipshow", 1}});
    const auto run = runGame(folder, c.level, c.script);
    EXPECT_TRUE(scriptPassed(run)) << c.what;
    EXPECT_EQ(folder.saved("userheart", -1), c.hearts) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output.find("the window closed during level") != std::string::npos, c.charged) << c.what;
  }
  // Level 1 won by its two cards, the window closed before the result comes: no heart, and
  // the win's records are written as the result popup would have written them.
  MapRunFolder won;
  won.save({{"tipshow", 1}});
  const auto run = runGame(won, 1, "until 60 expect-game input true\ntap card1/hit\nwait 1\ntap card2/hit\nuntil 30 expect-game decided true\nclose\n");
  EXPECT_TRUE(scriptPassed(run));
  EXPECT_EQ(won.saved("userheart", -1), -1) << run.output;
  EXPECT_NE(run.output.find("the window closed after level 1 was won, before its result; its records are written"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("ResultPopup:"), std::string::npos) << "the popup never came";
  EXPECT_GT(won.saved("h1", 0), 0) << run.output;
  EXPECT_EQ(won.saved("s1", 0), 1);
  EXPECT_EQ(won.saved("o2", 0), 1);
  EXPECT_EQ(won.saved("last_unlock_level", 0), 2);
}

// The pause panel's third button deals the level again with a fresh deal (the seed after
// this game's) for a heart, however often it is pressed in the frame; with no heart left
// to play it again it leads to the map, which offers one.
TEST(LeavingALevel, RestartDealsAFreshGameForAHeartOrOffersOneOnTheMap) {
  MapRunFolder folder;
  folder.save({{"tipshow", 1}});
  const auto again = runGame(folder, 3,
                             "until 90 expect-game mode modePlay\n"
                             "tap pauseBtn\n"
                             "until 30 expect Paused alpha 1\n"
                             "exists Paused/main/restartBtn\n"
                             "tap Paused/main/restartBtn\n"
                             "tap Paused/main/restartBtn\n"
                             "key enter\n"
                             // The new game comes into play.
                             "until 120 expect-game mode modePlay\n"
                             "expect-console \"dealt again, hearts 4\"\n"
                             "expect-console \"Game: level 3, seed 12\"\n"
                             "expect-game hearts 4\n"
                             "expect-game paused false\n"
                             "missing Paused\n"
                             "missing COVER\n");
  EXPECT_TRUE(scriptPassed(again));
  EXPECT_EQ(folder.saved("userheart"), 4);

  MapRunFolder last;
  last.save({{"tipshow", 1}, {"userheart", 1}, {"last_heart_time", test_support::kMorning}});
  const auto none = runGame(last, 3,
                            "clock set " + std::to_string(test_support::kMorning + 60) +
                                "\nstart\n"
                                "until 90 expect-game mode modePlay\n"
                                "tap pauseBtn\n"
                                "until 30 expect Paused alpha 1\n"
                                "tap Paused/main/restartBtn\n"
                                "until 60 exists Dialog\n"
                                "expect-console \"no heart left to restart level 3\"\n"
                                "expect-console \"WorldMap Start, end\"\n"
                                "exists Dialog\n"
                                "expect Dialog/txt text \"Not enough lives, Cost 1500 coins to get one more life?\"\n"
                                "expect heartTxt text 0\n");
  EXPECT_TRUE(scriptPassed(none));
  EXPECT_EQ(last.saved("userheart"), 0);
}

}  // namespace
}  // namespace bw
