#pragma once
// The record of every level and the rules that make it: the best score and its stars, the
// stars a result earns, when a level is open, and what the end of a level writes. Screens
// read and write a level's record only through here; the keys are the key table's
// (services/saved_keys.h: kBest, kStars, kOpened, kLastUnlockLevel), read as 64-bit
// values within their ranges.
#include <cstdint>

#include "data/results_vo.h"
#include "services/store.h"

namespace bw::progress {

// A level as the world map shows it.
struct LevelState {
  int stars = 0;      // the stars of its best score, 0..3
  bool open = false;  // the open rule: level 1 always, another once opened or starred
};
// Reads the stars, then whether a win opened the level.
LevelState levelState(KeyValueStore& store, int level);

// The best score of a level, 0 while it has none.
std::int64_t bestScore(KeyValueStore& store, int level);

// The stars rule: 0 for a lost game; else 3 from GameData::STAR_3 points on, 2 from STAR_2
// on, 1 below.
int starsFor(const ResultsVO& results);

// What the end of a level wrote.
struct Outcome {
  int level = 0;
  std::int64_t bestBefore = 0;  // the best score before this game
  int stars = 0;                // the stars this result earned
  bool newBest = false;         // won above the best before: the score and its stars written
  bool newBestSaved = false;    // ... and the store kept both
  int opened = 0;               // the level this win opened (written with kLastUnlockLevel); 0 none
};

// Records the end of `level`, in two steps: a won game above the best writes its score and
// its stars (never fewer than those stored); then a win opens the next level unless it is
// open already. The world map is handed what to show once (hand_over.h): the level of a
// new best the store kept, the level opened. recordResult makes both steps; the result
// popup makes them one by one and says each on the console as it is done.
Outcome recordResult(KeyValueStore& store, int level, const ResultsVO& results);
Outcome recordBest(KeyValueStore& store, int level, const ResultsVO& results);
int openNext(KeyValueStore& store, int level, const ResultsVO& results);

}  // namespace bw::progress
