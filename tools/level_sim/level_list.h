#pragma once
// What both level tools need from the game: the level list file, layouts as shapes, and
// one game played by the automatic player.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/level_list.h"
#include "game/human_player.h"
#include "playout.h"
#include "shapes.h"

namespace bw::sim {

// The layouts of a level list file; empty with `error` set when it cannot be read.
std::vector<std::string> readLevelList(const std::string& path, std::string* error);

// A layout string as a slot mask (empty when it does not parse).
design::Mask maskOf(const std::string& layout);

// A list whose level `level` is `layout` (earlier levels fall back), so a candidate
// layout can be played as that level.
LevelList listWithLevel(int level, const std::string& layout);

// How the games are played: "fast", the automatic player's best move every `touchTicks`
// ticks (15: half a second), or a person's pace (HumanPlayer: "quick", "casual",
// "first time").
struct Pace {
  std::string name;
  int touchTicks = 15;
  const HumanPace* human = nullptr;
};
inline constexpr std::string_view kFastPace = "fast";
// The pace of that name ("fast" at `touchTicks`), or nothing for an unknown name.
std::optional<Pace> paceNamed(std::string_view name, int touchTicks = 15);
// Every pace: fast, then the people's paces from the quickest.
std::vector<Pace> allPaces(int touchTicks = 15);

// One game of a level of `levels` by the automatic player.
Outcome playLevel(const LevelList& levels, int level, std::uint64_t seed, int touchTicks);
Outcome playLevel(const LevelList& levels, int level, std::uint64_t seed, const Pace& pace);

// A whole number from 1 to a million for a command-line option; false for anything else.
bool parsePositive(const char* text, int& out);

// Keeps the game's console lines out of the tools' output while it lives.
class QuietConsole {
 public:
  QuietConsole();
  ~QuietConsole();
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
};

}  // namespace bw::sim
