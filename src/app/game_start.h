#pragma once
// Straight into play, for a quick game and for tests: `--level N` plays level N of the
// shipped list; `--demo` has the automatic player play the game screen from that level
// (level 1 by default) on, level after level, on a store in memory.
#include <string>

namespace bw {

// The game screens built from now on are played by the automatic player.
void setDemoMode(bool on);
bool demoMode();

// Asks for the game screen on the given level, with the game's music.
void startGameAt(int level);
// Asks for the game screen on the daily deal of `date` ("2026-12-25", a valid date).
void startDailyDeal(const std::string& date);

}  // namespace bw
