#pragma once
// A recorded game asked to be watched (the statistics panel's "watch" buttons): the game
// screen's builder takes it once and plays its replay on a copy of the saved game in memory
// (view/replay_player.h), then the screen it came from opens the statistics again.
#include <memory>
#include <optional>

#include "history/game_record.h"

namespace bw::history {

struct WatchRequest {
  std::shared_ptr<const GameRecord> game;  // with its inputs
  int returnState = 0;                     // the GameState to go back to
  int level = 0;                           // the level the statistics showed
};

void requestWatch(WatchRequest request);
std::optional<WatchRequest> takeWatchRequest();

}  // namespace bw::history
