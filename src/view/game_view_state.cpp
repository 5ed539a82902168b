/*
 * Turns the running game into name and value strings, and can bring that game to an end with given
 * results. The reading half draws on the rules (engine and board handler), on the screen (board
 * view and backdrop) and on the wallet, with a default wherever the engine, board or backdrop is
 * absent. The ending half first refuses a game that is not in play, then holds the engine, sets
 * the shown score and hands the results over.
 */
#include "view/game_view_state.h"

#include <cmath>

#include "data/state.h"
#include "wallet/wallet.h"
#include "core/state_machine.h"
#include "data/results_vo.h"
#include "game/game_engine.h"
#include "view/game_view.h"

namespace bw {

namespace {
std::string flag(bool b) { return b ? "true" : "false"; }
}  // namespace

std::vector<std::pair<std::string, std::string>> describeGameScreen(const GameView& view) {
  const Game& game = *view.gamePtr();
  const GameEngine* engine = game.gameEngine.get();
  const BoardHandler* board = engine ? engine->board_handler() : nullptr;
  const BoardView* boardView = view.boardView();
  int selected = 0;
  if (boardView) {
    for (const auto& [id, card] : boardView->cardsOnBoard()) selected += card && card->isSelected() ? 1 : 0;
  }
  // The rules' open cards, the deck (bottom first) and the faces on the board.
  std::string open, deckIds, faces;
  if (board) {
    open = board->getAllOpenCardIds();
    for (const auto& card : *board->getDeck()) deckIds += (deckIds.empty() ? "" : ",") + std::to_string(card->id);
    // A card with id 12, suit 2 and face value 7 reads "12:2.7"; commas part the cards.
    for (const auto& card : board->getLayout()->getWholeFormation()) {
      faces += (faces.empty() ? "" : ",") + std::to_string(card->id) + ":" + std::to_string(card->suit) + "." +
               std::to_string(card->facevalue);
    }
  }
  std::string result = "none";
  // The && binds before the ?:, so a result on show with no engine behind it reads "lost".
  if (view.resultShown()) result = engine && engine->getResults().wonGame ? "won" : "lost";
  // Rules and screen are reported side by side and may differ for a while: score against
  // shownScore, deck against deckCount. The running score is floored, so 99.7 reads "99".
  return {
      {"level", std::to_string(game.level())},
      {"mode", engine ? std::string(engine->getMode()) : "none"},
      {"ticksLeft", std::to_string(engine ? engine->getTicksLeft() : 0)},
      {"secondsLeft", std::to_string(engine ? engine->getSecondsLeft() : 0)},
      {"stopTicksLeft", std::to_string(engine ? engine->stopTicksLeft : 0)},
      {"score", std::to_string(engine ? engine->scoreHandler().getScore() : 0)},
      {"shownScore", std::to_string(view.backdrop() ? static_cast<long long>(std::floor(view.backdrop()->runningScore())) : 0)},
      {"shownSeconds", std::to_string(view.shownSeconds())},
      {"deckCount", std::to_string(view.cardsRemainingInDeck())},
      {"deck", std::to_string(board ? board->getNumberOfCardsInDeck() : 0)},
      {"cards", std::to_string(board ? board->getNumberOfCardsInFormation() : 0)},
      {"selected", std::to_string(selected)},
      {"input", flag(boardView && boardView->isEnabled())},
      {"paused", flag(view.paused())},
      {"decided", flag(view.decided())},
      {"result", result},
      {"hearts", std::to_string(State::USER_DATA.heart)},
      {"coins", std::to_string(State::USER_DATA.coin)},
      {"handlerType", game.handlerType},
      {"open", open.empty() ? "-" : open},
      {"deckIds", deckIds.empty() ? "-" : deckIds},
      {"faces", faces.empty() ? "-" : faces},
  };
}

std::string finishGame(GameView& view, const ResultsVO& results) {
  Game& game = *view.gamePtr();
  GameEngine* engine = game.gameEngine.get();
  // Both refusals come before the first change, so a non-empty answer means the game was not
  // touched.
  if (!view.built() || !engine) return "the game has not started";
  if (engine->isDecided() || view.resultShown()) return "the level is decided already";
  engine->setGameMode(State::MODE_WAIT);
  // The scoreboard shows the score of the record, as after a played game.
  if (view.backdrop()) view.backdrop()->forceScore(results.score);
  game.endGame(results);
  return "";
}

// The cast gives null both when there is no current state and when another screen is on show.
GameView* currentGameView() { return dynamic_cast<GameView*>(stateMachine().current().get()); }

}  // namespace bw
