#pragma once
// Plays a started headless game to its end with the automatic player at a human pace: one
// touch every `pace` ticks while input is enabled (15 ticks is half a second of game
// time), the cards of a chosen group one after the other, the deck when it suggests a deal.
#include <deque>

#include "game/auto_player.h"
#include "game/headless_session.h"

namespace bw::testing_rules {

struct PacedRun {
  long long ticks = 0;
  int touches = 0;
};

inline PacedRun playToEnd(HeadlessSession& game, int pace = 15, long long limit = 20000) {
  PacedRun run;
  AutoPlayer player;
  std::deque<int> plan;
  long long nextTouch = 0;
  while (!game.finished() && run.ticks < limit) {
    if (game.inputEnabled() && run.ticks >= nextTouch) {
      const BoardHandler& board = *game.engine().board_handler();
      if (!plan.empty() && !board.cardIsClickable(plan.front())) plan.clear();
      if (plan.empty()) {
        const AutoMove move = player.suggestMove(*board.getLayout(), board.getNumberOfCardsInDeck());
        if (move.kind == AutoMove::Kind::Match) plan.assign(move.ids.begin(), move.ids.end());
        if (move.kind == AutoMove::Kind::Deal) game.touchDeck();
      }
      if (!plan.empty()) {
        game.touchCard(plan.front());
        plan.pop_front();
      }
      ++run.touches;
      nextTouch = run.ticks + pace;
    }
    game.tick();
    ++run.ticks;
  }
  return run;
}

}  // namespace bw::testing_rules
