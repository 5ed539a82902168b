// The automatic player at a person's pace: its times, its overlooked groups and its deals
// on small boards, and whole games that one seed makes the same.
#include "game/human_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "data/card_layout.h"
#include "data/level_list.h"
#include "game/auto_play.h"

namespace bw {
namespace {

// A bottom row of open cards of the given point values, from column 1 on; each card's id
// is 700 + its column.
struct Row {
  explicit Row(const std::vector<int>& points) : layout(makeTemplate(points.size())) {
    for (int p : points) {
      const GridCell next = layout.findNextFreeSlot();
      layout.insertCardIntoNextFreeSlot(Card::make(p, 1, 700 + next.col));
    }
  }
  static LayoutTemplate makeTemplate(std::size_t cards) {
    LayoutTemplate t(7, std::vector<double>(13, 0));
    for (std::size_t c = 0; c < cards; ++c) t[6][c] = 1;
    return t;
  }
  CardLayout layout;
};

const HumanPace& casual() { return *findHumanPace("casual"); }

// The casual pace without scatter, so a time is its median exactly.
HumanPace steadyCasual() {
  HumanPace pace = casual();
  pace.spread = 0;
  return pace;
}

TEST(HumanPlayer, HasThreeNamedPacesFromQuickToFirstTime) {
  ASSERT_EQ(humanPaces().size(), 3u);
  const char* names[] = {"quick", "casual", "first time"};
  double previousLook = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(humanPaces()[i].name, names[i]);
    ASSERT_EQ(findHumanPace(names[i]), &humanPaces()[i]);
    EXPECT_GT(humanPaces()[i].lookSeconds, previousLook) << "each pace looks longer at a card than the one before";
    previousLook = humanPaces()[i].lookSeconds;
  }
  EXPECT_EQ(findHumanPace("fast"), nullptr);
  EXPECT_EQ(findHumanPace("first-time"), nullptr);
}

TEST(HumanPlayer, OverlooksBiggerGroupsMoreOften) {
  const HumanPlayer player(casual(), 1);
  const double m = casual().missChance;
  EXPECT_DOUBLE_EQ(player.missChance(2), m);
  EXPECT_DOUBLE_EQ(player.missChance(3), 1 - (1 - m) * (1 - m) / 2);
  EXPECT_DOUBLE_EQ(player.missChance(4), 1 - std::pow(1 - m, 3) / 3);
  for (int k = 2; k < 8; ++k) EXPECT_LT(player.missChance(k), player.missChance(k + 1)) << k;
}

TEST(HumanPlayer, PointsByFittsLawFromWhereThePointerRests) {
  const HumanPlayer player(casual(), 1);
  const double width = player.targetWidth();
  EXPECT_DOUBLE_EQ(width, 82 * 0.9);
  const double click = casual().clickSeconds, bits = casual().bitsPerSecond;
  struct Case {
    double distance;
    double seconds;
  };
  const Case cases[] = {
      {0, click},                         // the same place again: only the click
      {width, 1 / bits + click},          // one card width away: one bit
      {3 * width, 2 / bits + click},      // three widths: two bits
      {7 * width, 3 / bits + click},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(player.pointSeconds({100, 100}, {100 + c.distance * 0.6, 100 + c.distance * 0.8}), c.seconds, 1e-12)
        << c.distance;
  // Places on the 800 x 480 screen: grid cells, the hand places and the deck.
  Row row({9, 2});
  EXPECT_DOUBLE_EQ(player.placeOf(*row.layout.cardAt(7, 2)).x, 50 + 45 * 2);
  EXPECT_DOUBLE_EQ(player.placeOf(*row.layout.cardAt(7, 2)).y, 530 - 47 * 7);
  row.layout.setHand2(Card::make(5, 1, 999));
  EXPECT_DOUBLE_EQ(player.placeOf(*row.layout.getHand2()).x, 460);
  EXPECT_DOUBLE_EQ(player.deckPlace().x, 280);
}

// With no group on the board the decision is a deal after one look over every open card,
// so the time grows with the open cards; the pointer starts mid-screen.
TEST(HumanPlayer, DealsAfterOneLookOverTheOpenCardsWhenItSeesNothing) {
  const HumanPace pace = steadyCasual();
  for (int open : {1, 2, 5, 8, 13}) {
    HumanPlayer player(pace, 3);
    Row row(std::vector<int>(static_cast<std::size_t>(open), 2));  // only even sums
    const HumanMove move = player.decide(row.layout, 10);
    ASSERT_EQ(move.move.kind, AutoMove::Kind::Deal) << open;
    ASSERT_EQ(move.seconds.size(), 1u);
    const double expected = pace.reactSeconds + open * pace.lookSeconds + player.pointSeconds({400, 240}, player.deckPlace());
    EXPECT_NEAR(move.seconds[0], expected, 1e-9) << open << " open cards";
    EXPECT_NEAR(player.passSeconds(open), open * pace.lookSeconds, 1e-12);
    // The pointer now rests on the deck: the next deal costs a click after the look.
    const HumanMove again = player.decide(row.layout, 9);
    EXPECT_NEAR(again.seconds[0], pace.reactSeconds + open * pace.lookSeconds + pace.clickSeconds, 1e-9);
  }
  HumanPlayer player(pace, 3);
  Row row({2, 4, 2});
  const HumanMove stuck = player.decide(row.layout, 0);
  EXPECT_EQ(stuck.move.kind, AutoMove::Kind::None) << "an empty deck leaves only looking again";
  EXPECT_NEAR(stuck.seconds[0], pace.reactSeconds + 3 * pace.lookSeconds, 1e-9);
}

// Boards holding exactly one group worth 11, of two, three and four cards among eight
// open cards: over many seeds the group is taken as often as the documented overlook
// chance leaves it, noticed on average half-way through the look, and the rest of the
// decisions are deals (or, with the deck empty, another look).
TEST(HumanPlayer, FindsTheOnlyGroupAsOftenAndAsSoonAsDocumented) {
  struct Case {
    std::vector<int> points;
    std::vector<int> group;  // ids
  };
  const Case cases[] = {
      {{9, 2, 4, 4, 4, 4, 4, 4}, {701, 702}},        // 9 + 2; the rest sums to even numbers
      {{8, 2, 1, 6, 6, 6, 6, 6}, {701, 702, 703}},   // 8 + 2 + 1 and nothing else
      {{1, 1, 1, 8, 6, 6, 6, 6}, {701, 702, 703, 704}},
  };
  const HumanPace pace = steadyCasual();
  constexpr int kSeeds = 4000;
  for (const Case& c : cases) {
    Row row(c.points);
    const int size = static_cast<int>(c.group.size());
    const double pass = 8 * pace.lookSeconds;
    int found = 0, dealt = 0, lookedAgain = 0;
    double moments = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      HumanPlayer player(pace, static_cast<std::uint64_t>(seed));
      const HumanMove move = player.decide(row.layout, seed % 2 ? 5 : 0);
      if (move.move.kind == AutoMove::Kind::Match) {
        ++found;
        ASSERT_EQ(move.move.ids, c.group);
        ASSERT_EQ(move.groupSize, size);
        ASSERT_EQ(move.seconds.size(), c.group.size());
        // The first touch waits for the search; each further one is a move from the card before.
        HumanPlayer fresh(pace, 1);
        const auto place = [&](int id) { return fresh.placeOf(*row.layout.findCard(id)); };
        const double moment = move.seconds[0] - pace.reactSeconds - fresh.pointSeconds({400, 240}, place(c.group[0]));
        ASSERT_GE(moment, 0);
        ASSERT_LT(moment, pass);
        moments += moment / pass;
        for (std::size_t i = 1; i < c.group.size(); ++i)
          ASSERT_NEAR(move.seconds[i], fresh.pointSeconds(place(c.group[i - 1]), place(c.group[i])), 1e-9);
      } else {
        ++(move.move.kind == AutoMove::Kind::Deal ? dealt : lookedAgain);
        EXPECT_EQ(move.move.kind == AutoMove::Kind::Deal, seed % 2 == 1) << "deals only while the deck has cards";
      }
    }
    const double seen = 1 - HumanPlayer(pace, 1).missChance(size);
    // Four thousand draws: the share lies within about 0.8 points (one standard error) of
    // its chance; three points is far beyond the scatter of a correct model.
    EXPECT_NEAR(static_cast<double>(found) / kSeeds, seen, 0.03) << size << " cards";
    EXPECT_NEAR(moments / found, 0.5, 0.03) << size << " cards";
    EXPECT_EQ(found + dealt + lookedAgain, kSeeds);
  }
}

TEST(HumanPlayer, TakesTheFirstGroupItNoticesAndIsFasterWithMoreGroups) {
  // Four pairs (each Ten with each Ace, and nothing else) against one: the first of them
  // is noticed sooner, on average about a fifth of the way through the look instead of
  // half-way; each pair is the one taken now and then.
  const HumanPace pace = steadyCasual();
  Row many({10, 1, 10, 1, 4, 4, 4, 4});
  std::map<std::vector<int>, int> taken;
  double moments = 0;
  int found = 0;
  for (int seed = 1; seed <= 2000; ++seed) {
    HumanPlayer player(pace, static_cast<std::uint64_t>(seed));
    const HumanMove move = player.decide(many.layout, 5);
    if (move.move.kind != AutoMove::Kind::Match) continue;
    ++found;
    ++taken[move.move.ids];
    const double point = HumanPlayer(pace, 1).pointSeconds({400, 240}, player.placeOf(*many.layout.findCard(move.move.ids[0])));
    moments += (move.seconds[0] - pace.reactSeconds - point) / (8 * pace.lookSeconds);
  }
  EXPECT_GT(found, 1990) << "four pairs are almost never all overlooked";
  EXPECT_EQ(taken.size(), 4u);
  for (const auto& [ids, times] : taken) EXPECT_GT(times, 400) << ids[0] << "+" << ids[1];
  EXPECT_NEAR(moments / found, 0.2, 0.03);
}

TEST(HumanPlayer, ScattersItsTimesAroundTheirMedians) {
  // The pointer resting on the deck: each further deal's move is a click, scattered by a
  // lognormal factor of the pace's spread.
  HumanPlayer player(casual(), 11);
  player.touchSeconds(player.deckPlace());
  double sum = 0, squares = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const double logRatio = std::log(player.touchSeconds(player.deckPlace()) / casual().clickSeconds);
    sum += logRatio;
    squares += logRatio * logRatio;
  }
  const double mean = sum / kDraws, sd = std::sqrt(squares / kDraws - mean * mean);
  EXPECT_NEAR(mean, 0, 0.02);
  EXPECT_NEAR(sd, casual().spread, 0.02);
}

