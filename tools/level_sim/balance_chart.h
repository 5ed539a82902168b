#pragma once
// The picture of the balance: win rate by level at each pace, the target curve of the
// casual pace with its band, drawn with the art tool's rasteriser and written as a PNG.
#include <string>
#include <vector>

namespace bw::sim {

struct ChartSeries {
  std::string name;
  std::vector<double> winRates;  // per level, 0..1
};

struct ChartInput {
  std::vector<ChartSeries> series;
  std::vector<double> target;  // per level; negative where a level has none
  double band = 0.08;          // drawn around the target
  std::string title;
};

// Writes the chart; false with `error` set when it cannot.
bool writeBalanceChart(const ChartInput& input, const std::string& path, std::string* error);

}  // namespace bw::sim
