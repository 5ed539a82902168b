#include "game/find_permutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "services/random.h"
#include "ordered_groups.h"
#include "ordered_search.h"

namespace bw {
namespace {

using testing_rules::orderedSearch;

TEST(FindPermutation, KnownHands) {
  const struct {
    std::vector<int> values;
    bool possible;
  } cases[] = {
      {{5, 5, 10}, false}, {{5, 6}, true},  {{10}, false},         {{1, 10}, true},
      {{}, false},         {{2, 4, 6}, false}, {{2, 2, 2, 2, 2, 2}, false}, {{2, 2, 2, 2, 3}, true},
      {{7, 3, 1}, true},   {{9, 9, 9, 1, 1}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPermutation::DoIt(c.values, 11), c.possible) << ::testing::PrintToString(c.values);
    EXPECT_EQ(orderedSearch(c.values, 11), c.possible) << ::testing::PrintToString(c.values);
  }
}

TEST(FindPermutation, AgreesWithTheOrderedSearchOnRandomHands) {
  MersenneRandom rng(20261223);
  for (int hand = 0; hand < 3000; ++hand) {
    // Up to 9 cards keeps the reference search quick; point values weighted like a deck
    // (court cards count 1).
    const int n = rng.integer(0, 9);
    std::vector<int> values;
    for (int i = 0; i < n; ++i) {
      const int face = rng.integer(1, 13);
      values.push_back(face <= 10 ? face : 1);
    }
    const int target = hand % 5 == 0 ? rng.integer(1, 30) : 11;
    ASSERT_EQ(FindPermutation::DoIt(values, target), orderedSearch(values, target))
        << ::testing::PrintToString(values) << " target " << target;
  }
}

TEST(FindPermutation, LargeTargetsUseTheWideTable) {
  std::vector<int> values(20, 7);
  EXPECT_TRUE(FindPermutation::DoIt(values, 140));
  EXPECT_FALSE(FindPermutation::DoIt(values, 141));
  EXPECT_TRUE(FindPermutation::DoIt(values, 0));
}

// Point values weighted like a deck (court cards count 1).
std::vector<int> randomHand(MersenneRandom& rng, int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) {
    const int face = rng.integer(1, 13);
    values.push_back(face <= 10 ? face : 1);
  }
  return values;
}

TEST(FindPermutation, GroupsAreTheOrderedSearchsGroupsInItsOrder) {
  // The automatic player chooses among these groups in this order: the walk through the
  // table must hand it exactly what the depth-first search did, limit included.
  MersenneRandom rng(20270101);
  for (int hand = 0; hand < 2000; ++hand) {
    const std::vector<int> values = randomHand(rng, rng.integer(0, 24));
    const int target = hand % 7 == 0 ? rng.integer(1, 40) : 11;
    const std::size_t limit = hand % 3 == 0 ? static_cast<std::size_t>(rng.integer(1, 20)) : 4096;
    ASSERT_EQ(FindPermutation::Groups(values, target, limit), testing_rules::orderedGroups(values, target, limit))
        << ::testing::PrintToString(values) << " target " << target << " limit " << limit;
  }
}

TEST(FindPermutation, GroupsOfEdgeCases) {
  using Groups = std::vector<std::vector<std::size_t>>;
  const std::vector<int> aces(12, 1), twos(52, 2);
  EXPECT_EQ(FindPermutation::Groups(aces, 11, 100).size(), 12u) << "each ace left out once";
  EXPECT_EQ(FindPermutation::Groups(aces, 11, 5).size(), 5u);
  EXPECT_EQ(FindPermutation::Groups(twos, 11, 4096), Groups{}) << "no odd sum of twos";
  EXPECT_EQ(FindPermutation::Groups(twos, 0, 4096), Groups{}) << "the empty group is no move";
  EXPECT_EQ(FindPermutation::Groups(std::vector<int>{5, 6}, 11, 0), Groups{});
  EXPECT_EQ(FindPermutation::Groups(std::vector<int>{0, 11, -3, 11}, 11, 10), (Groups{{1}, {3}}))
      << "values that are no card's points are never taken";
  // A target past one word of the table: 70 from sevens, 71 from none of them.
  const std::vector<int> sevens(12, 7);
  EXPECT_EQ(FindPermutation::Groups(sevens, 70, 1), (Groups{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  EXPECT_EQ(FindPermutation::Groups(sevens, 71, 1), Groups{});
}

TEST(FindPermutation, SmallestGroupsAndCountsAgreeWithTheOrderedSearch) {
  // The smallest groups are the ordered search's groups of the fewest values, in its order;
  // the count is how many groups it lists, held at the cap.
  MersenneRandom rng(20270214);
  for (int hand = 0; hand < 2000; ++hand) {
    const std::vector<int> values = randomHand(rng, rng.integer(0, 18));
    const int target = hand % 7 == 0 ? rng.integer(1, 40) : 11;
    const auto all = testing_rules::orderedGroups(values, target, SIZE_MAX);
    std::size_t fewest = SIZE_MAX;
    for (const auto& g : all) fewest = std::min(fewest, g.size());
    const std::size_t limit = hand % 3 == 0 ? static_cast<std::size_t>(rng.integer(1, 20)) : 4096;
    std::vector<std::vector<std::size_t>> smallest;
    for (const auto& g : all)
      if (g.size() == fewest && smallest.size() < limit) smallest.push_back(g);
    ASSERT_EQ(FindPermutation::SmallestGroups(values, target, limit), smallest)
        << ::testing::PrintToString(values) << " target " << target << " limit " << limit;
    const std::size_t cap = hand % 2 ? 64 : static_cast<std::size_t>(rng.integer(1, 5));
    ASSERT_EQ(FindPermutation::CountGroups(values, target, cap), std::min(cap, all.size()))
        << ::testing::PrintToString(values) << " target " << target << " cap " << cap;
  }
}

TEST(FindPermutation, SmallestGroupsOfManyEqualValues) {
  using Groups = std::vector<std::vector<std::size_t>>;
  // Sixty aces hold more groups of eleven than can be listed: the first ones come at once.
  const std::vector<int> aces(60, 1);
  const auto first = FindPermutation::SmallestGroups(aces, 11, 3);
  EXPECT_EQ(first, (Groups{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}}));
  EXPECT_EQ(FindPermutation::CountGroups(aces, 11, 1000000), 1000000u);
  // A Ten among the aces makes every smallest group a pair.
  std::vector<int> withTen(40, 1);
  withTen[25] = 10;
  EXPECT_EQ(FindPermutation::SmallestGroups(withTen, 11, 100).size(), 39u);
  EXPECT_EQ(FindPermutation::SmallestGroups(std::vector<int>(52, 2), 11, 100), Groups{}) << "no odd sum of twos";
  EXPECT_EQ(FindPermutation::CountGroups(std::vector<int>(52, 2), 11, 64), 0u);
  EXPECT_EQ(FindPermutation::SmallestGroups(std::vector<int>{0, 11, -3, 11}, 11, 10), (Groups{{1}, {3}}));
  EXPECT_EQ(FindPermutation::SmallestGroups(aces, 0, 10), Groups{}) << "the empty group is no move";
}

TEST(FindPermutation, ReachableSumsFromEachPosition) {
  MersenneRandom rng(7);
  for (int hand = 0; hand < 200; ++hand) {
    const std::vector<int> values = randomHand(rng, rng.integer(0, 12));
    const int target = hand % 2 ? 11 : rng.integer(1, 90);
    const FindPermutation::ReachableSums table(values, target);
    for (std::size_t from = 0; from <= values.size(); ++from) {
      // Every subset of the values from `from` on, added up.
      std::set<int> sums;
      const std::size_t n = values.size() - from;
      for (std::uint32_t subset = 0; subset < (1u << n); ++subset) {
        int sum = 0;
        for (std::size_t k = 0; k < n; ++k)
          if (subset >> k & 1) sum += values[from + k];
        sums.insert(sum);
      }
      for (int sum = 0; sum <= target; ++sum)
        ASSERT_EQ(table.reaches(from, sum), sums.count(sum) == 1) << ::testing::PrintToString(values) << " from "
                                                                  << from << " sum " << sum;
      EXPECT_FALSE(table.reaches(from, target + 1));
      EXPECT_FALSE(table.reaches(from, -1));
    }
  }
}

}  // namespace
}  // namespace bw
