#pragma once
// Plays a game with the automatic player the way a person would: through the game's own
// touches ("card" and "deck" input, one every `touchTicks` ticks while input is enabled),
// so the clock runs between touches and every rule of the engine applies. Used by the
// level balance tool and the benchmarks; the demo mode will drive the game screen the
// same way.
#include <cstdint>
#include <deque>

#include "data/game_data.h"
#include "data/level_list.h"
#include "game/auto_player.h"
#include "game/headless_session.h"

namespace bw {

class AutoPlayDriver {
 public:
  // 15 ticks is half a second of game time: a quick but human pace.
  static constexpr int kDefaultTouchTicks = 15;

  explicit AutoPlayDriver(HeadlessSession& session, int touchTicks = kDefaultTouchTicks);

  // Call once before each session tick: queues at most one touch for it.
  void beforeTick();

  int touches() const { return touchCount; }
  int deals() const { return dealCount; }

 private:
  HeadlessSession& game;
  AutoPlayer player;
  int touchTicks;
  int idleTicks;
  std::deque<int> plan;  // the rest of the chosen group, touched one by one
  int touchCount = 0;
  int dealCount = 0;
};

struct AutoPlayOutcome {
  bool finished = false;  // the results were handed over
  bool won = false;
  int score = 0;
  int matches = 0;
  int deals = 0;
  int touches = 0;
  int cardsLeft = 0;   // cards still in the formation
  int ticksLeft = 0;   // game clock left, in ticks
  long long ticks = 0; // game ticks played
};

// Plays one level of the list from the start to the handing over of its results (or to
// `maxTicks`, far beyond any real game, should that never come).
AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed,
                              int touchTicks = AutoPlayDriver::kDefaultTouchTicks, GameData gamedata = {},
                              long long maxTicks = 200000);

}  // namespace bw
