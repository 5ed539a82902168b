#include "game/find_permutation.h"

#include <cstdint>
#include <vector>

namespace bw::FindPermutation {

bool DoIt(std::span<const int> values, int target) {
  if (target == 0) return true;
  if (target < 0) return false;
  if (target < 64) {
    // Bit s is set when some group of the values seen so far adds up to s (bit 0: none).
    const std::uint64_t keep = (std::uint64_t{2} << target) - 1;
    const std::uint64_t goal = std::uint64_t{1} << target;
    std::uint64_t reach = 1;
    for (int v : values) {
      if (v <= 0 || v > target) continue;
      reach = (reach | (reach << v)) & keep;
      if (reach & goal) return true;
    }
    return false;
  }
  std::vector<char> reach(static_cast<std::size_t>(target) + 1, 0);
  reach[0] = 1;
  for (int v : values) {
    if (v <= 0 || v > target) continue;
    for (int s = target; s >= v; --s) {
      if (reach[static_cast<std::size_t>(s - v)]) reach[static_cast<std::size_t>(s)] = 1;
    }
    if (reach[static_cast<std::size_t>(target)]) return true;
  }
  return false;
}

}  // namespace bw::FindPermutation
