#pragma once
// What a game tells whoever keeps a record of it (the history, history/recorder.h): that
// it started, every input with the game tick it took effect in, and how it ended. The
// game calls it; it never calls back into the game.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/results_vo.h"

namespace bw {

class Game;

class GameJournal {
 public:
  // How a game that was not played to its end was left.
  enum class Left { ToMap, Restarted, Closed };
  // The end of a game: played to its result, or left before it.
  struct End {
    ResultsVO results;          // the score so far when it was left
    bool decided = false;       // won, lost or out of time (else left)
    bool outOfTime = false;     // lost because the clock ran out
    Left left = Left::ToMap;    // how it was left, when not decided
    std::int64_t ticks = 0;     // the game's ticks when it ended
  };

  virtual ~GameJournal() = default;
  // Before the first tick, with the level and the seed chosen.
  virtual void started(const Game& game) = 0;
  // An input: its name ("card", "deck", "charm", "pause", "resume", "help"), its
  // card or charm number (-1 when none), the tick that took it and the score after it.
  virtual void input(std::string_view name, int id, std::int64_t tick, int score) = 0;
  // A charm bought and used, by its key.
  virtual void charm(const std::string& key) = 0;
  // Once, at the end.
  virtual void ended(const Game& game, const End& end) = 0;
};

}  // namespace bw
