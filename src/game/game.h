#pragma once
// The game controller: the GAME screen state, one per level played. It owns the game's
// tick task list, the dispatcher through which the rules talk to the view, and the input
// commands the view gathers. Each tick it runs due tasks, takes the gathered commands,
// steps the engine once, then hands the commands to the engine, newest first. At the end
// it charges a heart for a loss, plays the end sounds and has the view show the result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/handler.h"
#include "core/screen_state.h"
#include "core/task_manager.h"
#include "game/game_journal.h"
#include "game/game_view_interface.h"
#include "messaging/message.h"
#include "messaging/msg_dispatcher.h"

namespace bw {

struct GameData;
struct ResultsVO;
class GameEngine;
class KeyValueStore;
class LevelList;

// What one game is played with. The program plays the level the world map chose from the
// shipped level list, on the saved store, with a seed from the clock; the automatic
// player, the level tools and tests bring their own.
struct GameSetup {
  const LevelList* levels = nullptr;  // null: <asset root>/data/Levels.json
  KeyValueStore* store = nullptr;     // null: the program's store()
  std::optional<std::uint64_t> seed;  // none: the default seed (see defaultSeed)
  std::optional<int> level;           // none: Game::curLevelIndex, read as the game plays
  // The date of the daily deal this game plays ("2026-12-25"), empty for a level. A daily
  // game costs and gives no heart and leaves the level's own records alone.
  std::string daily = {};
};

class Game : public ScreenState {
 public:
  // Shared by the whole application.
  static inline long long frameIndex = 0;       // the tick of the game that ticked last
  static inline Game* instance = nullptr;       // the game of the current visit
  static inline int curLevelIndex = 1;          // the level being played, from 1
  static inline int justUnlockedLevelIdx = -1;  // the level whose opening the map shows next
  static inline int justnewHighscore = 0;       // the level whose new stars the map shows next
  static inline long long startedGames = 0;     // games started in this run (checks count them)
  // The three above are set and read through the progress module (progress/hand_over.h).

  // Becomes the current game instance at once.
  explicit Game(std::shared_ptr<const GameData> gamedata, GameSetup setup = {});
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void start() override;
  bool stop() override;  // drops every waiting task; always agrees
  void destroy() override;
  void tick(long long frameIndex) override;
  // Ticks to come with no task of the game's due, no input waiting and an engine at rest
  // (GameEngine::quietSteps).
  std::int64_t quietTicks() const override;

  void addMessageListener(const MsgType& type, Handler listener);
  void sendMessage(const Message& message);
  // With a delay of 0 at once, else from a task that many ticks later.
  void sendMessageToGameview(const Message& message, long long delay = 0);
  void playEffect(const std::string& name, int channel = 5);
  // Called once by the engine with the results of the finished game.
  void endGame(const ResultsVO& results);

  // The view registers itself here. The game does not own it (the screen owns both);
  // a view that goes first sets it back to null.
  void setView(GameViewInterface* v) { view = v; }

  // The level this game plays, from 1.
  int level() const;
  // The level list this game plays from.
  const LevelList& levelList() const;
  // The store this game reads and writes (the program's store() unless the setup brings one).
  KeyValueStore& keyValueStore() const;
  // The shipped level list (<asset root>/data/Levels.json), loaded once.
  static const LevelList& shippedLevels();
  // The seed of the game's random draws, as the engine was given it.
  std::uint64_t seed() const { return seed_; }
  // The daily deal's date this game plays, empty for a level (kept from its start, so a
  // date change during play does not move it).
  const std::string& daily() const { return setup_.daily; }

  // The seed of a game that brings none: --seed when given (see setDefaultSeed), else the
  // wall clock in whole seconds.
  static std::uint64_t defaultSeed();
  static void setDefaultSeed(std::optional<std::uint64_t> seed);
  // The seed of the next game that brings none, once (a level restarted gets a fresh deal:
  // the seed after its own, whatever the clock or --seed say).
  static void setNextSeed(std::uint64_t seed);

  TaskManager taskManager;
  std::vector<std::string> viewInput;  // appended by the view since the last tick
  std::vector<std::string> input;      // the commands of the current tick
  MsgDispatcher messageDispatcher;
  std::shared_ptr<const GameData> gamedata;
  std::unique_ptr<GameEngine> gameEngine;
  bool isInitialised = false;
  GameViewInterface* view = nullptr;
  std::string handlerType = "none";  // "hammer" while the hammer charm waits for a card
  // Sees every message the game hands its view, after the view's listeners (tools and
  // tests watch a game through it).
  std::function<void(const Message&)> messageObserver;

  // The record of this game (the history): told of its start, its inputs and its end.
  // None by default; set before start().
  void setJournal(std::shared_ptr<GameJournal> journal) { journal_ = std::move(journal); }
  GameJournal* journal() const { return journal_.get(); }
  // An input the screen handled itself (the pause panel, a charm, the help's close):
  // it takes effect before the next tick, which it is recorded with.
  void noteInput(std::string_view name, int id = -1);
  // A charm bought and used (by its key), for the record.
  void noteCharm(const std::string& key);
  // The game was left before its result (the pause panel, a restart, the window closed):
  // its record is written now, once. A game whose result came is recorded at endGame.
  void left(GameJournal::Left how);
  // Called at the start of every tick, before its tasks and inputs (a replay feeds its
  // inputs here).
  std::function<void(long long tick)> beforeTick;

 private:
  class EngineLink;
  void handleCommand(const std::string& command);
  GameSetup setup_;
  std::uint64_t seed_ = 0;
  // The frame index this game was last handed (its screen's frames since it started, from
  // the one count of frames, FrameUpdate::frames): the clock of its task list.
  long long tick_ = 0;
  std::unique_ptr<EngineLink> link_;  // what the engine sees of this game
  bool ended_ = false;
  void recordEnd(const ResultsVO& results, bool decided, GameJournal::Left how);
  std::shared_ptr<GameJournal> journal_;
  std::vector<std::pair<std::string, int>> notes_;  // screen inputs waiting for the next tick
  bool recorded_ = false;
};

}  // namespace bw
