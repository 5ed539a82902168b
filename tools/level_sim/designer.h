#pragma once
// Designs the level list: the hand-drawn first levels, then for every later level a
// shape family, a set of candidate sizes and depths, and the candidate whose measured
// win rate lies closest to the level's target on a curve that falls over the episodes.
#include <functional>
#include <string>
#include <vector>

#include "shapes.h"

namespace bw::design {

// Win rate in [0, 1] of a layout, measured by whatever the caller plays it with.
using Judge = std::function<double(const Mask&)>;

struct Level {
  Mask mask;
  std::string family;
  double target = 0;    // wanted win rate (0 for the hand-drawn levels)
  double measured = 0;  // win rate the judge gave the chosen candidate
};

struct DesignOptions {
  int levels = 230;
  int firstDesigned = 12;  // levels before this one are the hand-drawn ones
};

// Wanted win rate of a designed level (1-based): falls from about 0.85 in the second
// episode to about 0.25 in the last, a little lower at the end of each episode and a
// breather in its middle.
double targetWinRate(int level, int levels);

// Candidates for one level, easiest first, deduplicated.
std::vector<Mask> candidatesFor(int level, std::string* familyName);

std::vector<Level> designLevels(const DesignOptions& options, const Judge& judge,
                                const std::function<void(int, const Level&)>& progress);

// The list as the game loads it: a JSON array, one record per line.
std::string toJson(const std::vector<Level>& levels);

}  // namespace bw::design
