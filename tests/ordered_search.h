#pragma once
// The ordered depth-first search that the reachable-sums table replaced: every ordering of
// every group whose running sum stays at or below the target. Kept as the reference the
// new method is compared with, and benchmarked beside it.
#include <vector>

namespace bw::testing_rules {

inline bool permute(int sum, const std::vector<int>& values, int target) {
  if (sum == target) return true;
  if (values.empty() || sum > target) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::vector<int> rest = values;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    if (permute(sum + values[i], rest, target)) return true;
  }
  return false;
}

inline bool orderedSearch(const std::vector<int>& values, int target) { return permute(0, values, target); }

}  // namespace bw::testing_rules
