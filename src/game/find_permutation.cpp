#include "game/find_permutation.h"

#include <algorithm>
#include <array>

namespace bw::FindPermutation {

namespace {

bool counts(int v, int target) { return v > 0 && v <= target; }

// Targets past one word of bits use the whole table; kept apart so that the one-word loop
// above it stays lean.
[[gnu::noinline]] bool reachesLargeTarget(std::span<const int> values, int target) {
  return ReachableSums(values, target).reaches(0, target);
}

}  // namespace

bool DoIt(std::span<const int> values, int target) {
  if (target == 0) return true;
  if (target < 0) return false;
  if (target < 64) {
    // Bit s is set when some group of the values seen so far adds up to s (bit 0: none).
    const std::uint64_t keep = (std::uint64_t{2} << target) - 1;
    const std::uint64_t goal = std::uint64_t{1} << target;
    std::uint64_t reach = 1;
    for (int v : values) {
      // Spelled out (not counts()): GCC then keeps this loop as tight as a branch per card;
      // through the helper it measured 15-20% slower.
      if (v <= 0 || v > target) continue;
      reach = (reach | (reach << v)) & keep;
      if (reach & goal) return true;
    }
    return false;
  }
  return reachesLargeTarget(values, target);
}

ReachableSums::ReachableSums(std::span<const int> values, int target)
    : target_(target < 0 ? -1 : target),
      words_(target < 0 ? 1 : static_cast<std::size_t>(target) / 64 + 1),
      bits_((values.size() + 1) * words_, 0) {
  if (target_ < 0) return;
  const std::size_t n = values.size();
  bits_[n * words_] = 1;  // the empty group
  const unsigned spare = static_cast<unsigned>(words_ * 64 - static_cast<std::size_t>(target_) - 1);
  // From the last value back: the sums of the values from i on are those from i + 1 on,
  // and those plus values[i].
  for (std::size_t i = n; i-- > 0;) {
    const std::uint64_t* next = &bits_[(i + 1) * words_];
    std::uint64_t* row = &bits_[i * words_];
    const int v = values[i];
    for (std::size_t w = 0; w < words_; ++w) row[w] = next[w];
    if (!counts(v, target_)) continue;
    const std::size_t wordShift = static_cast<std::size_t>(v) / 64, bitShift = static_cast<std::size_t>(v) % 64;
    for (std::size_t w = words_; w-- > wordShift;) {
      std::uint64_t shifted = next[w - wordShift] << bitShift;
      if (bitShift && w > wordShift) shifted |= next[w - wordShift - 1] >> (64 - bitShift);
      row[w] |= shifted;
    }
    if (spare) row[words_ - 1] &= ~std::uint64_t{0} >> spare;  // nothing above the target
  }
}

namespace {

// Takes values[i] for i from `from` on where the rest of the sum can still be made from
// the values after it; a branch that cannot end in a group is never entered.
void walk(const ReachableSums& table, std::span<const int> values, std::size_t from, int remaining,
          std::vector<std::size_t>& picked, std::size_t limit, std::vector<std::vector<std::size_t>>& out) {
  for (std::size_t i = from; i < values.size() && out.size() < limit; ++i) {
    // The later the start, the fewer the sums: once the rest cannot be made from i on,
    // it cannot from any later value either.
    if (!table.reaches(i, remaining)) return;
    const int v = values[i];
    if (!counts(v, remaining)) continue;
    if (v == remaining) {
      picked.push_back(i);
      out.push_back(picked);
      picked.pop_back();
    } else if (table.reaches(i + 1, remaining - v)) {
      picked.push_back(i);
      walk(table, values, i + 1, remaining - v, picked, limit, out);
      picked.pop_back();
    }
  }
}

}  // namespace

std::vector<std::vector<std::size_t>> Groups(std::span<const int> values, int target, std::size_t limit) {
  std::vector<std::vector<std::size_t>> out;
  if (target <= 0 || limit == 0) return out;
  const ReachableSums table(values, target);
  std::vector<std::size_t> picked;
  walk(table, values, 0, target, picked, limit, out);
  return out;
}

namespace {

// fewest[i * width + s]: the fewest of the values from i on that add up to s (kNever when
// none do). Never smaller for a later i, since the values from i on include those after.
class FewestValues {
 public:
  static constexpr std::uint16_t kNever = 0xffff;
  FewestValues(std::span<const int> values, int target)
      : width_(static_cast<std::size_t>(target) + 1), fewest_((values.size() + 1) * width_, kNever) {
    const std::size_t n = values.size();
    fewest_[n * width_] = 0;  // the empty group
    for (std::size_t i = n; i-- > 0;) {
      const std::uint16_t* next = &fewest_[(i + 1) * width_];
      std::uint16_t* row = &fewest_[i * width_];
      std::copy(next, next + width_, row);
      const int v = values[i];
      if (!counts(v, target)) continue;
      for (std::size_t s = static_cast<std::size_t>(v); s < width_; ++s)
        if (next[s - static_cast<std::size_t>(v)] != kNever)
          row[s] = std::min<std::uint16_t>(row[s], static_cast<std::uint16_t>(next[s - static_cast<std::size_t>(v)] + 1));
    }
  }
  std::uint16_t at(std::size_t from, int sum) const { return fewest_[from * width_ + static_cast<std::size_t>(sum)]; }

