/*
 * Pins the scoring rules: points per card by height, the jewel grade of a match, the shrinking
 * bonus for quick matches, and the split of the final score. Most tests build a Scored, a small
 * board plus a score handler, and feed it ids as comma-separated text. getScoresFromIds turns the
 * ids into a score list, arrayToScore sums it, and matchMade takes that sum, returns the grade and
 * counts the match. The countdown test needs no board and drives bare handlers tick by tick.
 */
#include "data/score_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "game/board_handler.h"
#include "rules_fixtures.h"

namespace bw {
namespace {

// A board with one card per listed row (in column 1, 3, 5, ...) and two hand cards: ids are
// 100 + row for grid cards, 1 and 2 for the hand places.
struct Scored {
  // Rows {1, 4, 5} become slots (1,1), (4,3) and (5,5). The cards go in afterwards in the same
  // order, so card 104 lands in row 4 only if free slots fill in the listed order. A row listed
  // twice would give two cards the same id.
  explicit Scored(const std::vector<int>& rows, int lowestRow) : scores(data) {
    std::vector<std::pair<int, int>> slots;
    for (std::size_t i = 0; i < rows.size(); ++i) slots.emplace_back(rows[i], static_cast<int>(2 * i + 1));
    board = std::make_unique<BoardHandler>(
        std::make_shared<CardLayout>(*CardLayout::makeFormation(testing_rules::layoutText(slots))), 2, nullptr);
    board->getDeck()->clear();
    for (int r : rows) board->getLayout()->insertCardIntoNextFreeSlot(Card::make(5, 1, 100 + r));
    board->getLayout()->setHand1(Card::make(5, 2, 1));
    board->getLayout()->setHand2(Card::make(6, 2, 2));
    scores.setLowestRow(lowestRow);
  }
  int cardScore(int id) const { return scores.getMatchScore(*board->getCardFromId(id)); }

