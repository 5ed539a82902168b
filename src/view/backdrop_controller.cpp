/*
 * Shows score, coins, round, time and deck count on a background and a foreground node. Score and
 * coin changes are counted by tweens on properties of running_, whose onUpdate handler rewrites
 * the text at every render. The timeline is locked afresh for each change; when it is gone or
 * destroyed, the final value is written at once. A new count first kills the earlier one of its
 * kind, so that two do not write the same property.
 */
#include "view/backdrop_controller.h"

#include <cmath>

#include "services/random.h"
#include "kit/text_child.h"
#include "kit/timing.h"
#include "wallet/wallet.h"

namespace bw {

namespace {
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Counts pass through fractions, so the text shows the floor: 12.9 reads 12.
std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }
}  // namespace

BackdropController::BackdropController(NodePtr background, NodePtr foreground, const GameData& data,
                                       std::shared_ptr<Timeline> timeline, std::function<int()> level)
    : background_(std::move(background)),
      foreground_(std::move(foreground)),
      gamedata(data),
      timeline_(timeline),
      level_(std::move(level)) {
  counterTxt = textChild(*background_, "counter/txt");
  roundTxt = textChild(*foreground_, "round/txt");
  scoreTxt = textChild(*foreground_, "scoreboard/scoretext");
  timeTxt = textChild(*foreground_, "scoreboard/timetext");
  clock = foreground_->child<SpriteObject>("scoreboard/clock");
  diamond = foreground_->child<SpriteObject>("scoreboard/diamond");
  coinTxt = textChild(*foreground_, "coinNumTxt");
  running_->setProperty("runningCoin", static_cast<double>(State::USER_DATA.coin));
  showCoins();
  clock->gotoAndStop(0);
  timeColour_ = timeTxt->color();
  diamond->gotoAndStop(0);
  forceScore(0);
  setRound(1);
}

// 75 gives 01:15; minutes are not capped, so 6000 gives 100:00, and negative input reads 00:00.
std::string BackdropController::clockText(int seconds) {
  if (seconds < 0) seconds = 0;
  return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

void BackdropController::showScore() { scoreTxt->setString(whole(runningScore())); }

void BackdropController::showCoins() { coinTxt->setString(whole(runningCoin())); }

void BackdropController::forceScore(int value) {
  // The tween goes first, or its next render would overwrite the forced value.
  if (auto timeline = timeline_.lock(); timeline && scoreTween_) timeline->killTween(scoreTween_);
  scoreTween_.reset();
  score_ = value;
  running_->setProperty("runningScore", value);
  showScore();
}

// Adds to the target, not to the number on show: during a count from 100 to 150, adding 10 aims at
// 160.
void BackdropController::incScore(int amount) { updateScore(score_ + amount); }

void BackdropController::updateScore(int value) {
  auto timeline = timeline_.lock();
  // A count still running stops where it is; the new one goes on from there.
  if (timeline && scoreTween_) timeline->killTween(scoreTween_);
  score_ = value;
  scoreTween_ = TweenLite::make(running_, Timing::COUNT_UP_FRAMES,
                                {.to = {{"runningScore", value}}, .onUpdate = Handler([this] { showScore(); })});
  if (timeline && !timeline->destroyed()) {
    timeline->append(scoreTween_);
  } else {
    running_->setProperty("runningScore", value);
    showScore();
  }
}

void BackdropController::incCoinNum(long long amount) {
  auto timeline = timeline_.lock();
  if (timeline && coinTween_) timeline->killTween(coinTween_);
  // Unlike the score, an unfinished coin count jumps to the stored total before the new one
  // starts.
  running_->setProperty("runningCoin", static_cast<double>(State::USER_DATA.coin));
  changeCoinNum(amount);
  // Read back after changeCoinNum, so the count ends on the stored total rather than on a sum made
  // here.
  const double total = static_cast<double>(State::USER_DATA.coin);
  coinTween_ = TweenLite::make(running_, Timing::COUNT_UP_FRAMES,
                               {.to = {{"runningCoin", total}}, .onUpdate = Handler([this] { showCoins(); })});
  if (timeline && !timeline->destroyed()) {
    timeline->append(coinTween_);
  } else {
    running_->setProperty("runningCoin", total);
    showCoins();
  }
}

// The argument is ignored; the number comes from level_, or is 1 without that callback.
void BackdropController::setRound(int /*round*/) { roundTxt->setString(std::to_string(level_ ? level_() : 1)); }

void BackdropController::setTime(const std::string& text) { timeTxt->setString(text); }

void BackdropController::updateTime(int seconds, bool /*warning*/) { setTime(clockText(seconds)); }

void BackdropController::setDeckCount(int count) {
  deckCount_ = count;
  counterTxt->setString(std::to_string(count));
}

void BackdropController::sparkle() {
  const int frame = diamond->currentFrame();
  // On its first or last frame the diamond always plays; in between it restarts only on a draw
  // above 0.6.
  const bool atRest = frame == 0 || frame == diamond->totalFrames() - 1;
  if (!atRest && random().fraction() <= 0.6) return;
  diamond->stopAtLastFrame = true;
  diamond->play("normal");
}

void BackdropController::animateClock() { clock->gotoAndPlay("loop"); }

void BackdropController::stopAnimateClock() { clock->gotoAndStop(0); }

void BackdropController::setClockFrozen(bool frozen) {
  if (frozen == clockFrozen_) return;
  clockFrozen_ = frozen;
  // The tint multiplies the colour saved in the constructor, not the current one, so repeated
  // freezes do not compound.
  timeTxt->setColor(frozen ? timeColour_ * kFrostTint : timeColour_);
  clock->setColor(frozen ? kFrostTint : Color3{});
}

}  // namespace bw
