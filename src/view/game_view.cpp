#include "view/game_view.h"

#include "kit/announce.h"
#include "services/preferences.h"

#include <algorithm>

#include "cards/card_ids.h"
#include "core/console.h"
#include "core/state_machine.h"
#include "progress/hand_over.h"
#include "display/display.h"
#include "display/stage.h"
#include "display/total_cover.h"
#include "locales/strings.h"
#include "view/demo_player.h"
#include "view/replay_player.h"
#include "kit/dialogs.h"
#include "view/keyboard_focus.h"
#include "view/charms.h"
#include "view/result_popup.h"
#include "kit/timing.h"

namespace bw {

namespace {
// Where the running total of the selection shows: beside the hand places.
constexpr Point kSelectionTotalAt{578, 104};
constexpr Color3 kSelectionTotalColour{255, 236, 170};
// The total while it says no: a tap would have taken it past 11.
constexpr Color3 kRefusedColour{255, 84, 72};
constexpr Color3 kRefusedPillTint{255, 150, 140};
}  // namespace

GameView::GameView(std::shared_ptr<const GameData> gamedata, std::shared_ptr<Game> game, GameViewOptions options)
    : Screen("GameView"), gamedata_(std::move(gamedata)), game_(std::move(game)), options_(options) {
  // Every tween of the game screen runs on the screen's timeline, made when it starts (a
  // screen that is asked for and replaced before it starts registers nothing).
  useTaskList(game_->taskManager);
  game_->setView(this);
  registerListeners();
  // Four-colour suits switch at once, the cards on the board and in the pile too.
  optionsListener_ = prefs::listen([this, token = std::weak_ptr<int>(alive_)](prefs::Switch which) {
    if (token.expired() || destroyed_ || !boardview || which != prefs::Switch::FourColour) return;
    for (const auto& [id, card] : boardview->cardsOnBoard()) {
      if (card) card->refreshFace();
    }
    for (const CardViewPtr& card : boardview->getAllCardsInDeck()) {
      if (card) card->refreshFace();
    }
  });
  if (options_.replay) {
    replay_ = std::make_unique<ReplayPlayer>(*this, options_.replay);
    game_->beforeTick = [this](long long tick) {
      if (replay_) replay_->beforeTick(tick);
    };
  }
}

GameView::~GameView() {
  prefs::unlisten(optionsListener_);
  if (game_ && game_->view == this) game_->setView(nullptr);
  // The parts go before the base takes the timeline and the nodes away.
  demo_.reset();
  if (game_) game_->beforeTick = nullptr;
  replay_.reset();
  popup_.reset();
  charms_.reset();
  focus_.reset();
}

// --- screen state ----------------------------------------------------------------------

void GameView::build() {
  console::log("GameView:start");
  // The game starts here: it announces gameStarted, on which the view builds itself (init),
  // and then makes the engine, which sends the first clock reading.
  game_->start();
  if (replay_) replay_->gameStarted();
}

void GameView::init() {
  if (boardview) return;  // a second gameStarted builds nothing more
  secondsLeft_ = 0;
  background_ = display::newSprite("GameBackdropBottom");
  foreground_ = display::newSprite("GameBackdropTop");
  const Game* game = game_.get();
  backdrop_controller = std::make_unique<BackdropController>(background_, foreground_, *gamedata_, timelinePtr(),
                                                             [game] { return game->level(); });
  boardview = std::make_shared<BoardView>(*gamedata_, *this);
  root()->addChild(background_);
  root()->addChild(boardview);
  root()->addChild(foreground_);
  effects_ = Node::create();
  effects_->setName("effects");
  root()->addChild(effects_);

  selectionTotal_ = Label::create("", "bold", 17);
  selectionTotal_->setName("selectionTotal");
  selectionTotal_->setColor(kSelectionTotalColour);
  selectionTotal_->setPosition(kSelectionTotalAt);
  selectionTotal_->setVisible(false);
  auto pill = Sprite::create("hud/total_pill.png");
  pill->setName("selectionPill");
  pill->setPosition(kSelectionTotalAt);
  pill->setVisible(false);
  boardview->addChild(pill, 10);
  boardview->addChild(selectionTotal_, 11);

  focus_ = std::make_unique<KeyboardFocus>(*this);

  addSettingPanel(background_->getChildByName("mask"), background_->child<Button>("settingBtn"), timeline());
  background_->child<Button>("pauseBtn")->onTouchUpInside([this] { openPause(); });
  boardview->disableBoard();
  charms_ = std::make_unique<Charms>(*this);
  if (options_.demo) demo_ = std::make_unique<DemoPlayer>(*this, Timing::DEMO_TOUCH_TICKS);
  if (replay_) {
    // A replay plays by itself: a viewer's touch on a card, the deck, a charm or a button
    // would change the game shown, so a clear layer over the screen takes every touch.
    // The dialogs the replay opens (pause, result) lie above it; the back key still leaves.
    auto shield = makeTotalCover("replayShield");
    shield->setAlpha(0);
    addOnTop(root(), shield);
  }
  show();
}

void GameView::onTick(long long frameIndex) {
  if (demo_) demo_->beforeTick();
  game_->tick(frameIndex);
  if (replay_) replay_->afterTick(frameIndex);
}

void GameView::follow() {
  if (focus_) focus_->follow();
  if (charms_) charms_->follow();
}

std::int64_t GameView::idleTicks() const {
  if (demo_ || replay_) return 0;  // both count every tick
  if ((focus_ && !focus_->settled()) || (charms_ && !charms_->settled())) return 0;
  return game_->quietTicks();
}

bool GameView::stop() {
  console::log("GameView:stop");
  game_->stop();
  return Screen::stop();
}

void GameView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  console::log("GameView:destroy");
  // Every tween of the screen stops with its timeline; nothing of it runs afterwards.
  if (const auto& t = Screen::timelinePtr()) t->destroy();
  demo_.reset();
  Screen::destroy();
}

