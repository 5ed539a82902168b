/*
 * Boils played games down to summaries and renders them as the Markdown balance report. Outcomes
 * enter through summarisePace, whose results the caller gathers in a BalanceInput; balanceMarkdown
 * then runs checkCurve on the casual pace and writes the curve, episode and level tables between
 * two marker lines. replaceGenerated looks for those same markers to swap an older report for the
 * new one. Levels and episodes count from 1 in targets and printed text, but from 0 as indexes
 * into the result vectors.
 */
#include "balance_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "designer.h"

namespace bw::sim {
namespace {

// Has to agree with the literal 10 that designer.cpp uses for its episodes, or the rows here would
// straddle two stretches of the target curve.
constexpr int kEpisodeSize = 10;

std::string fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}
std::string percent(double share) { return fixed(100 * share, 1) + "%"; }
// Adds only the plus sign, since a negative number brings its own minus: 0.053 gives "+5.3" and
// -0.12 gives "-12.0".
std::string points(double share) { return (share >= 0 ? "+" : "") + fixed(100 * share, 1); }

// No games gives 0 instead of a division by zero.
double outOfTimeShare(const Summary& s) { return s.games ? static_cast<double>(s.outOfTime) / s.games : 0; }

// A header cell per pace for one measure, and the row's cells.
void paceHeaders(std::ostringstream& md, const BalanceInput& in, const char* measure) {
  for (const PaceResults& p : in.paces) md << " " << measure << ", " << p.name << " |";
}
// One right-aligned column per measure and pace, so 4 measures at 3 paces give 12; the count must
// equal the cells measureHeaders and measureCells write.
void paceAligns(std::ostringstream& md, const BalanceInput& in, int measures) {
  for (int i = 0; i < measures * static_cast<int>(in.paces.size()); ++i) md << "---:|";
}
// `index` counts from 0 and picks a level or an episode depending on `perLevel`; `cell` turns that
// Summary into text.
template <class Cell>
void paceCells(std::ostringstream& md, const BalanceInput& in, bool perLevel, std::size_t index, Cell cell) {
  for (const PaceResults& p : in.paces) md << " " << cell(perLevel ? p.perLevel[index] : p.perEpisode[index]) << " |";
}
// Grouped by measure, then by pace, in the same order as measureHeaders; a measure added to one
// must be added to the other and to the 4 passed to paceAligns.
void measureCells(std::ostringstream& md, const BalanceInput& in, bool perLevel, std::size_t index) {
  paceCells(md, in, perLevel, index, [](const Summary& s) { return percent(s.winRate()); });
  paceCells(md, in, perLevel, index, [](const Summary& s) { return percent(outOfTimeShare(s)); });
  paceCells(md, in, perLevel, index, [](const Summary& s) { return fixed(s.meanScore, 0); });
  paceCells(md, in, perLevel, index, [](const Summary& s) { return fixed(s.meanSecondsLeft, 1); });
}
void measureHeaders(std::ostringstream& md, const BalanceInput& in) {
  paceHeaders(md, in, "Win rate");
  paceHeaders(md, in, "Out of time");
  paceHeaders(md, in, "Mean score");
  paceHeaders(md, in, "Mean time left (s)");
}

// The pointer leads into `in.paces`, so it is good only while that vector stays unchanged; null
// when the casual pace was not measured.
const PaceResults* casualOf(const BalanceInput& in) {
  for (const PaceResults& p : in.paces)
    if (p.name == "casual") return &p;
  return nullptr;
}

}  // namespace

double targetOf(int level, int levels) {
  return level >= design::DesignOptions{}.firstDesigned ? design::targetWinRate(level, levels) : -1;
}

// Needs at least levels * seeds outcomes, since the slices are cut by position alone.
PaceResults summarisePace(const std::string& name, const std::vector<Outcome>& outcomes, int levels, int seeds) {
  PaceResults r;
  r.name = name;
  // With 1000 seeds, level index 3 starts at outcome 3000 and ends before at(4), which is 4000.
  // The cast widens the level before the multiplication, so a large product does not overflow int.
  const auto at = [&](int level) {
    return outcomes.begin() + static_cast<std::ptrdiff_t>(level) * seeds;
  };
  for (int level = 0; level < levels; ++level) r.perLevel.push_back(summarise({at(level), at(level + 1)}));
  // An episode is summarised from its own games, not from the level summaries; the last one may be
  // shorter than ten levels.
  for (int from = 0; from < levels; from += kEpisodeSize)
    r.perEpisode.push_back(summarise({at(from), at(std::min(levels, from + kEpisodeSize))}));
  return r;
}

// `casual.perLevel` must hold a summary for every designed level up to `levels`.
CurveCheck checkCurve(const PaceResults& casual, int levels) {
  CurveCheck check;
  for (int from = 1; from <= levels; from += kEpisodeSize) {
    CurveCheck::Episode e;
    e.episode = (from - 1) / kEpisodeSize + 1;
    e.last = std::min(levels, from + kEpisodeSize - 1);
    // Starts at the top of the range, as `highest` starts at 0, so the first designed level sets
    // both.
    e.lowest = 1;
    for (int level = from; level <= e.last; ++level) {
      const double target = targetOf(level, levels);
      if (target < 0) continue;
      if (e.firstDesigned == 0) e.firstDesigned = level;
      const double rate = casual.perLevel[static_cast<std::size_t>(level - 1)].winRate();
      e.lowest = std::min(e.lowest, rate);
      e.highest = std::max(e.highest, rate);
      const double deviation = rate - target;
      // The test for 0 lets the first designed level in even when its deviation is exactly 0; on a
      // tie the earlier level stays.
      if (e.worstLevel == 0 || std::abs(deviation) > std::abs(e.largestDeviation)) {
        e.largestDeviation = deviation;
        e.worstLevel = level;
      }
      ++check.designed;
      // Compared in tenths of a point, as the table prints them.
      if (std::round(1000 * std::abs(deviation)) <= std::round(1000 * check.tolerance)) ++check.withinTolerance;
    }
    // An episode without designed levels still has `lowest` at 1, which the next episode would be
    // compared with and wrongly look like a cliff.
    if (e.firstDesigned == 0) continue;
    // Rounded to tenths of a point as well: a previous lowest of 0.45 against a highest of 0.34
    // gives 110, above the limit's 100, while 0.35 gives exactly 100 and is no cliff.
    if (!check.episodes.empty() && std::round(1000 * (check.episodes.back().lowest - e.highest)) >
                                       std::round(1000 * check.cliffLimit))
      check.cliffs.push_back(e.episode);
    check.episodes.push_back(e);
  }
  return check;
}

