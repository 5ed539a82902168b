#pragma once
// The monkey: a seeded storm of random input on whatever screen is up, through every
// screen the taps lead to, with the game's invariants checked after every event.
//
//   brindlewick --headless --monkey 20000 --seed 7
//
// Events: taps at random points and on random touchable nodes, drags, the back key, the
// playing keys (arrows, space, deal, pause), the window losing the focus, the host's calls (payment completions, asked for or not, reward videos, store channels) and
// moves of the wall clock (forward, and now and then back). After each event the checks:
// coins and hearts never below 0, no cover on the stage without its open dialog, the
// stored keys within their ranges, the game clock never below 0. The first broken
// invariant prints "monkey: seed S, event E: what" with the console lines before it and
// ends the run with status 1, so `--monkey E --seed S` replays it. A run that holds ends
// with "monkey: N events, seed S, every check held" and the events each screen saw.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace bw::monkey {

struct Result {
  long long events = 0;     // events run
  std::string failure;      // empty when every check held
  // Events that ended on each screen (by the screen's name), to show where the monkey went.
  std::map<std::string, long long> eventsOnScreen;
  // Levels the monkey entered itself (aimed at a level: the first and every return).
  long long levelsEntered = 0;
};

// Where the monkey plays: by default wherever the title screen leads. With a level it
// starts in that level and, whenever its input leaves the game screen (the popup's way to
// the map, the pause panel's), enters a random level of the list again, so that most of
// its events land in play; with `map` it starts on the world map.
struct Aim {
  std::optional<int> level;
  bool map = false;
};

// Runs after the application's start-up, on the headless program's stage. The wall clock
// becomes a manual clock starting at `startSeconds`.
Result run(long long events, std::uint64_t seed, std::int64_t startSeconds, const Aim& aim = {});

// From now on the checks count the games started against the games the history recorded
// (run() starts it).
void watchHistory();

// The checks on their own ("" when all hold), for tests; the stored keys only when asked.
std::string checkInvariants(bool storedKeys = true);

}  // namespace bw::monkey
