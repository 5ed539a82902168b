// Whole shipped levels played to their end by the automatic player, checking that the score,
// the cards and the hand-over add up.
#include <gtest/gtest.h>

#include <set>

#include "core/console.h"
#include "data/level_list.h"
#include "cards/card_ids.h"
#include "data/score_handler.h"
#include "game/headless_session.h"
#include "paced_player.h"

namespace bw {
namespace {

// The handler keeps its own tally from the messages the game sends, and at the end that tally must
// agree with the results object and with the cards left on the board.
TEST(WholeLevel, ShippedLevelsPlayToAConsistentEnd) {
  console::Capture quiet;
  const LevelList& levels = LevelList::cached(BW_SOURCE_DIR "/assets/data/Levels.json");
  ASSERT_TRUE(levels.loadedFromSource());
  int wins = 0;
  for (int level : {1, 2, 3, 5, 8, 11, 40, 120, levels.size()}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      HeadlessSession game(levels, level, seed);
      int scored = 0, removed = 0, burned = 0, wonBonus = 0, wins_sent = 0;
      std::set<int> removedIds;
      bool duplicate = false;
      game.onMessage = [&](const Message& m) {
        // Message types are told apart by the address of their type object, not by a name.
        if (&m.type() == &MsgTypes::removeCardsWithId) {
          scored += ScoreHandler::arrayToScore(m.get("scores").asString()) + static_cast<int>(m.get("bonus").asInt());
          for (int id : cardIds::parse(m.get("ids").asString())) {
            // insert gives false for an id already in the set, so one repeat sets the flag, and it
            // stays set for the rest of the game.
            duplicate = duplicate || !removedIds.insert(id).second;
            ++removed;
          }
        } else if (&m.type() == &MsgTypes::moveCard && m.get("to").asString() == "burn") {
          ++burned;
        } else if (&m.type() == &MsgTypes::winRound) {
          wonBonus = static_cast<int>(m.get("bonus").asInt());
          ++wins_sent;
        }
      };
      // The handler is attached before the start, so messages sent while the game starts are
      // counted too.
      game.start();
      testing_rules::playToEnd(game);
      const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(seed);
      // A fatal check, since the results are dereferenced below.
      ASSERT_TRUE(game.finished()) << where;
      EXPECT_EQ(game.resultsHandOvers(), 1) << where;
      EXPECT_FALSE(duplicate) << where;
      const ResultsVO& r = *game.results();
      // The win bonus comes in its own message and is not in the running sum; without a win it
      // stays 0.
      EXPECT_EQ(r.score, scored + wonBonus) << where;
      EXPECT_EQ(r.clearanceBonus, wonBonus) << where;
      const BoardHandler& board = *game.engine().board_handler();
      const int total = level == 1 ? 2 : 52;
      // No card may vanish or be counted twice: formation, deck, hand, removed and burned add up
      // to 2 on level 1 and 52 elsewhere.
      EXPECT_EQ(board.getNumberOfCardsInFormation() + board.getNumberOfCardsInDeck() +
                    static_cast<int>(board.getHandCards().size()) + removed + burned,
                total)
          << where;
      EXPECT_EQ(r.wonGame, board.getNumberOfCardsInFormation() == 0) << where;
      EXPECT_EQ(wins_sent, r.wonGame ? 1 : 0) << where;
      wins += r.wonGame ? 1 : 0;
    }
  }
  // The automatic player wins some of them.
  EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace bw
