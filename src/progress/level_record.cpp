#include "progress/level_record.h"

#include <algorithm>

#include "data/game_data.h"
#include "progress/hand_over.h"
#include "services/saved_keys.h"

namespace bw::progress {

LevelState levelState(KeyValueStore& store, int level) {
  // Out-of-range stars read as the nearest sensible count: none or three.
  const int stars = static_cast<int>(saved::read(store, saved::kStars, level));
  const bool opened = saved::read(store, saved::kOpened, level) != 0;
  return {stars, level <= 1 || opened || stars > 0};
}

std::int64_t bestScore(KeyValueStore& store, int level) { return saved::read(store, saved::kBest, level); }

int starsFor(const ResultsVO& results) {
  if (!results.wonGame) return 0;
  if (results.score >= GameData::STAR_3) return 3;
  if (results.score >= GameData::STAR_2) return 2;
  return 1;
}

Outcome recordResult(KeyValueStore& store, int level, const ResultsVO& results) {
  Outcome out = recordBest(store, level, results);
  out.opened = openNext(store, level, results);
  return out;
}

Outcome recordBest(KeyValueStore& store, int level, const ResultsVO& results) {
  Outcome out{.level = level, .stars = starsFor(results)};
  // A stored best beyond any score is kept as it is, not wrapped into a negative one that
  // every result would beat.
  out.bestBefore = bestScore(store, level);
  if (!results.wonGame) return out;
  if (results.score > out.bestBefore) {
    // Stars stored above this score's (an older rule, an edited file) are kept.
    const std::int64_t stars = std::max<std::int64_t>(out.stars, saved::read(store, saved::kStars, level));
    saved::write(store, saved::kBest, level, results.score);
    saved::write(store, saved::kStars, level, stars);
    out.newBest = true;
    out.newBestSaved = store.saved(saved::member(saved::kBest, level)) && store.saved(saved::member(saved::kStars, level));
    // The map is not told of a record that was not kept.
    if (out.newBestSaved) handOverNewStars(level);
  }
  return out;
}

int openNext(KeyValueStore& store, int level, const ResultsVO& results) {
  if (!results.wonGame) return 0;
  const int next = level + 1;
  if (saved::read(store, saved::kOpened, next) == 1) return 0;
  saved::write(store, saved::kOpened, next, 1);
  handOverOpened(next);
  saved::write(store, saved::kLastUnlockLevel, next);
  return next;
}

}  // namespace bw::progress
