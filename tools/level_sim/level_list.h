#pragma once
// What both level tools need from the game: the level list file, layouts as shapes, and
// one game played by the automatic player.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/level_list.h"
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

// One game of a level of `levels` by the automatic player.
Outcome playLevel(const LevelList& levels, int level, std::uint64_t seed, int touchTicks);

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
