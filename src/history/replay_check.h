#pragma once
// Whether a replay ended as its record did, and where the two part: the replay's own
// record (a Recorder on the replayed game) against the original, input by input.
#include <cstdint>
#include <string>

#include "data/level_list.h"
#include "history/game_record.h"

namespace bw::history {

struct Divergence {
  bool same = true;
  std::int64_t tick = -1;  // the first tick where the two part, when they do
  std::string what;        // what differs there, for the console
};
Divergence compareGames(const GameRecord& original, const GameRecord& replayed);

// The console line of a comparison: "replay: the game ended as recorded: ..." or
// "replay: the replay parts from its record at tick T: ...".
std::string divergenceLine(const GameRecord& original, const GameRecord& replayed, const Divergence& d);

// Plays the replay's inputs on a game without a screen (HeadlessSession) of its level and
// seed from `levels`, and gives the replayed game's record. The screen's own inputs that
// need a screen (the charms) cannot be played this way: `why` says so and the
// record is empty.
struct HeadlessReplay {
  GameRecord played;
  std::string why;  // non-empty when the replay could not be played here
};
HeadlessReplay replayWithoutScreen(const LevelList& levels, const GameRecord& replay);

}  // namespace bw::history