 private:
  std::size_t width_;
  std::vector<std::uint16_t> fewest_;
};

// The walk above, with `left` values still to take: a value is taken only where the rest
// of the sum can be made from the values after it in exactly the values left.
void walkSmallest(const FewestValues& table, std::span<const int> values, std::size_t from, int remaining,
                  std::size_t left, std::vector<std::size_t>& picked, std::size_t limit,
                  std::vector<std::vector<std::size_t>>& out) {
  for (std::size_t i = from; i < values.size() && out.size() < limit; ++i) {
    // Later starts need as many values or more: once too many, for every later one too.
    if (table.at(i, remaining) > left) return;
    const int v = values[i];
    if (!counts(v, remaining)) continue;
    if (v == remaining) {
      // Fewer values than the smallest group's never add up to the target, so here left
      // is 1.
      picked.push_back(i);
      out.push_back(picked);
      picked.pop_back();
    } else if (left > 1 && table.at(i + 1, remaining - v) <= left - 1) {
      picked.push_back(i);
      walkSmallest(table, values, i + 1, remaining - v, left - 1, picked, limit, out);
      picked.pop_back();
    }
  }
}

}  // namespace

std::vector<std::vector<std::size_t>> SmallestGroups(std::span<const int> values, int target, std::size_t limit) {
  std::vector<std::vector<std::size_t>> out;
  if (target <= 0 || limit == 0) return out;
  const FewestValues table(values, target);
  const std::uint16_t size = table.at(0, target);
  if (size == FewestValues::kNever) return out;
  std::vector<std::size_t> picked;
  picked.reserve(size);
  walkSmallest(table, values, 0, target, size, picked, limit, out);
  return out;
}

std::size_t CountGroups(std::span<const int> values, int target, std::size_t cap) {
  if (target <= 0 || cap == 0) return 0;
  // ways[s]: groups of the values so far adding up to s, held at the cap (adding two
  // counts held at the cap and holding the sum there gives the held true sum). A play
  // target fits on the stack.
  constexpr std::size_t kOnStack = 64;
  const std::size_t width = static_cast<std::size_t>(target) + 1;
  std::array<std::size_t, kOnStack> small{};
  std::vector<std::size_t> large(width > kOnStack ? width : 0, 0);
  std::size_t* ways = width > kOnStack ? large.data() : small.data();
  ways[0] = 1;
  for (int v : values) {
    if (!counts(v, target)) continue;
    const std::size_t step = static_cast<std::size_t>(v);
    for (std::size_t s = width - 1; s >= step; --s) ways[s] = std::min(cap, ways[s] + ways[s - step]);
  }
  return std::min(cap, ways[width - 1]);
}

}  // namespace bw::FindPermutation
