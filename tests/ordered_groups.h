#pragma once
// The depth-first group search that the walk through the reachable-sums table replaced:
// each value in order taken or left, a branch stopped as soon as its sum passes the target
// or the limit is reached. Kept as the reference that the walk is compared with (the same
// groups in the same order, so the automatic player's choices stay the same), and
// benchmarked beside it.
#include <cstddef>
#include <vector>

namespace bw::testing_rules {

inline void collectGroups(const std::vector<int>& values, std::size_t from, int remaining,
                          std::vector<std::size_t>& picked, std::size_t limit,
                          std::vector<std::vector<std::size_t>>& out) {
  for (std::size_t i = from; i < values.size() && out.size() < limit; ++i) {
    const int points = values[i];
    if (points > remaining) continue;
    picked.push_back(i);
    if (points == remaining) {
      out.push_back(picked);
    } else {
      collectGroups(values, i + 1, remaining - points, picked, limit, out);
    }
    picked.pop_back();
  }
}

inline std::vector<std::vector<std::size_t>> orderedGroups(const std::vector<int>& values, int target,
                                                           std::size_t limit) {
  std::vector<std::vector<std::size_t>> out;
  std::vector<std::size_t> picked;
  if (target > 0) collectGroups(values, 0, target, picked, limit, out);
  return out;
}

}  // namespace bw::testing_rules
