#pragma once
// The end of a level: the result popup (layout PopupResult) over the game view's cover.
// It shows the final score, how the score was made (the cards, the time bonus, the
// clearance bonus), the level's best score before this game, the stars earned and, for a
// lost game, the "levelfailed.png" headline. While it is built it records the outcome:
// a new best score with its stars ("h"N, "s"N; the stars never fewer than those stored), the opening of the next level after a win
// ("o"N+1, "last_unlock_level"), and what the world map is to celebrate once
// (Game::justnewHighscore, Game::justUnlockedLevelIdx). The stars come one after the other
// from STAR_SHOW_DELAY_TICKS on, each playing "shine" and then "play". Its button, or the
// back key, leads to the world map.
//
// Layout contract: scorePanel/scoreTxt, scorePanel/highscoreTxt, star1..star3 (clips with
// the sequences "shine" and "play"), result (the headline sprite, with its text in
// result/title), nextlevelBtn; and, beyond that, scorePanel/breakdownTxt (how the score
// was made).
#include <cstdint>
#include <memory>

#include "data/results_vo.h"
#include "display/node.h"
#include "display/sprite_object.h"
#include "kit/cover_stack.h"

namespace bw {

class GameView;
class KeyValueStore;

class ResultPopup {
 public:
  // Records the outcome in the store and opens the popup on the view.
  ResultPopup(GameView& view, const ResultsVO& results, KeyValueStore& store);
  ~ResultPopup();
  ResultPopup(const ResultPopup&) = delete;
  ResultPopup& operator=(const ResultPopup&) = delete;

  // 0 for a lost game; else 3 from STAR_3 points on, 2 from STAR_2 on, 1 below.
  static int starsFor(const ResultsVO& results);

  const NodePtr& panel() const { return panel_; }
  int stars() const { return stars_; }
  std::int64_t bestBefore() const { return bestBefore_; }
  // This game set a new best score, and the store kept it.
  bool newBestSaved() const { return newBestSaved_; }
  // The stars whose show has begun (0 until the show starts).
  int starsShown() const { return starsShown_; }

 private:
  void record(const ResultsVO& results, KeyValueStore& store);
  void startStarShow();
  void showStar(int index);
  void proceed();

  GameView& view_;
  NodePtr panel_;
  SpriteObjectPtr star_[3];
  CoverStack::Id dialog_ = 0;
  int level_ = 1;
  int stars_ = 0;
  std::int64_t bestBefore_ = 0;
  int starsShown_ = 0;
  bool newBestSaved_ = false;
  bool leaving_ = false;
  // Tasks and clip listeners hold a weak reference: a popup that is gone hears nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace bw
