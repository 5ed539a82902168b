#pragma once
// What the game screen shows at the end of a level until the result popup with its stars
// and records takes this place: a banner over the view's cover saying whether the level was
// cleared, ran out of time or ran out of moves, with the score. Outside the demonstration a
// tap (or the back key) leads to the world map. It records nothing.
#include "data/results_vo.h"
#include "host/node.h"
#include "view/cover_stack.h"

namespace bw {

class GameView;

class ResultBanner {
 public:
  ResultBanner(GameView& view, const ResultsVO& results);
  ResultBanner(const ResultBanner&) = delete;
  ResultBanner& operator=(const ResultBanner&) = delete;

  const NodePtr& panel() const { return panel_; }

 private:
  void proceed();

  GameView& view_;
  NodePtr panel_;
  CoverStack::Id dialog_ = 0;
  long long openedAt_ = 0;
  bool leaving_ = false;
};

}  // namespace bw
