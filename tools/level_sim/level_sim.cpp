// level_sim: plays every level of the level list over many seeds at every pace (or the
// one asked for) and writes the balance table (Markdown) and, when asked, its chart (PNG).
//   level_sim [--levels PATH] [--seeds N] [--jobs N] [--pace NAME] [--touch-ticks N]
//             [--out PATH] [--chart PATH]
// Paces: "fast" (the automatic player's best move every --touch-ticks ticks, 15 by
// default), "quick", "casual" and "first time" (a person's pace, game/human_player.h).
// --out replaces the written part of an existing document (between its markers) and
// keeps the rest; a file without them gets the table alone. The output does not depend
// on --jobs: each game is one seed at one pace, played alone in a worker process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "balance_chart.h"
#include "balance_table.h"
#include "level_list.h"
#include "playout.h"
#include "shapes.h"

using namespace bw;

namespace {

struct Options {
  std::string levels = std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json";
  std::string out;  // standard output when empty
  std::string chart;
  int seeds = 200;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int touchTicks = 15;
  std::string pace;  // every pace when empty
};

int usage() {
  std::cerr << "usage: level_sim [--levels PATH] [--seeds N] [--jobs N] [--pace fast|quick|casual|\"first time\"]\n"
               "                 [--touch-ticks N] [--out PATH] [--chart PATH]\n";
  return 2;
}

// The command that writes this table, as the document shows it.
std::string commandLine(const Options& o) {
  std::string line = "build/release/tools/level_sim/level_sim --seeds " + std::to_string(o.seeds);
  if (!o.pace.empty()) line += " --pace \"" + o.pace + "\"";
  if (o.touchTicks != 15) line += " --touch-ticks " + std::to_string(o.touchTicks);
  line += " --out docs/level-balance.md";
  if (!o.chart.empty()) line += " --chart docs/level-balance.png";
  return line;
}

bool writeDocument(const std::string& path, const std::string& generated) {
  std::string document;
  if (std::ifstream in{path}) {
    std::ostringstream all;
    all << in.rdbuf();
    document = all.str();
  }
  std::ofstream file(path);
  file << sim::replaceGenerated(document, generated);
  return static_cast<bool>(file);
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
    } else if (arg == "--chart" && hasValue) {
      o.chart = argv[++i];
    } else if (arg == "--pace" && hasValue) {
      o.pace = argv[++i];
      if (!sim::paceNamed(o.pace)) {
        std::cerr << "level_sim: no pace called '" << o.pace << "'\n";
        return usage();
      }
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
  const int levels = static_cast<int>(layouts.size());
  const std::vector<sim::Pace> paces =
      o.pace.empty() ? sim::allPaces(o.touchTicks) : std::vector<sim::Pace>{*sim::paceNamed(o.pace, o.touchTicks)};

  // Pace by pace, level by level, seed by seed: all in one share-out over the workers.
  std::vector<sim::Job> jobs;
  for (int p = 0; p < static_cast<int>(paces.size()); ++p)
    for (int level = 0; level < levels; ++level)
      for (int s = 0; s < o.seeds; ++s) jobs.push_back({level, static_cast<std::uint64_t>(s + 1), p});
  const LevelList list = LevelList::loadFile(o.levels);
  sim::QuietConsole quiet;
  const auto started = std::chrono::steady_clock::now();
  std::vector<sim::Outcome> outcomes = sim::playAll(jobs, o.jobs, [&](const sim::Job& job) {
    return sim::playLevel(list, job.layout + 1, job.seed, paces[static_cast<std::size_t>(job.pace)]);
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  sim::BalanceInput input;
  for (const std::string& layout : layouts) input.layouts.push_back(sim::maskOf(layout));
  input.seeds = o.seeds;
  input.regenerate = commandLine(o);
  const std::size_t perPace = static_cast<std::size_t>(levels) * static_cast<std::size_t>(o.seeds);
  for (std::size_t p = 0; p < paces.size(); ++p) {
    const std::vector<sim::Outcome> slice(outcomes.begin() + static_cast<std::ptrdiff_t>(p * perPace),
                                          outcomes.begin() + static_cast<std::ptrdiff_t>((p + 1) * perPace));
    input.paces.push_back(sim::summarisePace(paces[p].name, slice, levels, o.seeds));
  }
  const std::string md = sim::balanceMarkdown(input);

  if (o.out.empty()) {
    std::cout << md;
  } else if (!writeDocument(o.out, md)) {
    std::cerr << "level_sim: cannot write " << o.out << "\n";
    return 1;
  }
  if (!o.chart.empty()) {
    sim::ChartInput chart;
    chart.title = "Win rate by level, " + std::to_string(o.seeds) + " deals a level";
    for (const sim::PaceResults& p : input.paces) {
      sim::ChartSeries series{p.name, {}};
      for (const sim::Summary& s : p.perLevel) series.winRates.push_back(s.winRate());
      chart.series.push_back(series);
    }
    for (int level = 1; level <= levels; ++level) chart.target.push_back(sim::targetOf(level, levels));
    if (!sim::writeBalanceChart(chart, o.chart, &error)) {
      std::cerr << "level_sim: " << error << "\n";
      return 1;
    }
  }
  // Timing goes to the error stream so that the table stays the same from run to run.
  std::fprintf(stderr, "level_sim: %zu games in %.1f s with %d worker(s)\n", jobs.size(), seconds, o.jobs);

  int unwinnable = 0;
  for (int level = 0; level < levels; ++level) {
    bool won = false;
    for (const sim::PaceResults& p : input.paces) won = won || p.perLevel[static_cast<std::size_t>(level)].wins > 0;
    if (!won) ++unwinnable;
  }
  if (unwinnable > 0) std::cerr << "level_sim: " << unwinnable << " level(s) never won\n";
  return unwinnable > 0 ? 3 : 0;
}
