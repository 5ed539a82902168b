#pragma once
// The game screen: the display side of one played level. It is the screen state of GAME
// and owns its Game, whose view it registers as; its task list is the game's, and its tick
// is the game's tick. It listens to the rules' messages and turns each into work for the
// board view and the read-outs, turns the player's taps on cards and on the deck into the
// input commands "card ID" and "deck ID", runs the pause panel, the clock warnings, the
// match sounds and the clearance-bonus flights, hosts the charms (charms.h), and shows the
// result popup at the end (result_popup.h).
//
// Children of its root, in drawing order: the bottom backdrop (GameBackdropBottom), the
// board view, the top backdrop (GameBackdropTop), the effects (score pops, jewels, bonus
// labels), then whatever opens later through the cover stack (the pause panel, the
// charms' coin shop, the result popup).
//
// For desktop players it adds keyboard play (arrows move a focus ring among the open cards
// and the deck; Space or Enter taps; D deals; P or Escape pauses), the running total of the
// selection near the hand places, and a pause when the window loses the focus.
//
// As the demonstration (`demo`), the automatic player plays it through the same taps, and
// the next level follows a short look at the result.
#include <memory>
#include <optional>
#include <string>

#include "core/handler.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "game/game.h"
#include "game/game_view_interface.h"
#include "display/button.h"
#include "display/label.h"
#include "view/backdrop_controller.h"
#include "view/board_view.h"
#include "kit/screen.h"
#include "progress/level_record.h"
#include "history/game_record.h"

namespace bw {

class Charms;
class DemoPlayer;
class KeyboardFocus;
class ResultPopup;
class ReplayPlayer;

struct GameViewOptions {
  bool demo = false;  // the automatic player plays, level after level
  // A recorded game the screen plays again (--replay), input by input.
  std::shared_ptr<const history::GameRecord> replay;
};

class GameView final : public Screen, public GameViewInterface, public BoardViewHost {
 public:
  using Options = GameViewOptions;

  // Registers as the game's view and registers the message listeners; the screen is built
  // when the game starts (gameStarted).
  GameView(std::shared_ptr<const GameData> gamedata, std::shared_ptr<Game> game, GameViewOptions options = {});
  ~GameView() override;

  // --- screen state ---------------------------------------------------------------------
  bool stop() override;
  // Stops every tween of the screen and takes it off the stage; once.
  void destroy() override;
  bool onKey(GameKey key) override;
  void onFocusLost() override;
  void onLanguageChanged() override;
  void holdForDialog(bool held) override;
  void onQuit() override;
  void onPointer(std::optional<Point> at) override;

  // --- what the game asks of its view ---------------------------------------------------
  void triggerPopup(const ResultsVO& results) override;
  void showHelpDialog(Handler onClose) override;

  // --- what the board view asks ---------------------------------------------------------
  void onCardIsClicked(const CardViewPtr& card) override;
  void onDeckIsClicked() override;
  void sparkle(int delayTicks = 0) override;
  void addEffect(const NodePtr& node) override;
  void playEffect(const std::string& effect) override;
  Game& game() override { return *game_; }
  std::shared_ptr<Timeline> timelinePtr() override;
  TaskManager& taskList() override { return tasks(); }

  // Schedules the score display to count up by the amount: 18 ticks from now, or 40 after
  // a match that earned a jewel.
  void increaseScore(int amount, int jewel = 0);
  void increaseScoreNow(int amount);
  void updateTime(int seconds, bool warning);
  // The cover of the game view's own panels ("COVER"), through the cover stack.
  void addTotalCover();
  void removeCover();

  // --- the pause panel ------------------------------------------------------------------
  // Opens it when the game is in play and nothing covers the screen; true when it opened.
  bool openPause();
  void resume();
  void leaveToMap();
  // The level again with a fresh deal, for a heart; with none left, the map offering one.
  void restartLevel();
  bool paused() const;