const LevelList& shippedLevels() {
  static const LevelList list = LevelList::loadFile(std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json");
  return list;
}

TEST(HumanPace, OneSeedIsOneGameAtEveryPace) {
  console::Capture quiet;
  for (const HumanPace& pace : humanPaces()) {
    for (int level : {3, 120}) {
      const AutoPlayOutcome a = autoPlayLevel(shippedLevels(), level, 5, pace);
      const AutoPlayOutcome b = autoPlayLevel(shippedLevels(), level, 5, pace);
      const std::string where = std::string(pace.name) + ", level " + std::to_string(level);
      ASSERT_TRUE(a.finished) << where;
      EXPECT_EQ(a.ticks, b.ticks) << where;
      EXPECT_EQ(a.touches, b.touches) << where;
      EXPECT_EQ(a.score, b.score) << where;
      EXPECT_EQ(a.won, a.cardsLeft == 0) << where;
    }
  }
  // Another seed, another game.
  const AutoPlayOutcome other = autoPlayLevel(shippedLevels(), 3, 6, casual());
  const AutoPlayOutcome first = autoPlayLevel(shippedLevels(), 3, 5, casual());
  EXPECT_NE(std::make_pair(other.ticks, other.touches), std::make_pair(first.ticks, first.touches));
}

TEST(HumanPace, TakesTimeBetweenTouchesSoTheFirstTimerLeavesLessClock) {
  console::Capture quiet;
  // Level 1: the Ten and the Ace. The pair is found, each touch after its time; no deal.
  const AutoPlayOutcome one = autoPlayLevel(shippedLevels(), 1, 1, casual());
  ASSERT_TRUE(one.finished);
  EXPECT_TRUE(one.won);
  EXPECT_EQ(one.touches, 2);
  EXPECT_EQ(one.score, 200);
  // Over a few games of level 3 the first-timer, looking twice as long at every card,
  // leaves less of the clock than the casual player, who leaves less than the quick one.
  double left[3] = {0, 0, 0};
  for (std::size_t p = 0; p < 3; ++p)
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
      left[p] += autoPlayLevel(shippedLevels(), 3, seed, humanPaces()[p]).ticksLeft;
  EXPECT_GT(left[0], left[1]);
  EXPECT_GT(left[1], left[2]);
}

}  // namespace
}  // namespace bw
