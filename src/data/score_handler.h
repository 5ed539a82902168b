#pragma once
// The score of one game and every amount the rules award: each matched card's score by the
// row it lay in, the time-match bonus for a match made within ten seconds of the previous
// one, the jewel grade of a large match, and the clearance bonus total.
#include <functional>
#include <string>
#include <string_view>

#include "cards/card.h"
#include "data/game_data.h"
#include "data/results_vo.h"

namespace bw {

class CardLayout;

class ScoreHandler {
 public:
  explicit ScoreHandler(const GameData& gamedata);

  // The row of the last card of the initial fill; match scores count rows from it.
  void setLowestRow(int row) { lowestRow = row; }
  int getLowestRow() const { return lowestRow; }

  // A hand card scores SCORE_MATCH_HAND; a grid card 100 x (lowestRow - row + 1) with the
  // standard values (0 when the row lies outside the seven scoring rows).
  int getMatchScore(const Card& card) const;
  // Per-card scores of a match, in the order of the id list, joined by ",". Hand cards
  // matched with grid cards score as much as the best grid card of the match; ids on no
  // card are skipped.
  std::string getScoresFromIds(std::string_view ids, const CardLayout& board) const;
  static int arrayToScore(std::string_view scores);
  // The height grade that picks the match sound: 1 for two hand cards, else the largest
  // lowestRow + 2 - row over the grid cards (0 without any).
  int getHighestRowFromIds(std::string_view ids, const CardLayout& board) const;

  void increaseScore(int amount);
  void increaseClearanceBonus(int amount) { clearanceBonus += amount; }

  // Opens the time-match window (10 seconds of ticks).
  void startCount();
  // One tick of the window; calls bonusChanged with the new bonus when it changes.
  void update(const std::function<void(int)>& bonusChanged);
  int getSeconds() const;
  int calculateTimeMatchBonus() const;
  // The bonus at this moment, added to the time-match total; called once per match.
  int getTimeMatchBonus();

  // Counts a match and grades it by its total: 3 from 1500, 2 from 1000, 1 from 800, else 0.
  int matchMade(const CardLayout& board, std::string_view ids, int matchTotal);
  void clickDeck() { matchesMadeSinceDeckClick = 0; }

  void setWonFlag() { won = true; }
  bool checkWonFlag() const { return won; }
  int getScore() const { return score; }
  ResultsVO getResults() const;

  int getMatchesMade() const { return matchesMade; }
  int getMatchesMadeSinceDeckClick() const { return matchesMadeSinceDeckClick; }
  int getBonusCountdownTicks() const { return bonusCountdownTicks; }
  int getClearanceBonus() const { return clearanceBonus; }
  int getTimeMatchBonusTotal() const { return timeMatchBonusTotal; }

 private:
  GameData gamedata;
  int score = 0;
  int matchesMade = 0;
  int matchesMadeSinceDeckClick = 0;
  int bonusCountdownTicks = 0;
  int timeMatchBonus = 0;
  int timeMatchBonusTotal = 0;
  int clearanceBonus = 0;
  int jewels_level_1 = 0;
  int jewels_level_2 = 0;
  int jewels_level_3 = 0;
  int lowestRow = 0;
  bool won = false;
};

}  // namespace bw
