// level_sim: plays every level of the level list with the automatic player over many
// seeds and writes the balance table (Markdown).
//   level_sim [--levels PATH] [--seeds N] [--jobs N] [--touch-ticks N] [--out PATH]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "level_list.h"
#include "playout.h"
#include "shapes.h"

using namespace bw;

namespace {

struct Options {
  std::string levels = std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json";
  std::string out;  // standard output when empty
  int seeds = 200;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int touchTicks = 15;
};

int usage() {
  std::cerr << "usage: level_sim [--levels PATH] [--seeds N] [--jobs N] [--touch-ticks N] [--out PATH]\n";
  return 2;
}

std::string fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--levels" && hasValue) {
      o.levels = argv[++i];
    } else if (arg == "--out" && hasValue) {
      o.out = argv[++i];
    } else if (arg == "--seeds" && hasValue) {
      if (!sim::parsePositive(argv[++i], o.seeds)) return usage();
    } else if (arg == "--jobs" && hasValue) {
      if (!sim::parsePositive(argv[++i], o.jobs)) return usage();
    } else if (arg == "--touch-ticks" && hasValue) {
      if (!sim::parsePositive(argv[++i], o.touchTicks)) return usage();
    } else {
      return usage();
    }
  }

  std::string error;
  std::vector<std::string> layouts = sim::readLevelList(o.levels, &error);
  if (layouts.empty()) {
    std::cerr << "level_sim: " << error << "\n";
    return 1;
  }

  std::vector<sim::Job> jobs;
  for (int level = 0; level < static_cast<int>(layouts.size()); ++level)
    for (int s = 0; s < o.seeds; ++s) jobs.push_back({level, static_cast<std::uint64_t>(s + 1)});
  const LevelList list = LevelList::loadFile(o.levels);
  sim::QuietConsole quiet;
  std::vector<sim::Outcome> outcomes = sim::playAll(jobs, o.jobs, [&](const sim::Job& job) {
    return sim::playLevel(list, job.layout + 1, job.seed, o.touchTicks);
  });

  // Per level, then per episode of ten.
  std::vector<sim::Summary> perLevel;
  for (std::size_t level = 0; level < layouts.size(); ++level) {
    auto first = outcomes.begin() + static_cast<std::ptrdiff_t>(level * static_cast<std::size_t>(o.seeds));
    perLevel.push_back(sim::summarise({first, first + o.seeds}));
  }

  std::ostringstream md;
  md << "# Level balance\n\n"
     << "Every level of `assets/data/Levels.json` played by the automatic player (`AutoPlayer`,\n"
     << "src/game/auto_player.h) over " << o.seeds << " seeds per level (seeds 1 to " << o.seeds
     << "), one touch every " << o.touchTicks << " ticks of game time (" << fixed(o.touchTicks / 30.0, 2)
     << " s at 30 ticks per second).\n"
     << "Win rate: share of games cleared; score: final score with bonuses; cards left: cards\n"
     << "still in the formation at the end; time left: seconds on the game clock at the end;\n"
     << "out of time: share of games the clock ended (the others that were lost ran out of deck\n"
     << "with no group worth 11 left).\n\n"
     << "Regenerate (from the repository root, after `scripts/build.sh release`; the result does\n"
     << "not depend on the number of worker processes, `--jobs`):\n\n"
     << "```\nbuild/release/tools/level_sim/level_sim --seeds " << o.seeds
     << " --out docs/level-balance.md\n```\n\n"
     << "Levels 12 on are sized by `build/release/tools/level_sim/level_design`, which rewrites\n"
     << "`assets/data/Levels.json` (levels 1-11 are drawn by hand and kept as they are).\n\n";

  md << "## Episodes\n\n| Episode | Levels | Win rate | Lowest level | Highest level | Out of time | Mean score | Mean cards left | Mean time left (s) |\n"
     << "|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
  const std::size_t episodes = (layouts.size() + 9) / 10;
  for (std::size_t e = 0; e < episodes; ++e) {
    const std::size_t from = e * 10, to = std::min(layouts.size(), from + 10);
    std::vector<sim::Outcome> slice(outcomes.begin() + static_cast<std::ptrdiff_t>(from * o.seeds),
                                    outcomes.begin() + static_cast<std::ptrdiff_t>(to * o.seeds));
    sim::Summary s = sim::summarise(slice);
    double lo = 1, hi = 0;
    for (std::size_t l = from; l < to; ++l) {
      lo = std::min(lo, perLevel[l].winRate());
      hi = std::max(hi, perLevel[l].winRate());
    }
    md << "| " << e + 1 << " | " << from + 1 << "-" << to << " | " << fixed(100 * s.winRate(), 1) << "% | "
       << fixed(100 * lo, 1) << "% | " << fixed(100 * hi, 1) << "% | "
       << fixed(100.0 * s.outOfTime / std::max(1, s.games), 1) << "% | " << fixed(s.meanScore, 0) << " | "
       << fixed(s.meanCardsLeft, 1) << " | " << fixed(s.meanSecondsLeft, 1) << " |\n";
  }

  md << "\n## Levels\n\n| Level | Episode | Slots | Open at start | Win rate | Mean score | Mean cards left | Mean time left (s) | Mean deals |\n"
     << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  int unwinnable = 0;
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    const sim::Summary& s = perLevel[l];
    design::Stats st = design::statsOf(sim::maskOf(layouts[l]));
    if (s.wins == 0) ++unwinnable;
    md << "| " << l + 1 << " | " << l / 10 + 1 << " | " << st.slots << " | " << st.openAtStart << " | "
       << fixed(100 * s.winRate(), 1) << "% | " << fixed(s.meanScore, 0) << " | " << fixed(s.meanCardsLeft, 1)
       << " | " << fixed(s.meanSecondsLeft, 1) << " | " << fixed(s.meanDeals, 1) << " |\n";
  }

  if (o.out.empty()) {
    std::cout << md.str();
  } else {
    std::ofstream file(o.out);
    file << md.str();
    if (!file) {
      std::cerr << "level_sim: cannot write " << o.out << "\n";
      return 1;
    }
  }
  if (unwinnable > 0) std::cerr << "level_sim: " << unwinnable << " level(s) never won\n";
  return unwinnable > 0 ? 3 : 0;
}
