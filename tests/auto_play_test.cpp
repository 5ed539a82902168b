// Whole games played by the automatic player through the game's own touches.
#include "game/auto_play.h"

#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "data/level_list.h"

namespace bw {
namespace {

const LevelList& shippedLevels() {
  static const LevelList list = LevelList::loadFile(std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json");
  return list;
}

TEST(AutoPlay, WinsTheFirstLevelWithItsFixedDeck) {
  console::Capture quiet;
  const AutoPlayOutcome game = autoPlayLevel(shippedLevels(), 1, 1);
  ASSERT_TRUE(game.finished);
  EXPECT_TRUE(game.won);
  EXPECT_EQ(game.score, 200);  // the Ten and the Ace, 100 each, no bonus
  EXPECT_EQ(game.matches, 1);
  EXPECT_EQ(game.touches, 2);
  EXPECT_EQ(game.deals, 0);
  EXPECT_EQ(game.cardsLeft, 0);
}

TEST(AutoPlay, PlaysWholeLevelsToTheirEndTheSameWayForTheSameSeed) {
  console::Capture quiet;
  for (int level : {3, 60, 230}) {
    const AutoPlayOutcome a = autoPlayLevel(shippedLevels(), level, 7);
    const AutoPlayOutcome b = autoPlayLevel(shippedLevels(), level, 7);
    ASSERT_TRUE(a.finished) << "level " << level;
    EXPECT_EQ(a.won, a.cardsLeft == 0) << "level " << level;
    EXPECT_GT(a.matches, 0) << "level " << level;
    EXPECT_EQ(a.score, b.score) << "level " << level;
    EXPECT_EQ(a.ticks, b.ticks) << "level " << level;
    EXPECT_EQ(a.touches, b.touches) << "level " << level;
  }
}

TEST(AutoPlay, TouchesAtItsPaceSoTheClockRunsBetweenTouches) {
  console::Capture quiet;
  // The clock counts only play ticks, so a slower player leaves less of it.
  const AutoPlayOutcome quick = autoPlayLevel(shippedLevels(), 5, 3, 15);
  const AutoPlayOutcome slow = autoPlayLevel(shippedLevels(), 5, 3, 60);
  ASSERT_TRUE(quick.finished);
  ASSERT_TRUE(slow.finished);
  EXPECT_EQ(quick.touches, slow.touches) << "the same choices at any pace";
  EXPECT_LT(slow.ticksLeft, quick.ticksLeft);
  // No two touches closer than the pace: the game cannot take more ticks than touches allow.
  EXPECT_GE(slow.ticks, 60LL * (slow.touches - 1));
}

TEST(AutoPlay, ASlowEnoughPlayerRunsOutOfTime) {
  console::Capture quiet;
  // One touch every 10 seconds of game time: the 151-second clock ends the game.
  const AutoPlayOutcome game = autoPlayLevel(shippedLevels(), 3, 1, 300);
  ASSERT_TRUE(game.finished);
  EXPECT_FALSE(game.won);
  EXPECT_EQ(game.ticksLeft, 0);
  EXPECT_GT(game.cardsLeft, 0);
}

TEST(AutoPlayDriver, UndoesASelectionItDidNotMakeBeforeItsOwnGroup) {
  console::Capture quiet;
  HeadlessSession game(shippedLevels(), 1, 1);
  game.start();
  while (!game.inputEnabled()) game.tick();
  // Someone touched the Ace (id 1); the player keeps to whole groups of its own.
  game.touchCard(1);
  game.tick();
  ASSERT_EQ(game.engine().board_handler()->getAllSelectedCardIds(), "1");
  AutoPlayDriver driver(game, 1);
  driver.beforeTick();
  game.tick();
  EXPECT_EQ(game.engine().board_handler()->getAllSelectedCardIds(), "");
  while (!game.finished()) {
    driver.beforeTick();
    game.tick();
  }
  EXPECT_TRUE(game.results()->wonGame);
}

}  // namespace
}  // namespace bw
