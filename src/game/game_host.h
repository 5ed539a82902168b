#pragma once
// What the game engine needs from the game controller that runs it. The engine never
// touches the display, the sound or the saved state itself: it asks its host.
//
// The controller that implements this (the game screen's `Game`, or a headless session)
// owns the message dispatcher and the tick task list, and runs each game tick in this
// order:
//   1. the due tasks of the task list (TaskManager::update), which is where every wait of
//      the engine ends;
//   2. the transfer of the input commands the view gathered since the last tick;
//   3. one engine step (GameEngine::update);
//   4. the commands, newest first, each parsed (parseInputCommand) and handed to
//      GameEngine::handleInput.
// The engine is made when the game starts, on the controller's task list, and dropped
// when the game screen is left; the controller clears the task list then (pending engine
// tasks become no-ops once the engine is gone, but the list should not outlive the game).
#include <cstdint>
#include <string>

#include "core/handler.h"
#include "data/level_list.h"
#include "data/results_vo.h"
#include "services/store.h"
#include "messaging/message.h"

namespace bw {

class GameHost {
 public:
  virtual ~GameHost() = default;

  // The level being played, from 1.
  virtual int curLevelIndex() const = 0;
  // The level list of this run (loaded once, e.g. LevelList::cached(<asset root>/data/Levels.json)).
  virtual const LevelList& levelList() const = 0;
  // Hands a message to the game view's listeners: at once for delay 0, else through a task
  // that many ticks later. The engine always sends with delay 0.
  virtual void sendMessageToGameview(const Message& message, int delay) = 0;
  // Plays a sound effect (a name or file of the sound table) in the effects channel.
  virtual void playEffect(const std::string& name) = 0;
  // Opens the help dialog of the first level; the engine's round starts when onClose runs.
  virtual void showHelpDialog(Handler onClose) = 0;
  // The saved-state store; the engine reads and writes whether the help was shown there
  // (saved::kTipShown).
  virtual KeyValueStore& keyValueStore() = 0;
  // The results of the finished game. Called exactly once per game, 101 ticks after the
  // end; the controller charges a heart for a lost game and shows the result.
  virtual void endGame(const ResultsVO& results) = 0;
  // Seed of the game's random draws (shuffle, re-roll). The program passes the wall clock
  // in whole seconds; tests and tools pass a fixed seed to replay a game.
  virtual std::uint64_t randomSeed() = 0;
};

}  // namespace bw
