#pragma once
// The demonstration's player: the automatic player (AutoPlayDriver) at the game screen,
// touching cards and the deck the way a finger does. A card's touch goes out as the card
// view's own cardIsClicked message, a deck touch as the deck view's click, so the board
// view decides as for a player whether it counts; the focus ring shows where it touches.
#include <memory>

#include "game/auto_play.h"

namespace bw {

class GameView;

class DemoPlayer final : public AutoPlayTable {
 public:
  DemoPlayer(GameView& view, int touchTicks);
  ~DemoPlayer() override;

  // Before each game tick: at most one touch.
  void beforeTick();
  int touches() const { return driver_->touches(); }

  bool inputEnabled() const override;
  bool deckEnabled() const override;
  bool finished() const override;
  const BoardHandler* board() const override;
  void touchCard(int id) override;
  void touchDeck() override;

 private:
  GameView& view_;
  std::unique_ptr<AutoPlayDriver> driver_;
};

}  // namespace bw
