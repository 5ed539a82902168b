// level_design: writes the level list. The first eleven levels are drawn by hand; every
// later level takes its episode's shape family, and of that family's sizes and depths
// the one whose win rate at the casual pace (every candidate over a few games, the
// nearest twenty over more, the nearest four over --seeds games, 1500 by default; seeds
// from 20001 on, so the balance table's seeds 1 to 1000 measure the result afresh) lies
// nearest the level's target.
//   level_design [--out PATH] [--seeds N] [--jobs N] [--pace NAME] [--touch-ticks N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "designer.h"
#include "level_list.h"
#include "playout.h"

using namespace bw;
using namespace bw::design;

namespace {

int usage() {
  std::cerr << "usage: level_design [--out PATH] [--seeds N] [--jobs N] [--pace NAME] [--touch-ticks N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json";
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int touchTicks = 15;
  std::string paceName = "casual";
  DesignOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--seeds" && hasValue) {
      if (!sim::parsePositive(argv[++i], options.rounds.back().games)) return usage();
    } else if (arg == "--jobs" && hasValue) {
      if (!sim::parsePositive(argv[++i], jobs)) return usage();
    } else if (arg == "--pace" && hasValue) {
      paceName = argv[++i];
      if (!sim::paceNamed(paceName)) return usage();
    } else if (arg == "--touch-ticks" && hasValue) {
      if (!sim::parsePositive(argv[++i], touchTicks)) return usage();
    } else {
      return usage();
    }
  }

  const sim::Pace pace = *sim::paceNamed(paceName, touchTicks);
  // Far from the balance table's seeds (1 to 1000).
  constexpr std::uint64_t kFirstSeed = 20001;
  sim::QuietConsole quiet;
  Judge judge = [&](int level, const std::vector<Mask>& candidates, int firstGame, int games) {
    std::vector<LevelList> lists;
    for (const Mask& m : candidates) lists.push_back(sim::listWithLevel(level, toLayout(m)));
    std::vector<sim::Job> work;
    for (std::size_t c = 0; c < candidates.size(); ++c)
      for (int g = firstGame; g < firstGame + games; ++g)
        work.push_back({static_cast<int>(c), kFirstSeed + static_cast<std::uint64_t>(g)});
    auto outcomes = sim::playAll(work, jobs, [&](const sim::Job& job) {
      return sim::playLevel(lists[static_cast<std::size_t>(job.layout)], level, job.seed, pace);
    });
    std::vector<int> wins(candidates.size(), 0);
    for (std::size_t i = 0; i < work.size(); ++i)
      if (outcomes[i].won) ++wins[static_cast<std::size_t>(work[i].layout)];
    return wins;
  };
  auto levels = designLevels(options, judge, [](int n, const Level& l) {
    Stats s = statsOf(l.mask);
    std::fprintf(stderr, "%3d %-16s slots %2d rows %d open %2d cover %4.1f/%2d target %.2f measured %.2f\n", n,
                 l.family.c_str(), s.slots, s.rowsUsed, s.openAtStart, s.meanCover, s.maxCover, l.target,
                 l.measured);
  });
  std::ofstream file(out);
  file << toJson(levels);
  if (!file) {
    std::cerr << "level_design: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
