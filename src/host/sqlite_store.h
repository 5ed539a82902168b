#pragma once
// The store on disk: one SQLite file holding one table of (key, integer value). Each
// write is its own transaction with a full sync, so a value is on disk when setInt
// returns and a crash at any moment leaves the file consistent.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bw {

class SqliteStore final : public KeyValueStore {
 public:
  struct Options {
    int busyTimeoutMs = 2000;  // how long a write waits for another process's lock
  };
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // null when the file could not be used
    std::string error;                   // why, when store is null
    bool corrupt = false;                // the file exists but is not a sound database
  };

  // Opens the file, creating it and its folder when missing. Does not touch a file it
  // finds corrupt: the caller decides what to do with it.
  static OpenResult open(const std::filesystem::path& path, Options options);
  static OpenResult open(const std::filesystem::path& path) { return open(path, Options{}); }
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // A failed read prints a console line and gives the default (or the value kept in
  // memory after a failed write); a failed write prints a console line and keeps the
  // value in memory, so the rest of the run still sees it.
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) override;
  void setInt(const std::string& key, std::int64_t value) override;
  // One transaction for all the entries; on failure none is saved and all are kept in
  // memory, as for a failed setInt.
  void setInts(std::span<const Entry> entries) override;

  const std::filesystem::path& path() const { return path_; }
  // Values whose write failed and that live only in memory.
  const std::map<std::string, std::int64_t>& unsaved() const { return unsaved_; }

 private:
  SqliteStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* get, sqlite3_stmt* set);
  int writeOne(const std::string& key, std::int64_t value);
  std::filesystem::path path_;
  sqlite3* db_;
  sqlite3_stmt* get_;
  sqlite3_stmt* set_;
  std::map<std::string, std::int64_t> unsaved_;
};

// $XDG_DATA_HOME/brindlewick/store.db, else ~/.local/share/brindlewick/store.db; empty
// when neither variable gives an absolute folder.
std::filesystem::path defaultStorePath();

// The store the program runs on. A corrupt file is renamed aside (its name gets
// ".corrupt-" and the time) and a fresh one is made in its place; when no file can be
// used at all the game plays on a memory store. Every such case prints a clear console
// line; none stops the game.
std::unique_ptr<KeyValueStore> openStoreFile(const std::filesystem::path& path);

}  // namespace bw
