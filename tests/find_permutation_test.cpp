#include "game/find_permutation.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/random.h"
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

}  // namespace
}  // namespace bw
