#pragma once
// Plays a started headless game to its end with the automatic player at a human pace: one
// touch every `pace` ticks while input is enabled (15 ticks is half a second of game
// time), through the game's own driver for the player.
#include "game/auto_play.h"
#include "game/headless_session.h"

namespace bw::testing_rules {

struct PacedRun {
  long long ticks = 0;
  int touches = 0;
};

inline PacedRun playToEnd(HeadlessSession& game, int pace = 15, long long limit = 20000) {
  PacedRun run;
  AutoPlayDriver driver(game, pace);
  while (!game.finished() && run.ticks < limit) {
    driver.beforeTick();
    game.tick();
    ++run.ticks;
  }
  run.touches = driver.touches();
  return run;
}

}  // namespace bw::testing_rules
