#pragma once
// The history's table in the saved-game file, beside the store's keys: one row a game
// (game_record.h), its inputs packed into one column (replay_file.h). The file's
// `PRAGMA user_version` is the history's schema version: 0 is a file from before the
// history (its keys alone), which gains the table; 1 is the table alone; 2 adds the
// running totals the statistics read (one row a level, one of totals), written in each
// game's own transaction, and built from the games when a file of 0 or 1 opens. A file of a newer
// version, or a table of another shape, is left exactly as it is: the game plays on with
// its keys, says so once, and records no game in it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/game_log.h"

struct sqlite3;

namespace bw {
class SqliteStore;
}

namespace bw::history {

inline constexpr int kSchemaVersion = 2;

class HistoryTable final : public GameLog {
 public:
  // On the store's connection (the same file, the same journal and sync). The table is
  // made (or the file migrated) at once; `status()` says how that went.
  explicit HistoryTable(SqliteStore& store);
  // The history of the file read as it stands, for tools that must not change it (the
  // statistics, an export): opened read-only, nothing migrated, nothing written. A file
  // that is missing or from before the history has no games. Null with `why` when the
  // file cannot be read as a saved game.
  static std::unique_ptr<HistoryTable> readOnly(const std::filesystem::path& path, std::string* why);
  ~HistoryTable() override;
  HistoryTable(const HistoryTable&) = delete;
  HistoryTable& operator=(const HistoryTable&) = delete;

  enum class Status { Ready, Newer, Damaged, Failed };
  Status status() const { return status_; }

  bool add(GameRecord& game) override;
  std::vector<GameRecord> games() override;
  std::vector<GameRecord> summaries() override;
  Statistics statistics() override;
  std::vector<GameRecord> dailyGames() override;
  std::optional<GameRecord> game(std::int64_t id) override;
  std::int64_t lastId() override;

 private:
  // Makes or checks the table on the store's current connection (which changes when the
  // file is written anew after being deleted); false when the history is not usable.
  bool ready();
  HistoryTable(sqlite3* own, std::filesystem::path path);
  sqlite3* connection() const;
  SqliteStore* store_ = nullptr;
  sqlite3* own_ = nullptr;  // the read-only connection this table owns
  std::filesystem::path path_;
  sqlite3* checked_ = nullptr;  // the connection the status was found on
  Status status_ = Status::Failed;
  bool said_ = false;
  bool summaryKept_ = false;  // the file keeps the running totals (schema version 2)
};

}  // namespace bw::history
