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
                            "wait 5\n"
                            "exists HelpDialog\n"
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
                            "wait 5\n"
                            "missing HelpDialog\n"
                            "expect-game input true\n"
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
                            "wait 40\n"
                            "expect-game shownScore 200\n"
                            "expect scoretext text 200\n"
                            "wait 120\n"
                            "missing effects/scorePop\n"
                            // Once more with the result.
                            "expect-sound levelWin 2\n"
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
                            "wait 4335\n"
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
                            "wait 150\n"
                            "expect-sound levelFail 1\n"
                            "expect-game result lost\n"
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
                            "wait 60\n"
                            "expect-game shownScore 20130\n"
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
                            "wait 12\n"
                            "expect-game paused true\n"
                            "expect-game mode modeWait\n"
                            "expect Paused alpha 1\n"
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
                            "wait 5\n"
                            "missing Paused\n"
                            "expect-game paused false\n"
                            "expect-game mode modePlay\n"
                            "expect-game ticksLeft < 4527\n"
                            "tap card1/hit\n"
                            "wait 1\n"
                            "expect-game selected 1\n"
                            // Paused again and left: one heart, however often the button is hit.
                            "key p\n"
                            "wait 12\n"
                            "expect-game paused true\n"
                            "tap mapBtn\n"
                            "tap mapBtn\n"
                            "wait 5\n"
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
                            "wait 30\n"
                            "expect-game ticksLeft < 4516\n"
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
                            "wait 60\n"
                            "missing effects/bonusPop\n"
                            "expect-game shownScore 9150\n"
                            "expect scoretext text 9150\n",
                            "--seed 1 --demo");
  EXPECT_TRUE(scriptPassed(run));
}

TEST(GameScreenProgram, TheKeyboardPlaysPausesAndDeals) {
  MapRunFolder folder;
  helpSeen(folder);
  // Level 1 by keys: the ring starts on the deck side, left reaches a card.
  const auto first = runLevel(folder, 1,
                              "wait 12\n"
                              "expect-game input true\n"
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
  const auto second = runLevel(folder, 2,
                               "wait 10\n"
                               "key d\n"
                               "wait 20\n"
                               "expect-game deckCount 46\n"
                               "key p\n"
                               "wait 1\n"
                               "expect-game paused true\n"
                               "key d\n"
                               "key left\n"
                               "key space\n"
                               "wait 20\n"
                               "expect-game deckCount 46\n"
                               "expect-game selected 0\n"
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
                            "wait 10\n"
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
                            "wait 30\n"
                            "tap deckHit\n"
                            "tap deckHit\n"
                            "tap deckHit\n"
                            "wait 20\n"
                            "expect-game deckCount 43\n"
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
                            "wait 12\n"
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
