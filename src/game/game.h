#pragma once
// The game controller: the GAME screen state, one per level played. It owns the game's
// tick task list, the dispatcher through which the rules talk to the view, and the input
// commands the view gathers. Each tick it runs due tasks, takes the gathered commands,
// steps the engine once, then hands the commands to the engine, newest first. At the end
// it charges a heart for a loss, plays the end sounds and has the view show the result.
#include <memory>
#include <string>
#include <vector>

#include "core/handler.h"
#include "core/screen_state.h"
#include "core/task_manager.h"
#include "game/game_view_interface.h"
#include "messaging/message.h"
#include "messaging/msg_dispatcher.h"

namespace bw {

struct GameData;
struct ResultsVO;
class GameEngine;

class Game : public ScreenState {
 public:
  // Shared by the whole application.
  static inline long long frameIndex = 0;       // the current tick: the task list's clock
  static inline Game* instance = nullptr;       // the game of the current visit
  static inline int curLevelIndex = 1;          // the level being played, from 1
  static inline int justUnlockedLevelIdx = -1;  // the level whose opening the map shows next
  static inline int justnewHighscore = 0;       // the level whose new stars the map shows next

  // Becomes the current game instance at once.
  explicit Game(std::shared_ptr<const GameData> gamedata);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void start() override;
  bool stop() override;  // drops every waiting task; always agrees
  void destroy() override;
  void tick(long long frameIndex) override;

  void addMessageListener(const MsgType& type, Handler listener);
  void sendMessage(const Message& message);
  // With a delay of 0 at once, else from a task that many ticks later.
  void sendMessageToGameview(const Message& message, long long delay = 0);
  void playEffect(const std::string& name, int channel = 5);
  // Called once by the engine with the results of the finished game.
  void endGame(const ResultsVO& results);

  // The view registers itself here; the game keeps it for as long as the game lives.
  void setView(std::shared_ptr<GameViewInterface> v) { view = std::move(v); }

  TaskManager taskManager;
  std::vector<std::string> viewInput;  // appended by the view since the last tick
  std::vector<std::string> input;      // the commands of the current tick
  MsgDispatcher messageDispatcher;
  std::shared_ptr<const GameData> gamedata;
  std::unique_ptr<GameEngine> gameEngine;
  bool isInitialised = false;
  std::shared_ptr<GameViewInterface> view;
  std::string handlerType = "none";  // "hammer" while the hammer charm waits for a card

 private:
  class EngineLink;
  void handleCommand(const std::string& command);
  std::unique_ptr<EngineLink> link_;  // what the engine sees of this game
  bool ended_ = false;
};

}  // namespace bw
