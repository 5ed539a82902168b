#pragma once
// The history's journal of one game: it gathers the game's start, inputs and end, and
// writes the whole record to a game log in one transaction when the game ends (a crash
// before then loses only the game in progress).
#include <memory>
#include <string>

#include "game/game_journal.h"
#include "history/game_log.h"

namespace bw::history {

class Recorder final : public GameJournal {
 public:
  // `daily` is the date of the daily deal the game plays ("2026-12-25"), empty for a level.
  explicit Recorder(GameLog& log, std::string daily = {});
  void started(const Game& game) override;
  void input(std::string_view name, int id, std::int64_t tick, int score) override;
  void charm(const std::string& key) override;
  void ended(const Game& game, const End& end) override;

  // The record so far (after the end: as written, with its id when the log kept it).
  const GameRecord& record() const { return record_; }
  bool written() const { return written_; }

 private:
  GameLog& log_;
  GameRecord record_;
  bool written_ = false;
};

// A journal for the game about to be played, on the program's log.
std::shared_ptr<Recorder> recordInGameLog(std::string daily = {});

}  // namespace bw::history
