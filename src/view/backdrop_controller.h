#pragma once
// The read-outs painted on the game screen's two backdrops: the score and the player's
// coins (both counted up over 16 frames), the level number, the clock text with its clock
// clip, the cards left in the deck, and the diamond that sparkles when points or jewels
// arrive. It owns no rules and sends nothing.
//
// Children used: GameBackdropBottom "counter/txt"; GameBackdropTop "round/txt",
// "scoreboard/scoretext", "scoreboard/timetext", "scoreboard/clock" (a clip with the label
// "loop"), "scoreboard/diamond" (a clip with the sequence "normal") and "coinNumTxt".
#include <functional>
#include <memory>
#include <string>

#include "core/support.h"
#include "data/game_data.h"
#include "display/label.h"
#include "display/node.h"
#include "display/sprite_object.h"
#include "tween/timeline.h"

namespace bw {

class BackdropController {
 public:
  // `level` gives the level number the round plate shows.
  BackdropController(NodePtr background, NodePtr foreground, const GameData& gamedata,
                     std::shared_ptr<Timeline> timeline, std::function<int()> level);

  void forceScore(int value);
  void incScore(int amount);
  // Counts the score display to the value from wherever it stands now.
  void updateScore(int value);
  // Changes the player's coins (saved at once, with the coin sound) and counts the coin
  // display to the new total.
  void incCoinNum(long long amount);
  // Shows the level number (the round passed in is not shown).
  void setRound(int round);
  void setTime(const std::string& text);
  void updateTime(int seconds, bool warning);
  void setDeckCount(int count);
  int deckCount() const { return deckCount_; }
  void sparkle();
  void animateClock();
  void stopAnimateClock();
  // While the frozen-clock charm holds the clock, the clock and its digits are tinted with
  // frost; thawed, they are as drawn.
  void setClockFrozen(bool frozen);
  bool clockFrozen() const { return clockFrozen_; }
  static constexpr Color3 kFrostTint{150, 214, 255};

  int score() const { return score_; }
  double runningScore() const { return running_->get("runningScore"); }
  double runningCoin() const { return running_->get("runningCoin"); }

  // "02:31" for 151 seconds; negative seconds read as 0.
  static std::string clockText(int seconds);

  const NodePtr& background() const { return background_; }
  const NodePtr& foreground() const { return foreground_; }

 private:
  void showScore();
  void showCoins();

  NodePtr background_;
  NodePtr foreground_;
  GameData gamedata;
  std::weak_ptr<Timeline> timeline_;
  std::function<int()> level_;
  std::shared_ptr<TextNode> counterTxt, roundTxt, scoreTxt, timeTxt, coinTxt;
  SpriteObjectPtr clock, diamond;
  // The values the labels count through (tween targets).
  std::shared_ptr<NumericFields> running_ =
      std::make_shared<NumericFields>(NumericFields{{"runningScore", 0}, {"runningCoin", 0}});
  TweenLite::TweenPtr scoreTween_, coinTween_;
  Color3 timeColour_;  // the digits' own colour
  bool clockFrozen_ = false;
  int score_ = 0;
  int deckCount_ = 0;
};

}  // namespace bw
