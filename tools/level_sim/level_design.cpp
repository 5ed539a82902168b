// level_design: writes the level list.
//   level_design [--out PATH] [--levels N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "designer.h"

using namespace bw::design;

int main(int argc, char** argv) {
  std::string out = "assets/data/Levels.json";
  DesignOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--levels" && i + 1 < argc) {
      options.levels = std::atoi(argv[++i]);
    } else {
      std::cerr << "usage: level_design [--out PATH] [--levels N]\n";
      return 2;
    }
  }
  // Interim estimate from the shape alone until the simulator judges.
  Judge judge = [](const Mask& m) {
    Stats s = statsOf(m);
    double r = 1.0 - (s.slots - 15) / 40.0 - s.meanCover * 0.03 + s.openAtStart * 0.004;
    return std::clamp(r, 0.01, 0.99);
  };
  auto levels = designLevels(options, judge, [](int n, const Level& l) {
    Stats s = statsOf(l.mask);
    std::fprintf(stderr, "%3d %-16s slots %2d rows %d open %2d cover %.1f/%d target %.2f got %.2f\n", n,
                 l.family.c_str(), s.slots, s.rowsUsed, s.openAtStart, s.meanCover, s.maxCover, l.target,
                 l.measured);
  });
  std::ofstream file(out);
  if (!file) {
    std::cerr << "level_design: cannot write " << out << "\n";
    return 1;
  }
  file << toJson(levels);
  return file ? 0 : 1;
}
