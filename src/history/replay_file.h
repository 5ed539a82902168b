#pragma once
// A replay as a file: a game's level, seed, daily date, the program version, the wallet it
// began with, how it ended, and its inputs with the tick of each. Plain text, one field a
// line, then one input a line:
//
//   brindlewick replay 1
//   version 0.1.0
//   level 3
//   seed 42
//   daily 2026-12-25        (only for a daily deal)
//   coins 120
//   hearts 5
//   help 0
//   outcome won
//   score 28650
//   ticks 4123
//   events 2
//   62 card 14 0
//   80 deck -1 340
//
// An input line is "TICK NAME ID SCORE" (game_record.h). A replay file is outside input:
// parseReplay reads at most kMaxReplayBytes and refuses anything out of shape or range,
// with a message that names the line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "history/game_record.h"

namespace bw::history {

inline constexpr std::size_t kMaxReplayBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxReplayEvents = 100'000;
inline constexpr std::int64_t kMaxReplayTicks = 10'000'000;

std::string replayText(const GameRecord& game);

struct ParsedReplay {
  std::optional<GameRecord> game;  // the fields the file holds; the others stay default
  std::string error;               // why it was refused, when game is empty
};
ParsedReplay parseReplay(std::string_view text);
// Reads the file with the size bound; a missing or unreadable file is an error too.
ParsedReplay readReplayFile(const std::filesystem::path& path);
// Writes the file whole (a temporary beside it, then renamed); false with the reason.
bool writeReplayFile(const std::filesystem::path& path, const GameRecord& game, std::string* error);

// The inputs packed for the history table: for each, the tick after the previous one's,
// the kind, the id and the score, as variable-length numbers.
std::string packEvents(const std::vector<ReplayEvent>& events);
// Null when the bytes are out of shape (a damaged row).
std::optional<std::vector<ReplayEvent>> unpackEvents(std::string_view bytes);

}  // namespace bw::history
