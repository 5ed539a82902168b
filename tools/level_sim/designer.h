#pragma once
// Designs the level list: the hand-drawn first levels, then for every later level a
// shape family, a set of candidate sizes and depths, and the candidate whose measured
// win rate (at the casual pace) lies closest to the level's target on a curve that falls
// smoothly over the episodes.
#include <functional>
#include <string>
#include <vector>

#include "shapes.h"

namespace bw::design {

// Games won by each candidate layout for a level, measured by whatever the caller plays
// them with: `games` games each, from game number `firstGame` on (game n is always the
// same deal, so a candidate played on adds new games to those it had).
using Judge = std::function<std::vector<int>(int level, const std::vector<Mask>&, int firstGame, int games)>;

struct Level {
  Mask mask;
  std::string family;
  double target = 0;    // wanted win rate (0 for the hand-drawn levels)
  double measured = 0;  // win rate the judge gave the chosen candidate
};

struct DesignOptions {
  int levels = 230;
  int firstDesigned = 12;  // levels before this one are the hand-drawn ones
  // Rounds of play: every candidate is played to the first round's games, the `keep`
  // nearest the target go on to the next round's games, and so on; the nearest after the
  // last round (1500 games: within about a point and a half) is taken.
  struct Round {
    int games;
    std::size_t keep;
  };
  std::vector<Round> rounds = {{24, 20}, {150, 4}, {1500, 1}};
  // Farther than this from its target, a level tries the episode's unused families;
  // farther than farOff after that, the shallower forms.
  double tolerance = 0.02;
  double farOff = 0.04;
};

// Wanted win rate at the casual pace of a designed level (1-based): a line falling from
// 65% at the first designed level to 25% at the last, with each episode's first level 3
// points above it and its last level 3 points below (an episode opens a little easier
// than it closes; no step between neighbouring levels is more than 6 points).
double targetWinRate(int level, int levels);

// The shape family of a level, and the families its episode leaves unused.
std::size_t familyFor(int level);
std::vector<std::size_t> spareFamilies(int level);
// Candidates for one level drawn with a family, deduplicated; the shallower ones are
// drawn two and three rows short of the level's rows, for a level that is still far
// from its target with all the others.
std::vector<Mask> candidatesFor(int level, std::size_t familyIndex, bool shallower = false);

std::vector<Level> designLevels(const DesignOptions& options, const Judge& judge,
                                const std::function<void(int, const Level&)>& progress);

// The list as the game loads it: a JSON array, one record per line.
std::string toJson(const std::vector<Level>& levels);

}  // namespace bw::design