std::string balanceMarkdown(const BalanceInput& in) {
  const std::size_t levels = in.layouts.size();
  std::ostringstream md;
  md << kTableBegins << "\n\n"
     << "Measured over " << in.seeds << " seeds per level (seeds 1 to " << in.seeds << "; one seed is one deal, "
     << "the same deal at every pace), at the paces";
  // Three paces read as "a", "b" and "c": a comma between them, but "and" before the last.
  for (std::size_t i = 0; i < in.paces.size(); ++i)
    md << (i == 0 ? " " : i + 1 == in.paces.size() ? " and " : ", ") << "\"" << in.paces[i].name << "\"";
  md << ". Written by\n\n```\n" << in.regenerate << "\n```\n\n";

  if (const PaceResults* casual = casualOf(in)) {
    const CurveCheck check = checkCurve(*casual, static_cast<int>(levels));
    if (check.designed > 0) {
      md << "### The curve at the casual pace\n\n"
         << check.withinTolerance << " of the " << check.designed << " designed levels lie within "
         << fixed(100 * check.tolerance, 0) << " points of the target; "
         << (check.cliffs.empty() ? std::string("no episode's easiest level is")
                                  : std::to_string(check.cliffs.size()) + " episode(s) have an easiest level")
         << " more than " << fixed(100 * check.cliffLimit, 0) << " points harder than the previous episode's hardest.\n\n"
         << "| Episode | Designed levels | Target | Lowest | Highest | Largest deviation (points) | At level | "
            "Easiest here less hardest before (points) |\n"
         << "|---:|---|---|---:|---:|---:|---:|---:|\n";
      for (std::size_t i = 0; i < check.episodes.size(); ++i) {
        const CurveCheck::Episode& e = check.episodes[i];
        // For episode 2 of 230 levels this is level 12, not 11, and the cell reads "67.3% to
        // 60.5%".
        const double first = targetOf(e.firstDesigned, static_cast<int>(levels));
        const double last = targetOf(e.last, static_cast<int>(levels));
        md << "| " << e.episode << " | " << e.firstDesigned << "-" << e.last << " | " << percent(first) << " to "
           << percent(last) << " | " << percent(e.lowest) << " | " << percent(e.highest) << " | "
           << points(e.largestDeviation) << " | " << e.worstLevel << " | "
           << (i == 0 ? std::string("") : points(e.highest - check.episodes[i - 1].lowest)) << " |\n";
      }
      md << "\n";
    }
  }

  md << "### Episodes\n\n| Episode | Levels |";
  measureHeaders(md, in);
  md << "\n|---:|---|";
  paceAligns(md, in, 4);
  md << "\n";
  // Cuts the levels as summarisePace does, so `e` indexes `perEpisode` directly; 25 levels would
  // give the rows 1-10, 11-20 and 21-25.
  for (std::size_t e = 0; e * kEpisodeSize < levels; ++e) {
    md << "| " << e + 1 << " | " << e * kEpisodeSize + 1 << "-" << std::min(levels, (e + 1) * kEpisodeSize) << " |";
    measureCells(md, in, false, e);
    md << "\n";
  }

  md << "\n### Levels\n\n| Level | Episode | Slots | Open at start | Target, casual |";
  measureHeaders(md, in);
  md << "\n|---:|---:|---:|---:|---:|";
  paceAligns(md, in, 4);
  md << "\n";
  for (std::size_t l = 0; l < levels; ++l) {
    const design::Stats st = design::statsOf(in.layouts[l]);
    // The target comes from the level number alone, so it is printed even when the casual pace was
    // not measured; hand-drawn levels get a blank cell.
    const double target = targetOf(static_cast<int>(l + 1), static_cast<int>(levels));
    md << "| " << l + 1 << " | " << l / kEpisodeSize + 1 << " | " << st.slots << " | " << st.openAtStart << " | "
       << (target < 0 ? std::string("") : percent(target)) << " |";
    measureCells(md, in, true, l);
    md << "\n";
  }
  md << "\n" << kTableEnds << "\n";
  return md.str();
}

std::string replaceGenerated(const std::string& document, const std::string& generated) {
  const std::size_t begins = document.find(kTableBegins);
  const std::size_t ends = document.find(kTableEnds);
  // Markers in the wrong order count as missing.
  if (begins == std::string::npos || ends == std::string::npos || ends < begins) return generated;
  std::size_t after = ends + std::string(kTableEnds).size();
  // The generated text ends in its own newline, so the old one is dropped; otherwise each rewrite
  // would add a blank line after the end marker.
  if (after < document.size() && document[after] == '\n') ++after;
  return document.substr(0, begins) + generated + document.substr(after);
}

}  // namespace bw::sim
