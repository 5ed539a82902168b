#pragma once
// What the game controller asks of its view. The game screen implements it; the rules
// never see more of the view than this.
#include "core/handler.h"

namespace bw {

struct ResultsVO;

class GameViewInterface {
 public:
  virtual ~GameViewInterface() = default;
  // The result popup for the finished game.
  virtual void triggerPopup(const ResultsVO& results) = 0;
  // The help dialog before the first deal of level 1; onClose starts the round.
  virtual void showHelpDialog(Handler onClose) = 0;
  // The game screen is left: stop its animations and take it off the stage.
  virtual void destroy() = 0;
};

}  // namespace bw
