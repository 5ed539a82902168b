#pragma once
// The end of a level: the result popup (layout PopupResult) over the game view's cover.
// It shows the final score, how the score was made (the cards, the time bonus, the
// clearance bonus), the level's best score before this game, the stars earned and, for a
// lost game, the "levelfailed.png" headline. A won game's outcome was recorded as it was
// won (GameView, through progress/level_record.h: a new best with its stars, the next
// level opened, what the world map celebrates once); the popup says each step on the
// console, and records the outcome itself only when it was given none. The stars come
// one after the other
// from STAR_SHOW_DELAY_TICKS on, each playing "shine" and then "play". Its button, or the
// back key, leads to the world map. A daily deal's popup writes nothing to the level's
// records: it shows the best of its date and has a second button, copyBtn, that puts the
// one-line share text on the clipboard (services/clipboard.h).
//
// Layout contract: scorePanel/scoreTxt, scorePanel/highscoreTxt, star1..star3 (clips with
// the sequences "shine" and "play"), result (the headline sprite, with its text in
// result/title), nextlevelBtn; and, beyond that, scorePanel/breakdownTxt (how the score
// was made).
#include <cstdint>
#include <memory>

#include <optional>
#include <string>
#include <vector>

#include "data/results_vo.h"
#include "display/node.h"
#include "display/sprite_object.h"
#include "kit/cover_stack.h"
#include "history/game_record.h"
#include "progress/level_record.h"

namespace bw {

class GameView;

class ResultPopup {
 public:
  // Records the outcome in the store (unless `recorded` holds it already), says what was
  // written and opens the popup on the view.
  ResultPopup(GameView& view, const ResultsVO& results, KeyValueStore& store,
              std::optional<progress::Outcome> recorded = std::nullopt);
  ~ResultPopup();
  ResultPopup(const ResultPopup&) = delete;
  ResultPopup& operator=(const ResultPopup&) = delete;

  const NodePtr& panel() const { return panel_; }
  int stars() const { return outcome_.stars; }
  std::int64_t bestBefore() const { return outcome_.bestBefore; }
  // This game set a new best score, and the store kept it.
  bool newBestSaved() const { return outcome_.newBestSaved; }
  // The stars whose show has begun (0 until the show starts).
  int starsShown() const { return starsShown_; }
  // A daily deal's one-line share text (what "copy" puts on the clipboard); empty for a level.
  const std::string& shareText() const { return share_; }

 private:
  void record(const ResultsVO& results, KeyValueStore& store);
  void sayBest() const;
  void sayOpened() const;
  void startStarShow();
  void showStar(int index);
  void proceed();
  std::int64_t dailyBestBefore(std::vector<history::GameRecord> games) const;
  void copyShareText();

  GameView& view_;
  NodePtr panel_;
  SpriteObjectPtr star_[3];
  CoverStack::Id dialog_ = 0;
  int level_ = 1;
  std::string daily_;  // the daily deal's date, empty for a level
  std::string share_;
  progress::Outcome outcome_;
  int starsShown_ = 0;
  bool leaving_ = false;
  // Tasks and clip listeners hold a weak reference: a popup that is gone hears nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace bw
