#include "view/result_banner.h"

#include "core/console.h"
#include "core/state_machine.h"
#include "game/game_engine.h"
#include "host/display.h"
#include "host/label.h"
#include "locales/strings.h"
#include "sound/sound_master.h"
#include "view/dialogs.h"
#include "view/game_view.h"
#include "view/text_child.h"
#include "view/timing.h"

namespace bw {

ResultBanner::ResultBanner(GameView& view, const ResultsVO& results) : view_(view) {
  view_.playEffect(SoundMaster::SIGN_SWOOSH);
  const Game& game = view_.game();
  const bool outOfTime = game.gameEngine && game.gameEngine->getTicksLeft() <= 0;
  std::string title;
  if (results.wonGame) {
    title = strings::replace("LEVEL_CLEARED", {game.level()});
  } else {
    title = strings::replace(outOfTime ? "OUT_OF_TIME" : "NO_MORE_MOVES");
  }
  panel_ = display::newSprite("ResultBanner");
  textChild(*panel_, "title")->setString(title);
  textChild(*panel_, "score")->setString(strings::replace("RESULT_SCORE", {results.score}));
  auto hint = textChild(*panel_, "hint");
  hint->setVisible(!view_.isDemo());
  panel_->child<Node>(results.wonGame ? "lost" : "won")->setVisible(false);
  console::log(std::string("GameView: level ") + std::to_string(game.level()) +
               (results.wonGame ? " won" : outOfTime ? " lost, out of time" : " lost, no moves left") + ", score " +
               std::to_string(results.score));
  dialog_ = view_.covers().open({.parent = view_.root(),
                                 .panel = panel_,
                                 .coverName = "COVER",
                                 .onBack = [this] { proceed(); }});
  popIn(panel_, view_.timeline());
  openedAt_ = view_.frameIndex();
  if (!view_.isDemo()) {
    // The whole screen takes the tap that leads on.
    NodePtr catcher = panel_->getChildByName("tapArea");
    catcher->addEventListener("touch", [this](const Event& e) {
      if (e.phase == TouchPhase::Ended) proceed();
    }, true);
  }
}

void ResultBanner::proceed() {
  // The demonstration moves on by itself; a tap right as the banner opens was meant for
  // the board.
  if (view_.isDemo() || leaving_ || view_.frameIndex() - openedAt_ < Timing::RESULT_BANNER_TICKS_BEFORE_TAP) return;
  leaving_ = true;
  view_.playEffect(SoundMaster::CLICK);
  changeState(GameState::WORLDMAP);
  // Nothing to go to (the request built nothing): the banner stays and may be tapped again.
  if (!stateMachine().pending()) leaving_ = false;
}

}  // namespace bw
