// The progress module on a store of its own: the open rule, what a result writes (and what
// it leaves alone), and the hand-over the world map takes once.
#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "data/results_vo.h"
#include "game/game.h"
#include "progress/hand_over.h"
#include "progress/level_record.h"
#include "services/store.h"

namespace bw {
namespace {

// A store whose writes are kept in memory but reported as not kept.
class UnkeptStore final : public KeyValueStore {
 public:
  // Reads go to the same values that setInt fills, so a score written here can be read back even
  // though saved() denies that it was kept.
  std::int64_t getInt(const std::string& key, std::int64_t fallback) override { return values_.getInt(key, fallback); }
  void setInt(const std::string& key, std::int64_t value) override { values_.setInt(key, value); }
  bool saved(const std::string&) const override { return false; }

 private:
  MemoryStore values_;
};

class Progress : public ::testing::Test {
 protected:
  // What waits for the map lives outside any store (handOverHeartOffer takes none, and the Game
  // fields are static), so it outlasts a test. Taking it here drops what an earlier test left.
  void SetUp() override { progress::takeHandOver(store_); }
  // Needed after a test that records a result and never takes it, as the last one does with levels
  // 7 and 8.
  void TearDown() override { progress::takeHandOver(store_); }
  static ResultsVO won(int score) {
    ResultsVO r;
    r.wonGame = true;
    r.score = score;
    return r;
  }
  console::Capture console_;
  MemoryStore store_;
};

TEST_F(Progress, ALevelIsOpenWhenItIsTheFirstWasOpenedOrHasStars) {
  const struct {
    int level;
    std::int64_t stars, opened;
    bool open;
    // Stars are shown within 0 to 3: a stored 7 shows 3, and a stored -4 shows 0 and does not open
    // level 9 either.
    int starsShown;
  } cases[] = {
      {1, 0, 0, true, 0},  {2, 0, 0, false, 0}, {2, 0, 1, true, 0},
      {2, 2, 0, true, 2},  {9, 7, 0, true, 3},  {9, -4, 0, false, 0},  // out of range: three, none
  };
  for (const auto& c : cases) {
    // A fresh store for each case, or the stars and opened marks of one level 2 row would open the
    // next.
    MemoryStore store;
    store.setInt("s" + std::to_string(c.level), c.stars);
    store.setInt("o" + std::to_string(c.level), c.opened);
    const progress::LevelState state = progress::levelState(store, c.level);
    EXPECT_EQ(state.open, c.open) << c.level << " " << c.stars << " " << c.opened;
    EXPECT_EQ(state.stars, c.starsShown) << c.level << " " << c.stars;
  }
}

TEST_F(Progress, AResultWritesANewBestAndOpensTheNextLevelOnlyWhenItShould) {
  const struct {
    const char* what;
    ResultsVO results;
    std::int64_t bestBefore, starsBefore, nextOpen;
    std::int64_t bestAfter, starsAfter, nextAfter, lastUnlock;
    // Both are level numbers, not counts: the first win on level 4 gives 4 and 5. Nothing to hand
    // over is 0 for newStars but -1 for opened.
    int newStars, opened;  // the hand-over
  } cases[] = {
      {"a first win", won(20000), 0, 0, 0, 20000, 2, 1, 5, 4, 5},
      {"a lost game writes nothing", ResultsVO{}, 0, 0, 0, 0, 0, 0, 0, 0, -1},
      {"the best equalled", won(500), 500, 1, 1, 500, 1, 1, 0, 0, -1},
      {"a lower score, the next level open", won(100), 500, 1, 1, 500, 1, 1, 0, 0, -1},
      {"a new best keeps more stars stored", won(600), 500, 3, 1, 600, 3, 1, 0, 4, -1},
  };
  for (const auto& c : cases) {
    MemoryStore store;
    // On an empty store this take counts as the first visit and reports level 1 as opened.
    // Spending it here leaves the take below with only what recordResult set.
    progress::takeHandOver(store);
    store.setInt("first_open", 1);
    // A zero in the row leaves its key absent, as on a level never played.
    if (c.bestBefore) store.setInt("h4", c.bestBefore);
    if (c.starsBefore) store.setInt("s4", c.starsBefore);
    if (c.nextOpen) store.setInt("o5", c.nextOpen);
    const progress::Outcome out = progress::recordResult(store, 4, c.results);
    EXPECT_EQ(out.bestBefore, c.bestBefore) << c.what;
    EXPECT_EQ(store.getInt("h4", 0), c.bestAfter) << c.what;
    EXPECT_EQ(store.getInt("s4", 0), c.starsAfter) << c.what;
    EXPECT_EQ(store.getInt("o5", 0), c.nextAfter) << c.what;
    // Stays 0 when o5 was already set: only a level newly opened is noted here.
    EXPECT_EQ(store.getInt("last_unlock_level", 0), c.lastUnlock) << c.what;
    const progress::HandOver handOver = progress::takeHandOver(store);
    EXPECT_EQ(handOver.newStars, c.newStars) << c.what;
    EXPECT_EQ(handOver.opened, c.opened) << c.what;
  }
}

TEST_F(Progress, ABestTheStoreDidNotKeepIsWrittenButNotHandedToTheMap) {
  UnkeptStore store;
  // Marks the first visit as past, so that the level opened below comes from the result.
  store.setInt("first_open", 1);
  const progress::Outcome out = progress::recordResult(store, 3, won(30000));
  EXPECT_TRUE(out.newBest);
  EXPECT_FALSE(out.newBestSaved);
  EXPECT_EQ(out.stars, 3);
  EXPECT_EQ(store.getInt("h3", 0), 30000);
  const progress::HandOver handOver = progress::takeHandOver(store);
  // The unkept best holds back only the stars; level 4 is still handed over as opened.
  EXPECT_EQ(handOver.newStars, 0);
  EXPECT_EQ(handOver.opened, 4);
}

TEST_F(Progress, TheMapTakesTheHandOverOnceAndTheFirstVisitOpensLevelOne) {
  MemoryStore store;
  progress::handOverHeartOffer();
  progress::HandOver first = progress::takeHandOver(store);
  EXPECT_EQ(first.opened, 1);
  EXPECT_TRUE(first.offerHeart);
  EXPECT_EQ(store.getInt("first_open", 0), 1);
  const progress::HandOver second = progress::takeHandOver(store);
  EXPECT_EQ(second.opened, -1);
  EXPECT_EQ(second.newStars, 0);
  EXPECT_FALSE(second.offerHeart);
  // The Game fields that carry it are the ones the module set.
  progress::recordResult(store, 7, won(100));
  EXPECT_EQ(Game::justnewHighscore, 7);
  EXPECT_EQ(Game::justUnlockedLevelIdx, 8);
  progress::chooseLevel(12);
  EXPECT_EQ(Game::curLevelIndex, 12);
  // The chosen level is static too and no take resets it, so the test sets it back to 1 itself.
  progress::chooseLevel(1);
}

}  // namespace
}  // namespace bw
