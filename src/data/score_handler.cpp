/*
 * Keeps the running score of one game and works out what a match is worth. An id list is looked up
 * on the board, turned into a string of scores for the cards found, and summed by arrayToScore.
 * The time-match window runs beside this: startCount fills a tick count, update drains it and
 * getTimeMatchBonus reads it. Working out an amount does not add it to the score; that happens in
 * increaseScore alone.
 */
#include "data/score_handler.h"

#include <algorithm>
#include <vector>

#include "cards/card_ids.h"
#include "core/console.h"
#include "core/list_helpers.h"
#include "data/state.h"
#include "data/card_layout.h"

namespace bw {

namespace {

// The cards of an id list that lie on the board, in list order.
CardList cardsOf(std::string_view ids, const CardLayout& board) {
  CardList cards;
  for (int id : cardIds::parse(ids)) {
    if (auto card = board.findCard(id)) cards.push_back(card);
  }
  return cards;
}

bool twoHandCards(const CardList& cards) {
  return cards.size() == 2 && cards[0]->inHandPlace() && cards[1]->inHandPlace();
}

}  // namespace

ScoreHandler::ScoreHandler(const GameData& data) : gamedata(data) {}

int ScoreHandler::getMatchScore(const Card& card) const {
  if (card.inHandPlace()) return gamedata.SCORE_MATCH_HAND;
  // Shifts the row so that the lowest one lands on the last scoring index: with lowestRow 4, row 4
  // gives index 6 and row 2 gives 4.
  return gamedata.scoreForRowIndex(card.row + (State::LAYOUT_ROWS - 1 - lowestRow));
}

std::string ScoreHandler::getScoresFromIds(std::string_view ids, const CardLayout& board) const {
  const CardList cards = cardsOf(ids, board);
  std::vector<int> scores;
  if (twoHandCards(cards)) {
    scores = {gamedata.SCORE_MATCH_HAND, gamedata.SCORE_MATCH_HAND};
  } else {
    int best = 0;
    for (const auto& card : cards) {
      scores.push_back(getMatchScore(*card));
      best = std::max(best, scores.back());
    }
    // Needs a pass of its own, as a hand card may stand before the best grid card: hand, 100, 300
    // ends as 300,100,300 when the hand score is lower.
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (cards[i]->inHandPlace()) scores[i] = best;
    }
  }
  return cardIds::join(scores);
}

int ScoreHandler::arrayToScore(std::string_view scores) {
  double sum = 0;
  for (double n : text::splitNumbers(scores, ",")) sum += n;
  return static_cast<int>(sum);
}

int ScoreHandler::getHighestRowFromIds(std::string_view ids, const CardLayout& board) const {
  const CardList cards = cardsOf(ids, board);
  if (twoHandCards(cards)) return 1;
  int grade = 0;
  for (const auto& card : cards) {
    // With lowestRow 6, a card in row 6 grades 2 and one in row 3 grades 5.
    if (!card->inHandPlace()) grade = std::max(grade, lowestRow + 2 - card->row);
  }
  return grade;
}

void ScoreHandler::increaseScore(int amount) {
  score += amount;
  console::log("increaseScore to score=" + std::to_string(score));
}

void ScoreHandler::startCount() { bonusCountdownTicks = gamedata.tickRate * gamedata.scoreBonusCountdownTime; }

void ScoreHandler::update(const std::function<void(int)>& bonusChanged) {
  if (bonusCountdownTicks <= 0) return;
  bonusCountdownTicks = std::max(0, bonusCountdownTicks - gamedata.playbackSpeedup);
  const int bonus = calculateTimeMatchBonus();
  if (bonus != timeMatchBonus) {
    timeMatchBonus = bonus;
    if (bonusChanged) bonusChanged(bonus);
  }
}

int ScoreHandler::getSeconds() const {
  if (bonusCountdownTicks == 0) return 0;
  // Part seconds round up: at 30 ticks a second, 299 ticks give 10 and 1 gives 1, but a full 300
  // give 11.
  return bonusCountdownTicks / gamedata.tickRate + 1;
}

int ScoreHandler::calculateTimeMatchBonus() const {
  if (bonusCountdownTicks == 0) return 0;
  const int bonus = getSeconds() * gamedata.SCORE_TIME_BONUS / gamedata.scoreBonusCountdownTime;
  // The cap matters as the window opens, when getSeconds() is one above its length.
  return std::min(bonus, gamedata.SCORE_TIME_BONUS);
}

int ScoreHandler::getTimeMatchBonus() {
  const int bonus = calculateTimeMatchBonus();
  timeMatchBonusTotal += bonus;
  return bonus;
}

int ScoreHandler::matchMade(const CardLayout&, std::string_view ids, int matchTotal) {
  if (ids.empty()) return 0;
  ++matchesMade;
  ++matchesMadeSinceDeckClick;
  // Tested from the top down, as a total of 1600 passes all three levels.
  if (matchTotal >= State::JEWEL_3_SCORE_LEVEL) {
    ++jewels_level_3;
    console::log("JEWEL:rainbow:");
    return 3;
  }
  if (matchTotal >= State::JEWEL_2_SCORE_LEVEL) {
    ++jewels_level_2;
    console::log("JEWEL:red:");
    return 2;
  }
  if (matchTotal >= State::JEWEL_1_SCORE_LEVEL) {
    ++jewels_level_1;
    console::log("JEWEL:white:");
    return 1;
  }
  return 0;
}

ResultsVO ScoreHandler::getResults() const {
  ResultsVO r;
  r.score = score;
  r.clearanceBonus = clearanceBonus;
  r.timeMatchScore = timeMatchBonusTotal;
  // The remainder is the cards' share only if both bonuses also went through increaseScore.
  r.matchScore = score - clearanceBonus - timeMatchBonusTotal;
  r.matches = matchesMade;
  r.jewels_level_1 = jewels_level_1;
  r.jewels_level_2 = jewels_level_2;
  r.jewels_level_3 = jewels_level_3;
  r.wonGame = won;
  return r;
}

}  // namespace bw
