#pragma once
// The balance table: per level and per episode, for each pace measured, the win rate,
// the share of games the clock ended, the mean score and the mean time left; and, when
// the casual pace is among them, how far the designed levels lie from the target curve.
#include <string>
#include <vector>

#include "playout.h"
#include "shapes.h"

namespace bw::sim {

struct PaceResults {
  std::string name;
  std::vector<Summary> perLevel;
  std::vector<Summary> perEpisode;
};

struct BalanceInput {
  std::vector<design::Mask> layouts;  // one per level
  std::vector<PaceResults> paces;
  int seeds = 0;
  std::string regenerate;  // the command that writes the table
};

// The target of a level at the casual pace, or a negative number for a hand-drawn level.
double targetOf(int level, int levels);

// One pace's summaries from its outcomes, level after level, `seeds` each.
PaceResults summarisePace(const std::string& name, const std::vector<Outcome>& outcomes, int levels, int seeds);

// How far the designed levels lie from the target at the casual pace.
struct CurveCheck {
  struct Episode {
    int episode = 0;
    int firstDesigned = 0, last = 0;  // levels of the episode that are designed
    double lowest = 0, highest = 0;   // win rates at the casual pace, designed levels
    double largestDeviation = 0;      // signed, points of win rate (measured - target)
    int worstLevel = 0;
  };
  std::vector<Episode> episodes;
  int designed = 0;
  int withinTolerance = 0;
  double tolerance = 0.08;
  double cliffLimit = 0.10;
  // Episode pairs whose easiest level is harder than the previous one's hardest by more
  // than the limit.
  std::vector<int> cliffs;  // the later episode of each pair
};
CurveCheck checkCurve(const PaceResults& casual, int levels);

// The generated part of docs/level-balance.md.
std::string balanceMarkdown(const BalanceInput& input);

// The generated part lies between these lines of the document.
inline constexpr const char* kTableBegins = "<!-- level_sim writes what follows, to the end marker -->";
inline constexpr const char* kTableEnds = "<!-- level_sim: end of the written part -->";
// The document with its generated part replaced; the generated part alone when the
// document has no markers.
std::string replaceGenerated(const std::string& document, const std::string& generated);

}  // namespace bw::sim
