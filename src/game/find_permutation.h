#pragma once
// Groups of point values that add up to exactly a target (11 in play), found through a
// table of reachable sums built card by card: the table costs one shift and one mask per
// value whatever the number of open cards, and a group is read off it by walking back
// through it, never trying a group that cannot be completed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bw::FindPermutation {

// Whether some group of the values adds up to the target. Values are card point values
// (1 to 10; others are never part of a group); a target of 0 is met by the empty group.
bool DoIt(std::span<const int> values, int target);

// For each position i (0..size), the sums from 0 to the target that some group of the
// values from i on adds up to. Entry `size` holds only the empty group's 0.
class ReachableSums {
 public:
  ReachableSums(std::span<const int> values, int target);
  bool reaches(std::size_t from, int sum) const {
    if (sum < 0 || sum > target_) return false;
    const std::size_t s = static_cast<std::size_t>(sum);
    return (bits_[from * words_ + s / 64] >> (s % 64)) & 1;
  }
  int target() const { return target_; }

 private:
  int target_;
  std::size_t words_;
  std::vector<std::uint64_t> bits_;
};

// The groups worth the target (each a list of indexes into `values`, ascending), at most
// `limit` of them, in the order of a search over the values in order where each is taken
// or left, taken first: {0,1} before {0,2} before {1,2}. The cost grows with the groups
// found, not with the groups tried: with none it is one pass over the values.
std::vector<std::vector<std::size_t>> Groups(std::span<const int> values, int target, std::size_t limit);

// Of those groups, only the ones of the fewest values, in the same order, at most `limit`.
// A table of the fewest values that make each sum from each position on guides the walk,
// so it never enters a branch that cannot end in a group of that size: the cost is one
// pass over the values plus the groups handed out, however many larger groups there are.
std::vector<std::vector<std::size_t>> SmallestGroups(std::span<const int> values, int target, std::size_t limit);

// How many groups add up to the target, counted up to `cap` (the count stops there), in
// one pass over the values: no group is listed.
std::size_t CountGroups(std::span<const int> values, int target, std::size_t cap);

}  // namespace bw::FindPermutation
