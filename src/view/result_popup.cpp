#include "view/result_popup.h"

#include "kit/announce.h"
#include "services/preferences.h"

#include "core/console.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "history/daily.h"
#include "history/recorder.h"
#include "services/clipboard.h"
#include "display/button.h"
#include "display/display.h"
#include "display/sprite.h"
#include "locales/strings.h"
#include "sound/sound_master.h"
#include "kit/dialogs.h"
#include "view/game_view.h"
#include "kit/text_child.h"
#include "kit/timing.h"

namespace bw {

namespace {
// The frame of clips/ResultStar.json where a star has landed ("shine" is frames 0 to 12).
constexpr int kStarRestFrame = 12;
constexpr const char* kFailedHeadline = "levelfailed.png";
constexpr const char* kStarEffects[3] = {SoundMaster::STAR_1, SoundMaster::STAR_2, SoundMaster::STAR_3};
}  // namespace

ResultPopup::ResultPopup(GameView& view, const ResultsVO& results, KeyValueStore& store,
                         std::optional<progress::Outcome> recorded)
    : view_(view), level_(view.game().level()), daily_(view.game().daily()) {
  view_.playEffect(SoundMaster::SIGN_SWOOSH);
  panel_ = display::newSprite("PopupResult");
  // The cover goes on first, the popup above it; the back key does what the button does.
  dialog_ = view_.covers().open({.parent = view_.root(),
                                 .panel = panel_,
                                 .coverName = "COVER",
                                 .onBack = [this] { proceed(); },
                                 .buttons = {panel_->child<Button>("nextlevelBtn"), panel_->child<Button>("copyBtn")},
                                 .announce = false});
  textChild(*panel_, "scorePanel/scoreTxt")->setString(std::to_string(results.score));
  // How the score was made, in small type under it.
  textChild(*panel_, "scorePanel/breakdownTxt")
      ->setString(strings::replace("RESULT_BREAKDOWN",
                                   {results.matchScore, results.timeMatchScore, results.clearanceBonus}));
  for (int i = 0; i < 3; ++i) {
    star_[i] = panel_->child<SpriteObject>("star" + std::to_string(i + 1));
    star_[i]->setVisible(false);
  }
  outcome_.stars = progress::starsFor(results);
  std::weak_ptr<int> token = alive_;
  if (results.wonGame) {
    SoundMaster::preloadEffect({SoundMaster::STAR_1, SoundMaster::STAR_2, SoundMaster::STAR_3});
    view_.tasks().add(Timing::STAR_SHOW_DELAY_TICKS, [this, token] {
      if (!token.expired()) startStarShow();
    });
  } else {
    panel_->child<Sprite>("result")->setTexture(kFailedHeadline);
  }
  std::string streakLine;  // a daily deal's "Streak: N days", spoken after its result
  if (!daily_.empty()) {
    // A daily deal leaves the level's own records alone: its best is that of its date.
    textChild(*panel_, "result/title")->setString(strings::replace("DAILY_TITLE", {daily_}));
    outcome_.level = level_;
    // One read of the daily deals' games for both the best and the streak.
    const std::vector<history::GameRecord> games = history::gameLog().dailyGames();
    outcome_.bestBefore = dailyBestBefore(games);
    // The run of days played up to this deal's date, this game counted.
    const auto date = history::parseDate(daily_);
    const int streak = date ? history::dailySummary(games, *date).streak : 0;
    if (streak > 0) {
      auto label = textChild(*panel_, "scorePanel/streakTxt");
      streakLine = strings::replace(streak == 1 ? "DAILY_STREAK_ONE" : "DAILY_STREAK", {streak});
      label->setString(streakLine);
      label->setVisible(true);
    }
    console::log("ResultPopup: daily deal " + daily_ + ", the date's best before " + std::to_string(outcome_.bestBefore));
    share_ = strings::replace("DAILY_SHARE", {daily_, results.score,
                                              strings::replace(outcome_.stars == 1 ? "DAILY_STAR_ONE" : "DAILY_STARS",
                                                               {outcome_.stars})});
    auto copy = panel_->child<Button>("copyBtn");
    copy->setVisible(true);
    copy->onTouchUpInside([this] { copyShareText(); });
    // The two buttons side by side, each a little narrower.
    auto next = panel_->child<Button>("nextlevelBtn");
    next->setX(-copy->x());
    next->setScaleX(copy->scaleX());
  } else {
    textChild(*panel_, "result/title")
        ->setString(results.wonGame ? strings::replace("LEVEL_CLEARED", {level_}) : strings::replace("LEVEL_FAILED"));
    if (recorded) {
      outcome_ = *recorded;
      sayBest();
      sayOpened();
    } else {
      record(results, store);
    }
  }
  textChild(*panel_, "scorePanel/highscoreTxt")->setString(std::to_string(outcome_.bestBefore));
  auto button = panel_->child<Button>("nextlevelBtn");
  // The demonstration moves on to its next level by itself.
  button->setVisible(!view_.isDemo());
  button->onTouchUpInside([this] { proceed(); });
  console::log("ResultPopup: level " + std::to_string(level_) + (results.wonGame ? " won" : " lost") + ", score " +
               std::to_string(results.score) + ", stars " + std::to_string(outcome_.stars) + ", best before " +
               std::to_string(outcome_.bestBefore));
  if (!daily_.empty()) {
    // The daily deal's own lines, as its popup shows them: the date, the score, the stars,
    // the date's best before, and the streak of days.
    announce::sayKey(results.wonGame ? "SPEAK_DAILY_WON" : "SPEAK_DAILY_LOST",
                     {daily_, results.score, outcome_.stars, outcome_.bestBefore});
    if (!streakLine.empty()) announce::say(streakLine);
  } else if (results.wonGame) {
    announce::sayKey("SPEAK_RESULT_WON", {level_, results.score, outcome_.stars, outcome_.bestBefore});
  } else {
    announce::sayKey("SPEAK_RESULT_LOST", {level_, results.score});
  }
  popIn(panel_, view_.timeline());
}

ResultPopup::~ResultPopup() {
  for (const auto& star : star_) {
    if (star) star->removeEventListener("sprite");
  }
}

void ResultPopup::record(const ResultsVO& results, KeyValueStore& store) {
  outcome_ = progress::recordBest(store, level_, results);
  sayBest();
  outcome_.opened = progress::openNext(store, level_, results);
  sayOpened();
}

void ResultPopup::sayBest() const {
  if (outcome_.newBestSaved) {
    console::log("ResultPopup: new best score of level " + std::to_string(level_) + " saved");
  } else if (outcome_.newBest) {
    // The run goes on with the value in memory; the map is not told of a record that was
    // not kept.
    console::log("ResultPopup: the new best score of level " + std::to_string(level_) +
                 " could not be saved; it lasts until the game is closed");
  }
}

void ResultPopup::sayOpened() const {
  if (outcome_.opened) console::log("ResultPopup: level " + std::to_string(outcome_.opened) + " opened");
}

std::int64_t ResultPopup::dailyBestBefore(std::vector<history::GameRecord> games) const {
  // This game is in the history already (it was written at the game's end): leave it out.
  std::int64_t thisGame = 0;
  if (auto* recorder = dynamic_cast<const history::Recorder*>(view_.game().journal())) thisGame = recorder->record().id;
  std::erase_if(games, [&](const history::GameRecord& g) { return thisGame != 0 && g.id == thisGame; });
  const auto summary = history::dailySummary(games, history::today());
  const auto best = summary.bestByDate.find(daily_);
  return best == summary.bestByDate.end() ? 0 : best->second;
}

void ResultPopup::copyShareText() {
  view_.playEffect(SoundMaster::CLICK);
  const bool copied = clipboard().setText(share_);
  console::log("ResultPopup: " + std::string(copied ? "copied" : "could not copy") + ": " + share_);
  textChild(*panel_, "copyBtn/txt")->setString(strings::replace(copied ? "DAILY_COPIED" : "DAILY_COPY_FAILED"));
}

void ResultPopup::startStarShow() {
  if (outcome_.stars >= 1) showStar(0);
}

void ResultPopup::showStar(int index) {
  const SpriteObjectPtr& star = star_[index];
  starsShown_ = index + 1;
  star->setVisible(true);
  if (prefs::reducedMotion()) {
    // No shine and no glints: the star at rest (the last frame of its landing), its sound,
    // and the next one straight after.
    star->gotoAndStop(kStarRestFrame);
    view_.playEffect(kStarEffects[index]);
    if (index + 1 < outcome_.stars) showStar(index + 1);
    return;
  }
  std::weak_ptr<int> token = alive_;
  star->addEventListener("sprite", [this, token, index](const Event&) {
    if (token.expired()) return;
    // Listening stops before "play" starts, whose own passes are nobody's business.
    star_[index]->removeEventListener("sprite");
    star_[index]->play("play");
    if (index + 1 < outcome_.stars) showStar(index + 1);
  });
  star->play("shine");
  view_.playEffect(kStarEffects[index]);
}

void ResultPopup::proceed() {
  if (view_.isDemo() || leaving_) return;
  leaving_ = true;
  view_.playEffect(SoundMaster::CLICK);
  changeState(GameState::WORLDMAP);
  // Nothing to go to (the request built nothing): the popup stays and may be pressed again.
  if (!stateMachine().pending()) leaving_ = false;
}

}  // namespace bw
