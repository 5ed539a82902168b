#pragma once
// Designs the level list: the hand-drawn first levels, then for every later level a
// shape family, a set of candidate sizes and depths, and the candidate whose measured
// win rate lies closest to the level's target on a curve that falls over the episodes.
#include <functional>
#include <string>
#include <vector>

#include "shapes.h"

namespace bw::design {

// Win rates in [0, 1] of candidate layouts for a level, measured by whatever the caller
// plays them with.
// `games` says how many games each candidate gets.
using Judge = std::function<std::vector<double>(int level, const std::vector<Mask>&, int games)>;

struct Level {
  Mask mask;
  std::string family;
  double target = 0;    // wanted win rate (0 for the hand-drawn levels)
  double measured = 0;  // win rate the judge gave the chosen candidate
};

struct DesignOptions {
  int levels = 230;
  int firstDesigned = 12;  // levels before this one are the hand-drawn ones
  // Every candidate is played a few times; the few nearest the target are played again,
  // more often, and the nearest of those is taken.
  int screenGames = 16;
  int finalGames = 192;
  std::size_t finalists = 8;
  // Farther than this from its target, a level tries the episode's unused families.
  double tolerance = 0.08;
};

// Wanted win rate of a designed level (1-based): falls from about 0.72 in the second
// episode (a little below the hand-drawn first episode) to about 0.22 in the last, a
// little lower towards the end of each episode, with a breather in its middle.
double targetWinRate(int level, int levels);

// The shape family of a level, and the families its episode leaves unused.
std::size_t familyFor(int level);
std::vector<std::size_t> spareFamilies(int level);
// Candidates for one level drawn with a family, deduplicated.
std::vector<Mask> candidatesFor(int level, std::size_t familyIndex);

std::vector<Level> designLevels(const DesignOptions& options, const Judge& judge,
                                const std::function<void(int, const Level&)>& progress);

// The list as the game loads it: a JSON array, one record per line.
std::string toJson(const std::vector<Level>& levels);

}  // namespace bw::design