std::shared_ptr<Timeline> GameView::timelinePtr() {
  timeline();
  return Screen::timelinePtr();
}

// --- what the board view and the game ask ----------------------------------------------

void GameView::onCardIsClicked(const CardViewPtr& card) {
  if (!card) return;
  game_->viewInput.push_back("card " + std::to_string(card->id));
}

void GameView::onDeckIsClicked() {
  game_->viewInput.push_back("deck " + std::to_string(boardview ? boardview->getIdOfTopCardOnDeck() : -1));
}

void GameView::sparkle(int delayTicks) {
  std::weak_ptr<int> token = alive_;
  tasks().add(delayTicks, [this, token] {
    if (!token.expired() && backdrop_controller) backdrop_controller->sparkle();
  });
}

void GameView::addEffect(const NodePtr& node) {
  if (effects_) effects_->addChild(node);
}

void GameView::playEffect(const std::string& effect) { game_->playEffect(effect); }

void GameView::increaseScore(int amount, int jewel) {
  std::weak_ptr<int> token = alive_;
  tasks().add(jewel > 0 ? Timing::SCORE_JEWEL_DELAY_TICKS : Timing::SCORE_DELAY_TICKS, [this, token, amount] {
    if (!token.expired() && backdrop_controller) backdrop_controller->incScore(amount);
  });
}

void GameView::increaseScoreNow(int amount) {
  if (backdrop_controller) backdrop_controller->incScore(amount);
}

void GameView::updateTime(int seconds, bool warning) {
  if (backdrop_controller) backdrop_controller->updateTime(seconds, warning);
}

void GameView::showHelpDialog(Handler onClose) {
  const std::size_t before = covers().size();
  openHelpDialog(std::move(onClose));
  if (covers().size() != before + 1) return;
  // Before the first deal a tap anywhere closes the help, as its close button does: the
  // cover under it takes the tap (the dialog's own button still works above it).
  const auto& children = display::currentStage()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->name() != kTotalCoverName) continue;
    (*it)->addEventListener("touch", [this](const Event& e) {
      if (e.phase == TouchPhase::Ended && !destroyed_) covers().back();
    }, true);
    break;
  }
}

