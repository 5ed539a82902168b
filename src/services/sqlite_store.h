#pragma once
// The store on disk: one SQLite file holding one table of (key, integer value). Each
// write is its own transaction with a full sync, so a value is on disk when setInt
// returns and a crash at any moment leaves the file consistent.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bw {

class SqliteStore final : public KeyValueStore {
 public:
  struct Options {
    int busyTimeoutMs = 2000;  // how long a write waits for another process's lock
    // Refuse a database that holds tables other than ours (a file the user named that
    // belongs to another program): it is left untouched.
    bool refuseForeign = false;
  };
  struct OpenResult {
    std::unique_ptr<SqliteStore> store;  // null when the file could not be used
    std::string error;                   // why, when store is null
    bool corrupt = false;                // the file exists but is not a sound database
  };

  // Opens the file, creating it and its folder when missing. Does not touch a file it
  // finds corrupt: the caller decides what to do with it. A file's triggers and views
  // never run (both are off, and the schema cannot be written), and a schema beyond the
  // game's key table, its key index and the game history's table and its indexes (whose
  // shape the history checks itself) counts as damaged: a trigger, a view, another index or table, the key
  // table of another shape.
  static OpenResult open(const std::filesystem::path& path, Options options);
  static OpenResult open(const std::filesystem::path& path) { return open(path, Options{}); }
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // A failed read prints a console line and gives the default (or the value kept in
  // memory after a failed write), and so does a stored value that is not a whole number
  // (a text, or a real beyond the 64-bit range); a failed write prints a console line and
  // keeps the value in memory, so the rest of the run still sees it.
  // Every write first checks that the file is still the one opened: a store deleted (or
  // replaced) while the game runs is written anew at its path with every value it held.
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) override;
  void setInt(const std::string& key, std::int64_t value) override;
  // One transaction for all the entries; on failure none is saved and all are kept in
  // memory, as for a failed setInt.
  void setInts(std::span<const Entry> entries) override;
  bool saved(const std::string& key) const override { return unsaved_.count(key) == 0; }

  const std::filesystem::path& path() const { return path_; }
  // The open connection, for the tables that live beside the keys in the same file (the
  // game history, history/history_table.h). It changes when the file is written anew.
  sqlite3* connection() const { return db_; }
  // Values whose write failed and that live only in memory.
  const std::map<std::string, std::int64_t>& unsaved() const { return unsaved_; }

 private:
  SqliteStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* get, sqlite3_stmt* set, Options options);
  int writeOne(const std::string& key, std::int64_t value);
  // Notices a file that was deleted or replaced since it was opened and writes a new one
  // at the path holding every value of the old (still open) file and of unsaved_; false
  // when no new file could be made (the values stay in unsaved_).
  bool recreateIfGone();
  bool stillAtPath() const;
  // One transaction; on failure the entries are kept in memory (reported).
  bool writeAll(std::span<const Entry> entries);
  void keepInMemory(std::span<const Entry> entries, const std::string& why);
  std::filesystem::path path_;
  sqlite3* db_;
  sqlite3_stmt* get_;
  sqlite3_stmt* set_;
  std::map<std::string, std::int64_t> unsaved_;
  Options options_;
  // The file's identity when opened (device and inode), to notice it being deleted.
  unsigned long long device_ = 0, inode_ = 0;
};

// $XDG_DATA_HOME/brindlewick/store.db, else ~/.local/share/brindlewick/store.db; empty
// when neither variable gives an absolute folder (a relative one is not used: it would
// depend on where the program was started).
std::filesystem::path defaultStorePath();

// Where the store's file comes from: the user's data folder (the program's own file) or
// a name the user gave (--store).
enum class StoreOrigin { DataFolder, Named };

// The store the program runs on. A damaged database is renamed aside (its name gets
// ".corrupt-" and the time) and a fresh one is made in its place; so is any unreadable
// file in the data folder, which is the program's own. A file the user named that was
// never a database (a text, a link to one, a device), or a database of something else,
// is refused and left untouched. When no file can be used the game plays on a memory
// store. Every such case prints a clear console line; none stops the game.
std::unique_ptr<KeyValueStore> openStoreFile(const std::filesystem::path& path,
                                             StoreOrigin origin = StoreOrigin::DataFolder);

// The saved game in the file read into a store in memory, for a run that must never
// write a saved game (the demonstration): the file is opened read-only and as it stands
// (no journal is replayed or written beside it), and nothing is ever written to it. A file
// that is missing, no database, damaged or of another shape gives an empty store, with a
// console line, and is left untouched.
std::unique_ptr<MemoryStore> copyOfStoreFile(const std::filesystem::path& path);

// Why defaultStorePath() found no folder, for the console line ("" when it found one).
std::string whyNoStorePath();

// The SQLite URI of a file ("file:" and its absolute path, with '%', '?' and '#' escaped)
// followed by `query` ("?mode=ro", "?immutable=1").
std::string sqliteFileUri(const std::filesystem::path& path, std::string_view query);

}  // namespace bw