  // --- state for tests, tools and the automation runner ---------------------------------
  const std::shared_ptr<Game>& gamePtr() const { return game_; }
  BoardView* boardView() const { return boardview.get(); }
  BackdropController* backdrop() const { return backdrop_controller.get(); }
  const NodePtr& background() const { return background_; }
  const NodePtr& foreground() const { return foreground_; }
  int cardsRemainingInDeck() const { return cardsRemainingInDeck_; }
  int shownSeconds() const { return secondsLeft_; }
  bool built() const { return boardview != nullptr; }
  // Won, lost or out of time: no more pause, no more keyboard play.
  bool decided() const { return decided_; }
  bool resultShown() const;
  ResultPopup* resultPopup() const { return popup_.get(); }
  Charms* charms() const { return charms_.get(); }
  bool isDemo() const { return options_.demo; }
  // Playing a recorded game again (--replay); null otherwise.
  ReplayPlayer* replayPlayer() const { return replay_.get(); }
  KeyboardFocus* keyboardFocus() const { return focus_.get(); }
  // The selection's running total ("7 / 11"), hidden while nothing is selected.
  const std::shared_ptr<Label>& selectionTotal() const { return selectionTotal_; }

 protected:
  void build() override;
  void onTick(long long frameIndex) override;
  // The game's quiet ticks (its tasks, its engine), while the keyboard ring and the armed
  // mark stand where they should; none during the demonstration, which counts its ticks.
  std::int64_t idleTicks() const override;
  bool onBack() override;

 private:
  // The charms reach the deck counter and the selection total.
  friend class Charms;
  void registerListeners();
  template <class F>
  void listen(const MsgType& type, F onPayload);
  void init();
  void onNewLayout(const Value& payload);
  void onNewDeck(const Value& payload);
  void onMoveCard(const Value& payload);
  void onRemoveCards(const Value& payload);
  void onWinRound(const Value& payload);
  void onTicksLeft(const Value& payload);
  void flyDeckCard(const CardViewPtr& card, int cardsLeft, int effectNumber);
  void flyHandCard(const CardViewPtr& card);
  void setDecided();
  // The heart a level given up costs (leaving, restarting, closing the window).
  void takeHeartForLeaving();
  // Shows the selection total and returns it.
  int refreshSelectionTotal();
  // A refused tap: the total shows red for Timing::TOTAL_REFUSED_FLASH_TICKS.
  void flashSelectionTotal();
  void showDeckCount();
  // After the result of a demonstration level, the next level.
  void demoNextLevel();

  std::shared_ptr<const GameData> gamedata_;
  std::shared_ptr<Game> game_;
  Options options_;
  int cardsRemainingInDeck_ = 0;
  int secondsLeft_ = 0;
  NodePtr background_;
  NodePtr foreground_;
  NodePtr effects_;
  std::unique_ptr<BackdropController> backdrop_controller;
  BoardViewPtr boardview;
  std::shared_ptr<Label> selectionTotal_;
  std::unique_ptr<KeyboardFocus> focus_;
  std::unique_ptr<DemoPlayer> demo_;
  std::unique_ptr<ReplayPlayer> replay_;
  std::unique_ptr<Charms> charms_;
  std::unique_ptr<ResultPopup> popup_;
  // The records of a won level written when the window closed before its popup came.
  std::optional<progress::Outcome> recordedOnQuit_;
  CoverStack::Id pauseDialog_ = 0;
  NodePtr pausePanel_;
  int refusedFlashes_ = 0;
  bool heldForDialog_ = false;  // the options panel holds the engine
  bool playBegun_ = false;  // the rules first enabled input: there is a game to pause
  bool decided_ = false;
  bool won_ = false;
  bool leaving_ = false;
  bool destroyed_ = false;
  // Listeners and tasks hold a weak reference: a view that is gone hears nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int optionsListener_ = 0;  // the options that change the board at once
};

}  // namespace bw