int GameView::refreshSelectionTotal() {
  if (!boardview || !selectionTotal_) return 0;
  int total = 0, selected = 0;
  for (const auto& [id, card] : boardview->cardsOnBoard()) {
    if (card && card->isSelected() && !card->removing) {
      total += Card::pointValueOf(card->faceValue);
      ++selected;
    }
  }
  const bool show = selected > 0 && !decided_;
  selectionTotal_->setVisible(show);
  if (NodePtr pill = boardview->findChild("selectionPill")) pill->setVisible(show);
  if (show) selectionTotal_->setString(strings::replace("SELECTION_TOTAL", {total, 11}));
  return total;
}

void GameView::flashSelectionTotal() {
  if (!boardview || !selectionTotal_) return;
  NodePtr pill = boardview->findChild("selectionPill");
  selectionTotal_->setColor(kRefusedColour);
  if (pill) pill->setColor(kRefusedPillTint);
  // The latest flash decides when the colour comes back.
  const int flash = ++refusedFlashes_;
  std::weak_ptr<int> token = alive_;
  std::weak_ptr<Node> weakPill = pill;
  tasks().add(Timing::TOTAL_REFUSED_FLASH_TICKS, [this, token, flash, weakPill] {
    if (token.expired() || flash != refusedFlashes_ || !selectionTotal_) return;
    selectionTotal_->setColor(kSelectionTotalColour);
    if (auto p = weakPill.lock()) p->setColor(Color3{});
  });
}

// --- covers and the result -------------------------------------------------------------

void GameView::addTotalCover() { covers().open({.parent = root(), .coverName = "COVER"}); }

void GameView::removeCover() {
  if (NodePtr cover = root()->findChild("COVER")) cover->removeFromParent();
}

void GameView::triggerPopup(const ResultsVO& results) {
  if (!built() || popup_) return;
  if (paused()) covers().close(pauseDialog_);
  popup_ = std::make_unique<ResultPopup>(*this, results, game_->keyValueStore(), recorded_);
  if (options_.demo) {
    std::weak_ptr<int> token = alive_;
    tasks().add(Timing::DEMO_RESULT_TICKS, [this, token] {
      if (!token.expired()) demoNextLevel();
    });
  }
}

bool GameView::resultShown() const { return popup_ != nullptr; }

void GameView::demoNextLevel() {
  const int levels = game_->levelList().size();
  const int next = game_->level() >= levels ? 1 : game_->level() + 1;
  console::log("GameView: demonstration, level " + std::to_string(next) + " next");
  progress::chooseLevel(next);
  changeState(GameState::GAME);
}

bool GameView::onBack() {
  // A watched game: the back key goes back to the statistics.
  if (replay_ && watching()) {
    leaveWatch();
    return true;
  }
  // Escape during play opens the pause panel (the panel's own back key resumes).
  return openPause();
}

bool GameView::onKey(GameKey key) {
  if (!built() || destroyed_) return false;
  if (replay_ && !replay_->finished()) return true;  // the replay plays; keys would change it
  if (key == GameKey::Pause) {
    if (paused()) {
      resume();
      return true;
    }
    return openPause();
  }
  if (key == GameKey::Time) {
    // The clock, for a player who cannot see it (over a dialog too).
    announce::sayKey("SPEAK_TIME_LEFT", {secondsLeft_ / 60, (secondsLeft_ % 60 < 10 ? "0" : "") + std::to_string(secondsLeft_ % 60)}, true);
    return announce::speaking();
  }
  if (!covers().empty() || decided_) return false;
  return focus_ && focus_->handle(key);
}

void GameView::onPointer(std::optional<Point> at) {
  if (charms_) charms_->pointAt(at);
}

void GameView::onLanguageChanged() {
  // The texts this screen fills in itself: the selection total and a charm's tooltip.
  refreshSelectionTotal();
  if (charms_) charms_->pointAt(std::nullopt);
}

void GameView::onFocusLost() {
  if (options_.demo || replay_) return;  // the demonstration and a replay play on by themselves
  if (openPause()) console::log("GameView: paused, the window lost the focus");
}

}  // namespace bw
