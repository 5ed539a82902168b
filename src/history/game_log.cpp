/*
 * Keeps games in memory in the order they were added, and holds the slot through which the rest of
 * the program reaches its current log.
 */
#include "history/game_log.h"

#include "services/service_slot.h"

namespace bw::history {

bool MemoryGameLog::add(GameRecord& game) {
  // Set before the copy, so the kept game carries its id too; the first is 1.
  game.id = lastId() + 1;
  kept_.push_back(game);
  return true;
}

std::vector<GameRecord> MemoryGameLog::games() {
  std::vector<GameRecord> out = kept_;
  // Clears the copies only; game() still returns the inputs.
  for (auto& g : out) g.events.clear();
  return out;
}

std::optional<GameRecord> MemoryGameLog::game(std::int64_t id) {
  for (const auto& g : kept_) {
    if (g.id == id) return g;
  }
  return std::nullopt;
}

std::vector<GameRecord> GameLog::dailyGames() {
  std::vector<GameRecord> out = summaries();
  std::erase_if(out, [](const GameRecord& g) { return g.daily.empty(); });
  return out;
}

namespace {
ServiceSlot<GameLog, MemoryGameLog>& slot() {
  static ServiceSlot<GameLog, MemoryGameLog> s;
  return s;
}
}  // namespace

GameLog& gameLog() { return slot().get(); }
void setGameLog(GameLog* replacement) { slot().set(replacement); }

}  // namespace bw::history