  console::Capture quiet;
  // Must stay above scores, which is constructed from it; members initialise in declaration order.
  GameData data;
  ScoreHandler scores;
  std::unique_ptr<BoardHandler> board;
};

TEST(ScoreHandler, CardScoresByRow) {
  Scored five({1, 4, 5}, 5);
  EXPECT_EQ(five.cardScore(105), 100);
  // A grid card earns 100 for each row from the lowest up to its own: (5 - 4 + 1) * 100 = 200.
  // Hand cards earn 50.
  EXPECT_EQ(five.cardScore(104), 200);
  EXPECT_EQ(five.cardScore(101), 500);
  EXPECT_EQ(five.cardScore(1), 50);
  Scored seven({1, 7}, 7);
  EXPECT_EQ(seven.cardScore(107), 100);
  EXPECT_EQ(seven.cardScore(101), 700);
  // Rows outside the seven scoring rows score nothing.
  Scored high({1}, 0);
  EXPECT_EQ(high.cardScore(101), 0);
}

TEST(ScoreHandler, MatchScoresGradesAndHeight) {
  Scored s({1, 4}, 5);
  const std::string scores = s.scores.getScoresFromIds("101,104,1", *s.board->getLayout());
  // Hand card 1 takes 500 here, the best grid score in the match, instead of its usual 50.
  EXPECT_EQ(scores, "500,200,500");
  const int total = ScoreHandler::arrayToScore(scores);
  EXPECT_EQ(total, 1200);
  EXPECT_EQ(s.scores.matchMade(*s.board->getLayout(), "101,104,1", total), 2);
  EXPECT_EQ(s.scores.getHighestRowFromIds("101,104,1", *s.board->getLayout()), 6);

  EXPECT_EQ(s.scores.getScoresFromIds("1,2", *s.board->getLayout()), "50,50");
  EXPECT_EQ(s.scores.matchMade(*s.board->getLayout(), "1,2", 100), 0);
  EXPECT_EQ(s.scores.getHighestRowFromIds("1,2", *s.board->getLayout()), 1);
  EXPECT_EQ(s.scores.getMatchesMade(), 2);

  // An empty match scores nothing and leaves the match count at 2.
  EXPECT_EQ(s.scores.getScoresFromIds("", *s.board->getLayout()), "");
  EXPECT_EQ(ScoreHandler::arrayToScore(""), 0);
  EXPECT_EQ(s.scores.matchMade(*s.board->getLayout(), "", 0), 0);
  EXPECT_EQ(s.scores.getMatchesMade(), 2);
}

TEST(ScoreHandler, JewelGrades) {
  const struct {
    int total, grade;
    const char* line;
  } cases[] = {{799, 0, nullptr}, {800, 1, "JEWEL:white:"}, {900, 1, "JEWEL:white:"},
               {1000, 2, "JEWEL:red:"}, {1499, 2, "JEWEL:red:"}, {1500, 3, "JEWEL:rainbow:"}};
  Scored s({7}, 7);
  for (const auto& c : cases) {
    // Without this, the white line printed for 800 would also satisfy the check for 900.
    s.quiet.clear();
    EXPECT_EQ(s.scores.matchMade(*s.board->getLayout(), "107", c.total), c.grade) << c.total;
    if (c.line) {
      EXPECT_TRUE(s.quiet.contains(c.line)) << c.total;
    }
  }
  const ResultsVO r = s.scores.getResults();
  EXPECT_EQ(r.jewels_level_1, 2);
  EXPECT_EQ(r.jewels_level_2, 2);
  EXPECT_EQ(r.jewels_level_3, 1);
  // The 799 match earns no jewel but still counts as a match.
  EXPECT_EQ(r.matches, 6);
}

TEST(ScoreHandler, TimeMatchBonusCountsDownFromTheWindow) {
  // Thirty ticks make a second, a started one counting whole: 269 / 30 + 1 = 9, worth 9 * 15 =
  // 135. The bonus is capped at 150, so 11 seconds pay no more than 10, and at tick 0 both are
  // zero.
  const struct {
    int ticks, seconds, bonus;
  } cases[] = {{300, 11, 150}, {299, 10, 150}, {270, 10, 150}, {269, 9, 135}, {240, 9, 135},
               {59, 2, 30},    {30, 2, 30},    {29, 1, 15},    {1, 1, 15},    {0, 0, 0}};
  for (const auto& c : cases) {
    GameData data;
    ScoreHandler scores(data);
    scores.startCount();
    std::vector<int> sent;
    for (int t = 300; t > c.ticks; --t) scores.update([&](int b) { sent.push_back(b); });
    EXPECT_EQ(scores.getBonusCountdownTicks(), c.ticks);
    EXPECT_EQ(scores.getSeconds(), c.seconds) << c.ticks;
    EXPECT_EQ(scores.calculateTimeMatchBonus(), c.bonus) << c.ticks;
    // The bonus is reported only when it changes: 150 first, then one step per second.
    if (c.ticks < 300) {
      ASSERT_FALSE(sent.empty()) << c.ticks;
      EXPECT_EQ(sent.back(), c.bonus) << c.ticks;
    }
    EXPECT_EQ(scores.getTimeMatchBonus(), c.bonus);
    // The values reported during the countdown are not summed; the total holds just this one
    // bonus.
    EXPECT_EQ(scores.getTimeMatchBonusTotal(), c.bonus);
  }
  GameData data;
  ScoreHandler fresh(data);
  EXPECT_EQ(fresh.getTimeMatchBonus(), 0);  // no window open: the first match earns nothing
  int calls = 0;
  fresh.update([&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ScoreHandler, ResultsSplitTheScore) {
  Scored s({7}, 7);
  s.scores.increaseScore(1000);
  s.scores.increaseScore(150);
  // Records the bonus without raising the score, hence the separate increaseScore(700). The match
  // score is the remainder: 1850 - 700 - 0 = 1150.
  s.scores.increaseClearanceBonus(700);
  s.scores.increaseScore(700);
  s.scores.setWonFlag();
  EXPECT_TRUE(s.quiet.contains("increaseScore to score=1850"));
  const ResultsVO r = s.scores.getResults();
  EXPECT_EQ(r.score, 1850);
  EXPECT_EQ(r.clearanceBonus, 700);
  EXPECT_EQ(r.timeMatchScore, 0);
  EXPECT_EQ(r.matchScore, 1150);
  EXPECT_TRUE(r.wonGame);
}

}  // namespace
}  // namespace bw
