#pragma once
// The rules of one game as a machine of modes, advanced one step per game tick by its
// host (see game_host.h for the tick order). It sets up the board of the level, runs the
// game clock (150 seconds and one more at the start, 30 ticks to the second), takes card
// and deck touches, scores and removes a selection worth exactly 11, decides after every
// change whether the level is won, still playable or lost, and hands the results over.
// Every wait is a task on the host's task list; every change goes out as a Message.
//
// A finished game stays finished: once it is won, lost or out of time, mode requests of
// the screen, pending waits and touches are ignored, and the results are handed over
// exactly once. While the screen holds the engine in MODE_WAIT (pause and purchase
// dialogs), a wait that runs out does not resume play; the screen's MODE_ENABLE does,
// and it picks up a deal, a match or the set-up that the pause interrupted, or a hammer
// blow that landed behind the dialog.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/state.h"
#include "core/task_manager.h"
#include "data/card_layout.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "data/score_handler.h"
#include "game/board_handler.h"
#include "game/game_host.h"
#include "game/input_command.h"

namespace bw {

class GameEngine {
 public:
  // Seeds random() from the host, sets the clock and sends updateTicksLeft.
  GameEngine(GameHost& gameclass, const GameData& gamedata, TaskManager& taskManager);
  ~GameEngine();
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;

  // --- called by the controller ---------------------------------------------------------
  // One step; does nothing once the game is over.
  void update(long long tick);
  // How many of the coming steps would send the view nothing it shows and change no mode:
  // none while a mode acts or the match bonus counts down; while the clock runs, the steps
  // before the shown second changes (while it is frozen, before it thaws); forever while
  // the game waits
  // (its tasks, on the game's task list, end the wait) or is over.
  std::int64_t quietSteps() const;
  // A touch on a card: toggles its selection when it is open; a selection that would pass
  // 11 is refused with the negative sound.
  void onClickCard(int id);
  // After every card touch: a selection worth exactly 11 is removed on the next step.
  void checkForMatch();
  // A touch on the deck: deals one card (nothing when the deck is empty) and waits.
  void onClickDeck();
  // One command of the view: "card <id>" is onClickCard(id) then checkForMatch(), "deck
  // <id>" is onClickDeck().
  void handleInput(const InputCommand& command);

  // --- called by the game screen --------------------------------------------------------
  // MODE_WAIT holds the game (dialogs), MODE_ENABLE resumes it, MODE_DEALING follows a
  // hammer blow (while a dialog holds the game, it runs on the resume). Ignored once the
  // game is decided.
  void setGameMode(std::string_view mode);
  // Clock ticks still to skip; the frozen-time charm adds 5 x tickRate.
  int stopTicksLeft = 0;

  // --- read by the screen and tools -----------------------------------------------------
  std::string_view getMode() const { return mode; }
  int getRound() const { return round; }
  int getTicksLeft() const { return ticksLeft; }
  int getSecondsLeft() const { return secondsLeft; }
  bool isGameOver() const { return gameOver; }
  // True from the moment the game is won, lost or out of time.
  bool isDecided() const { return decided; }
  // The round began: its first deal is under way or done (after the first level's help).
  bool hasRoundStarted() const { return roundStarted; }
  const std::string& getToRemoveInMatch() const { return toRemoveInMatch; }
  // Present from the set-up step on.
  BoardHandler* board_handler() const { return boardHandler.get(); }
  ScoreHandler& scoreHandler() { return scores; }
  const ScoreHandler& scoreHandler() const { return scores; }
  const GameData& gamedata() const { return data; }
  int getTotalSelected() const;
  ResultsVO getResults() const { return scores.getResults(); }

 private:
  void setMode(std::string_view next);
  void sendMessage(const Message& message);
  void schedule(long long delay, std::function<void()> action);

  void stepStartRound();
  void doStartRound();
  void stepEnable();
  void stepRemovingMatch();
  void stepEndGame();
  void handleTicks();

  void disableInput();
  void enableInput();
  void disableDeck();
  void sendUpdatedOpenCards();
  void updateTimeMatchBonus(int bonus);
  void updateSecondsLeft();
  void waitBeforeEnabling(int ticks);
  void setModeToEnable(unsigned wait);
  bool boardIsClear() const;
  bool checkForPossibleMoves() const;

  void winRound();
  void loseRound();
  void endGame();
  void doEndGame();

  GameHost& host;
  GameData data;
  TaskManager& tasks;
  ScoreHandler scores;
  std::unique_ptr<BoardHandler> boardHandler;

  std::string mode{State::MODE_START_ALL};
  int round = 1;
  int ticksLeft = 0;
  int secondsLeft = 0;
  bool gameOver = false;
  std::string toRemoveInMatch;

  bool decided = false;          // won, lost or out of time
  bool endScheduled = false;     // endGame has run
  bool resultsHandedOver = false;
  bool roundStarted = false;     // doStartRound has run
  bool heldByScreen = false;     // the screen set MODE_WAIT and has not resumed
  std::string interruptedMode;   // a deal or match step the screen's hold cut short
  unsigned waitNumber = 0;       // counts the waits begun; the latest one may end waiting
  // Tasks hold a weak reference, so a wait that outlives the engine runs nothing.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace bw
