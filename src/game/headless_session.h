#pragma once
// A game without a screen: the smallest controller that runs a GameEngine the way the game
// screen does (tasks, input transfer, one engine step, commands newest first), with an
// in-memory store, no sound and a fixed random seed. Tests, benchmarks, the automatic
// player and the level tools play whole levels through it.
//
//   HeadlessSession game(levels, /*level=*/3, /*seed=*/42);
//   game.start();
//   while (!game.finished()) { ...game.touchCard(id) / game.touchDeck()...; game.tick(); }
//   game.results()->score;
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/task_manager.h"
#include "data/game_data.h"
#include "data/level_list.h"
#include "game/game_engine.h"
#include "game/game_host.h"
#include "host/store.h"
#include "messaging/msg_dispatcher.h"

namespace bw {

class HeadlessSession final : public GameHost {
 public:
  // The first-level help dialog is taken as already seen unless showHelp is set; then it
  // stays open until closeHelpDialog().
  HeadlessSession(const LevelList& levels, int level, std::uint64_t seed, GameData gamedata = {},
                  bool showHelp = false);
  // The session keeps a reference to the level list, so a temporary one is refused.
  HeadlessSession(const LevelList&& levels, int level, std::uint64_t seed, GameData gamedata = {},
                  bool showHelp = false) = delete;
  ~HeadlessSession() override;

  // Makes the engine (the game's start).
  void start();
  // One game tick.
  void tick();
  // Queue a touch for the next tick, as the view does.
  void touchCard(int id) { viewInput.push_back("card " + std::to_string(id)); }
  void touchDeck() { viewInput.push_back("deck -1"); }
  // Closes the help dialog when one is open.
  void closeHelpDialog();
  bool helpDialogOpen() const { return helpClose.hasFunc(); }

  // What the view would know from the messages.
  bool inputEnabled() const { return inputOn; }
  bool deckEnabled() const { return deckOn; }
  // The results have been handed over.
  bool finished() const { return result.has_value(); }
  const std::optional<ResultsVO>& results() const { return result; }
  int resultsHandOvers() const { return handOvers; }

  GameEngine& engine() { return *gameEngine; }
  const GameEngine& engine() const { return *gameEngine; }
  MsgDispatcher& dispatcher() { return messageDispatcher; }
  TaskManager& taskManager() { return tasks; }
  MemoryStore& memoryStore() { return store; }
  long long frameIndex() const { return frame; }
  const std::vector<std::string>& effectsPlayed() const { return effects; }
  // Called with every message the engine sends, after the session's own bookkeeping.
  std::function<void(const Message&)> onMessage;

  // GameHost
  int curLevelIndex() const override { return level; }
  const LevelList& levelList() const override { return levels; }
  void sendMessageToGameview(const Message& message, int delay) override;
  void playEffect(const std::string& name) override { effects.push_back(name); }
  void showHelpDialog(Handler onClose) override { helpClose = std::move(onClose); }
  KeyValueStore& keyValueStore() override { return store; }
  void endGame(const ResultsVO& results) override;
  std::uint64_t randomSeed() override { return seed; }

 private:
  void dispatch(const Message& message);

  const LevelList& levels;
  int level;
  std::uint64_t seed;
  GameData data;
  long long frame = -1;  // index of the last tick, as the game screen keeps it
  TaskManager tasks{[this] { return frame; }};
  MsgDispatcher messageDispatcher;
  MemoryStore store;
  std::unique_ptr<GameEngine> gameEngine;
  std::vector<std::string> viewInput;
  std::vector<std::string> effects;
  Handler helpClose;
  bool started = false;
  bool inputOn = false;
  bool deckOn = false;
  std::optional<ResultsVO> result;
  int handOvers = 0;
};

}  // namespace bw
