/*
 * Lets the automatic player play on the game screen. Before each tick the driver asks this table
 * about the board and the input state, and may answer with a touch, which is passed on to the
 * board view.
 */
#include "view/demo_player.h"

#include "game/game_engine.h"
#include "messaging/msg_types.h"
#include "view/game_view.h"
#include "view/keyboard_focus.h"

namespace bw {

DemoPlayer::DemoPlayer(GameView& view, int touchTicks)
    : view_(view), driver_(std::make_unique<AutoPlayDriver>(static_cast<AutoPlayTable&>(*this), touchTicks)) {}

DemoPlayer::~DemoPlayer() = default;

void DemoPlayer::beforeTick() { driver_->beforeTick(); }

bool DemoPlayer::inputEnabled() const { return view_.boardView() && view_.boardView()->isEnabled(); }

bool DemoPlayer::deckEnabled() const { return view_.boardView() && view_.boardView()->deckTakesTaps(); }

bool DemoPlayer::finished() const { return view_.decided() || view_.resultShown(); }

// Fetched from the engine on each call and not kept; null while there is no engine.
const BoardHandler* DemoPlayer::board() const {
  const Game& game = view_.game();
  return game.gameEngine ? game.gameEngine->board_handler() : nullptr;
}

void DemoPlayer::touchCard(int id) {
  BoardView* board = view_.boardView();
  if (!board) return;
  CardViewPtr card = board->getCardOnBoardFromId(id);
  // A card that has left the board or is disabled gets no touch, and the focus ring stays where it
  // was.
  if (!card || !card->isEnabled()) return;
  if (KeyboardFocus* focus = view_.keyboardFocus()) focus->focusOn(id);
  view_.game().sendMessage(Message(MsgTypes::cardIsClicked, Table::make({{"card", Value::fromObject(card)}})));
}

void DemoPlayer::touchDeck() {
  BoardView* board = view_.boardView();
  if (!board) return;
  if (KeyboardFocus* focus = view_.keyboardFocus()) focus->focusOn(KeyboardFocus::kDeck);
  board->onDeckIsClicked();
}

}  // namespace bw
