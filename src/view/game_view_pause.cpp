// The game screen's pause panel (layout Paused): over the view's cover it holds the rules
// (the engine waits, the clock stands still) until the player resumes, or leaves for the
// world map at the price of one heart.
#include "core/console.h"
#include "core/state.h"
#include "core/state_machine.h"
#include "game/game_engine.h"
#include "host/display.h"
#include "sound/sound_master.h"
#include "view/dialogs.h"
#include "view/game_view.h"
#include "wallet/wallet.h"

namespace bw {

bool GameView::paused() const { return pauseDialog_ != 0 && covers().isOpen(pauseDialog_); }

bool GameView::openPause() {
  // Only during play: not before the cards are first in play, not over another dialog (the
  // help, the result), not once the level is decided.
  if (!built() || destroyed_ || !playBegun_ || decided_ || leaving_ || paused() || !covers().empty() ||
      !game_->gameEngine) {
    return false;
  }
  playEffect(SoundMaster::CLICK);
  game_->gameEngine->setGameMode(State::MODE_WAIT);
  pausePanel_ = display::newSprite("Paused");
  pauseDialog_ = covers().open({.parent = root(),
                                .panel = pausePanel_,
                                .coverName = "COVER",
                                // The back key on the panel resumes, as its button does.
                                .onBack = [this] { resume(); }});
  popIn(pausePanel_, timeline());
  pausePanel_->child<Button>("main/resumeBtn")->onTouchUpInside([this] { resume(); });
  pausePanel_->child<Button>("main/mapBtn")->onTouchUpInside([this] { leaveToMap(); });
  console::log("GameView: paused");
  return true;
}

void GameView::resume() {
  if (!paused() || leaving_) return;
  playEffect(SoundMaster::CLICK);
  covers().close(pauseDialog_);
  pauseDialog_ = 0;
  pausePanel_.reset();
  // On its next step the engine checks the board and enables input again.
  if (game_->gameEngine) game_->gameEngine->setGameMode(State::MODE_ENABLE);
  console::log("GameView: resumed");
}

void GameView::leaveToMap() {
  // One heart for leaving, however often the button is pressed before the switch.
  if (!paused() || leaving_) return;
  leaving_ = true;
  playEffect(SoundMaster::CLICK);
  changeHeartNum(-1);
  console::log("GameView: left for the world map, hearts " + std::to_string(State::USER_DATA.heart));
  changeState(GameState::WORLDMAP);
}

}  // namespace bw
