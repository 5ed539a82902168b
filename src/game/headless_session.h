#pragma once
// A game without a screen: the real game controller (Game, with its one tick) played on a
// view that draws nothing and only remembers what a screen would know from the messages,
// with an in-memory store and a fixed random seed. Tests, benchmarks, the automatic player
// and the level tools play whole levels through it, so they run exactly the game the
// window runs.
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

#include "data/game_data.h"
#include "data/level_list.h"
#include "data/results_vo.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "services/store.h"

namespace bw {

class HeadlessSession {
 public:
  // The first-level help dialog is taken as already seen unless showHelp is set; then it
  // stays open until closeHelpDialog().
  HeadlessSession(const LevelList& levels, int level, std::uint64_t seed, GameData gamedata = {},
                  bool showHelp = false);
  // The session keeps a reference to the level list, so a temporary one is refused.
  HeadlessSession(const LevelList&& levels, int level, std::uint64_t seed, GameData gamedata = {},
                  bool showHelp = false) = delete;
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // The game's start (the engine is made).
  void start();
  // One game tick, the tick after the previous one (the first is tick 0).
  void tick();
  // Queue a touch for the next tick, as the view does.
  void touchCard(int id) { game_->viewInput.push_back("card " + std::to_string(id)); }
  void touchDeck() { game_->viewInput.push_back("deck -1"); }
  // Closes the help dialog when one is open.
  void closeHelpDialog();
  bool helpDialogOpen() const;

  // What the view would know from the messages.
  bool inputEnabled() const;
  bool deckEnabled() const;
  // The results have been handed over.
  bool finished() const;
  const std::optional<ResultsVO>& results() const;
  int resultsHandOvers() const;

  Game& game() { return *game_; }
  GameEngine& engine() { return *game_->gameEngine; }
  const GameEngine& engine() const { return *game_->gameEngine; }
  TaskManager& taskManager() { return game_->taskManager; }
  MemoryStore& memoryStore() { return store_; }
  long long frameIndex() const { return frame_; }
  // Called with every message the game sends its view.
  std::function<void(const Message&)> onMessage;

 private:
  class View;
  MemoryStore store_;
  std::unique_ptr<View> view_;
  std::unique_ptr<Game> game_;
  long long frame_ = -1;  // index of the last tick, as the state machine counts for a screen
};

}  // namespace bw
