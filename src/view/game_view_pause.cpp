// The game screen's pause panel (layout Paused): over the view's cover it holds the rules
// (the engine waits, the clock stands still) until the player resumes, restarts the level
// with a fresh deal, or leaves for the world map; restarting and leaving each cost one
// heart. Closing the window during the level leaves it the same way (onQuit).
#include "core/console.h"
#include "data/state.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "progress/hand_over.h"
#include "progress/level_record.h"
#include "services/saved_keys.h"
#include "display/display.h"
#include "services/store.h"
#include "sound/sound_master.h"
#include "kit/dialogs.h"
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
  game_->noteInput("pause");
  pausePanel_ = display::newSprite("Paused");
  auto resumeBtn = pausePanel_->child<Button>("main/resumeBtn");
  auto restartBtn = pausePanel_->child<Button>("main/restartBtn");
  auto mapBtn = pausePanel_->child<Button>("main/mapBtn");
  pauseDialog_ = covers().open({.parent = root(),
                                .panel = pausePanel_,
                                .coverName = "COVER",
                                // The back key on the panel resumes, as its button does.
                                .onBack = [this] { resume(); },
                                .buttons = {resumeBtn, restartBtn, mapBtn}});
  popIn(pausePanel_, timeline());
  resumeBtn->onTouchUpInside([this] { resume(); });
  restartBtn->onTouchUpInside([this] { restartLevel(); });
  mapBtn->onTouchUpInside([this] { leaveToMap(); });
  console::log("GameView: paused");
  return true;
}

void GameView::holdForDialog(bool held) {
  if (held) {
    // As the pause panel holds it, and only when it could open.
    if (!built() || destroyed_ || !playBegun_ || decided_ || leaving_ || heldForDialog_ || !game_->gameEngine) return;
    heldForDialog_ = true;
    game_->gameEngine->setGameMode(State::MODE_WAIT);
    console::log("GameView: held while a dialog is open");
    return;
  }
  if (!heldForDialog_) return;
  heldForDialog_ = false;
  if (game_->gameEngine && !decided_) game_->gameEngine->setGameMode(State::MODE_ENABLE);
  console::log("GameView: play goes on");
}

void GameView::resume() {
  if (!paused() || leaving_) return;
  playEffect(SoundMaster::CLICK);
  covers().close(pauseDialog_);
  pauseDialog_ = 0;
  pausePanel_.reset();
  // On its next step the engine checks the board and enables input again.
  if (game_->gameEngine) game_->gameEngine->setGameMode(State::MODE_ENABLE);
  game_->noteInput("resume");
  console::log("GameView: resumed");
}

void GameView::leaveToMap() {
  // One heart for leaving, however often the button is pressed before the switch.
  if (!paused() || leaving_) return;
  leaving_ = true;
  playEffect(SoundMaster::CLICK);
  takeHeartForLeaving();
  game_->left(GameJournal::Left::ToMap);
  console::log("GameView: left for the world map, hearts " + std::to_string(State::USER_DATA.heart));
  changeState(GameState::WORLDMAP);
}

void GameView::restartLevel() {
  // One heart for the level given up, as leaving costs, however often it is pressed.
  if (!paused() || leaving_) return;
  leaving_ = true;
  playEffect(SoundMaster::CLICK);
  takeHeartForLeaving();
  game_->left(GameJournal::Left::Restarted);
  if (!game_->daily().empty()) {
    // The same deal again, of the date it began on.
    console::log("GameView: the daily deal of " + game_->daily() + " dealt again");
    progress::chooseDaily(game_->daily());
    changeState(GameState::GAME);
    return;
  }
  if (State::USER_DATA.heart > 0) {
    console::log("GameView: level " + std::to_string(game_->level()) + " dealt again, hearts " +
                 std::to_string(State::USER_DATA.heart));
    // A fresh deal: the seed after this game's.
    Game::setNextSeed(game_->seed() + 1);
    progress::chooseLevel(game_->level());
    changeState(GameState::GAME);
    return;
  }
  // No heart to play it again with: to the map, which offers one.
  console::log("GameView: no heart left to restart level " + std::to_string(game_->level()) + "; to the world map");
  progress::handOverHeartOffer();
  changeState(GameState::WORLDMAP);
}

void GameView::takeHeartForLeaving() {
  if (!game_->daily().empty()) return;  // the daily deal is played without a heart
  changeHeartNum(-1);
  // A write of the hearts the store could not make is said.
  if (!store().saved(std::string(saved::kHearts.name))) {
    console::log("GameView: the heart taken for leaving the level could not be saved; it counts until the game closes");
  }
}

void GameView::onQuit() {
  // The window closed (or SIGTERM) in the middle of a level: it is left, as the pause
  // panel's map button leaves it, and the heart is written before the program ends. Before
  // the deal, after the result (a loss is charged with it) or after leaving, nothing. A
  // level already won takes none either: its records were written as it was won.
  const bool dealt = game_->gameEngine && game_->gameEngine->hasRoundStarted();
  if (!dealt || leaving_ || resultShown() || options_.demo) {
    game_->left(GameJournal::Left::Closed);  // the history's record (none once recorded)
    return;
  }
  if (won_) {
    game_->left(GameJournal::Left::Closed);  // recorded as the win it is
    // A daily deal leaves the level's own records alone.
    if (quitAfterWin_ || !game_->daily().empty()) return;
    quitAfterWin_ = true;
    if (!recorded_) {
      recorded_ = progress::recordResult(game_->keyValueStore(), game_->level(), game_->gameEngine->getResults());
    }
    console::log("GameView: the window closed after level " + std::to_string(game_->level()) +
                 " was won, before its result; its records are written");
    return;
  }
  leaving_ = true;
  takeHeartForLeaving();
  game_->left(GameJournal::Left::Closed);
  console::log("GameView: the window closed during level " + std::to_string(game_->level()) + "; left it, hearts " +
               std::to_string(State::USER_DATA.heart));
}

}  // namespace bw
