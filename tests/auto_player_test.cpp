// The automatic player's choice of move on small boards.
#include "game/auto_player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "data/card_layout.h"
#include "game/find_permutation.h"
#include "services/random.h"
#include "reference_auto_player.h"

namespace bw {
namespace {

using Cell = std::pair<int, int>;

// A board whose slots hold cards of the given face values; each card's id is
// 100 x row + column so a test can name cards by their place.
struct Board {
  explicit Board(const std::map<Cell, int>& faces) : layout(makeTemplate(faces)) {
    while (layout.slotsAreFree()) {
      const GridCell next = layout.findNextFreeSlot();
      layout.insertCardIntoNextFreeSlot(Card::make(faces.at({next.row, next.col}), 1, 100 * next.row + next.col));
    }
  }
  static LayoutTemplate makeTemplate(const std::map<Cell, int>& faces) {
    LayoutTemplate t(7, std::vector<double>(13, 0));
    for (const auto& [cell, face] : faces) t[static_cast<std::size_t>(cell.first - 1)][static_cast<std::size_t>(cell.second - 1)] = 1;
    return t;
  }
  CardLayout layout;
};

std::vector<CardPtr> cardsWorth(std::initializer_list<int> points) {
  std::vector<CardPtr> cards;
  int id = 1;
  for (int p : points) cards.push_back(Card::make(p, 1, id++));
  return cards;
}

TEST(AutoPlayer, GroupsWorthElevenAreEveryExactSubsetInOrder) {
  struct Case {
    std::initializer_list<int> points;
    std::vector<std::vector<std::size_t>> groups;
  };
  const Case cases[] = {
      {{5, 6}, {{0, 1}}},
      {{5, 5, 10}, {}},
      {{10}, {}},
      {{}, {}},
      {{1, 10, 1}, {{0, 1}, {1, 2}}},
      {{2, 9, 4, 7, 5}, {{0, 1}, {0, 4, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    auto groups = AutoPlayer::groupsWorth(cardsWorth(c.points), 11, AutoPlayer::kGroupLimit);
    for (auto& g : groups) std::sort(g.begin(), g.end());
    auto expected = c.groups;
    for (auto& g : expected) std::sort(g.begin(), g.end());
    std::sort(groups.begin(), groups.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(groups, expected);
  }
}

TEST(AutoPlayer, GroupSearchStopsAtItsLimit) {
  // Twenty aces hold 167960 groups of eleven; twenty twos hold none.
  std::vector<CardPtr> aces, twos;
  for (int i = 0; i < 20; ++i) {
    aces.push_back(Card::make(1, 1, i + 1));
    twos.push_back(Card::make(2, 1, i + 1));
  }
  auto groups = AutoPlayer::groupsWorth(aces, 11, 100);
  ASSERT_EQ(groups.size(), 100u);
  for (const auto& g : groups) EXPECT_EQ(g.size(), 11u);
  EXPECT_TRUE(AutoPlayer::groupsWorth(twos, 11, AutoPlayer::kGroupLimit).empty());
}

TEST(AutoPlayer, PrefersTheGroupThatOpensACoveredCard) {
  // (7,2)+(7,12) comes first, but only (7,10)+(7,12) opens the Nine at (5,11).
  Board b({{{7, 2}, 5}, {{7, 10}, 5}, {{7, 12}, 6}, {{5, 11}, 9}});
  ASSERT_FALSE(b.layout.cardAt(5, 11)->selectable);
  AutoMove move = AutoPlayer().suggestMove(b.layout, 10);
  EXPECT_EQ(move.kind, AutoMove::Kind::Match);
  EXPECT_EQ(move.ids, (std::vector<int>{710, 712}));
}

TEST(AutoPlayer, TakesTheSmallestGroupAndUsesHandCards) {
  // A Ten on the grid and an Ace on hand place 1 (two cards) beat 4 + 4 + 3 (three).
  Board b({{{7, 1}, 10}, {{7, 4}, 4}, {{7, 6}, 4}, {{7, 8}, 3}});
  b.layout.setHand1(Card::make(1, 2, 999));
  AutoMove move = AutoPlayer().suggestMove(b.layout, 0);
  EXPECT_EQ(move.kind, AutoMove::Kind::Match);
  EXPECT_EQ(move.ids, (std::vector<int>{701, 999}));

  b.layout.removeCardUsingId(701);
  move = AutoPlayer().suggestMove(b.layout, 0);
  EXPECT_EQ(move.ids, (std::vector<int>{704, 706, 708}));
}

TEST(AutoPlayer, AmongEqualGroupsLeavesTheMostGroupsOpen) {
  // Nine, Two, Eight, Three, Nine: 9+2 (met first) leaves only 8+3, while 8+3 leaves the
  // Two with either Nine. Nothing is covered, so no group opens a card.
  Board b({{{7, 1}, 9}, {{7, 3}, 2}, {{7, 9}, 8}, {{7, 11}, 3}, {{7, 13}, 9}});
  const AutoMove move = AutoPlayer().suggestMove(b.layout, 5);
  EXPECT_EQ(move.ids, (std::vector<int>{709, 711}));
  EXPECT_EQ(AutoPlayer().suggestMove(b.layout, 5), move) << "same board, same move";
}

TEST(AutoPlayer, DealsWhenNoGroupIsWorthElevenAndStopsWhenTheDeckIsEmpty) {
  Board b({{{7, 2}, 5}, {{7, 6}, 5}, {{7, 10}, 10}, {{6, 6}, 6}});  // the Six is covered
  EXPECT_EQ(AutoPlayer().suggestMove(b.layout, 3).kind, AutoMove::Kind::Deal);
  AutoMove none = AutoPlayer().suggestMove(b.layout, 0);
  EXPECT_EQ(none.kind, AutoMove::Kind::None);
  EXPECT_TRUE(none.ids.empty());
}

TEST(AutoPlayer, ChoosesAsTheListingReferenceDidOnRandomBoards) {
  // Random formations of random cards, some cards on hand: wherever the reference listed
  // every group (at most its limit), both choose the same move.
  MersenneRandom rng(20270301);
  int compared = 0, matches = 0;
  for (int board = 0; board < 1500; ++board) {
    const int rows = rng.integer(1, 7);
    LayoutTemplate t(static_cast<std::size_t>(rows), std::vector<double>(13, 0));
    for (auto& row : t)
      for (double& slot : row) slot = rng.integer(0, 99) < 45 ? 1 : 0;
    CardLayout layout(t);
    const int lowFaces = board % 5 == 0 ? 3 : 13;  // some boards of many small, equal values
    for (int id = 1; layout.slotsAreFree(); ++id) layout.insertCardIntoNextFreeSlot(Card::make(rng.integer(1, lowFaces), 1, id));
    if (rng.integer(0, 1)) layout.setHand1(Card::make(rng.integer(1, 13), 2, 901));
    if (rng.integer(0, 2) == 0) layout.setHand2(Card::make(rng.integer(1, 13), 3, 902));
    std::vector<CardPtr> open;
    for (const CardPtr& card : layout.getWholeFormation())
      if (card->selectable) open.push_back(card);
    if (AutoPlayer::groupsWorth(open, 11, AutoPlayer::kGroupLimit + 1).size() > AutoPlayer::kGroupLimit) continue;
    const int deck = rng.integer(0, 2);
    const AutoMove move = AutoPlayer().suggestMove(layout, deck);
    ASSERT_EQ(move, testing_rules::referenceSuggestMove(layout, deck)) << "board " << board;
    ++compared;
    matches += move.kind == AutoMove::Kind::Match;
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(matches, 500) << "most boards hold a group";
}

TEST(AutoPlayer, ABoardOfSixtyOpenAcesGetsTheFirstGroupOfEleven) {
  // More groups than any listing could weigh, all alike: the first is taken.
  // Rows three apart: no card covers another.
  LayoutTemplate t(13, std::vector<double>(13, 0));
  int placed = 0;
  for (int row : {1, 4, 7, 10, 13})
    for (int col = 1; col <= 13 && placed < 60; ++col, ++placed) t[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = 1;
  CardLayout layout(t);
  for (int id = 1; layout.slotsAreFree(); ++id) layout.insertCardIntoNextFreeSlot(Card::make(1, 1, id));
  const AutoMove move = AutoPlayer().suggestMove(layout, 0);
  ASSERT_EQ(move.kind, AutoMove::Kind::Match);
  EXPECT_EQ(move.ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace bw
