/*
 * Keeps integer values under string keys in an SQLite file and falls back to memory when the file
 * cannot be used. openStoreFile is the way in: it opens the database, moves a corrupt one aside
 * and tries once more, and otherwise gives a store in memory. An open store reads and writes
 * through two prepared statements that it holds until destroyed. Values that fail to be written go
 * into unsaved_, which reads consult before the file, so the running program still sees its latest
 * values.
 */
#include "host/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/console.h"
#include "host/clock.h"

namespace bw {
namespace {

// SQLite's extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(" (") + detail + ")";
  }
  return text;
}

// Runs one statement that returns at most one text row; gives the sqlite code.
int execText(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  // Steps to the end even after the first row is taken, since only the final code tells success
  // from failure; quick_check can give several rows.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstColumn != nullptr) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      *firstColumn = t ? reinterpret_cast<const char*>(t) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
  return std::filesystem::path(p.string() + suffix);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* get, sqlite3_stmt* set)
    : path_(std::move(path)), db_(db), get_(get), set_(set) {}

SqliteStore::~SqliteStore() {
  // sqlite3_close refuses to close a connection that still has unfinalized statements, so both go
  // first.
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_close(db_);
}

SqliteStore::OpenResult SqliteStore::open(const std::filesystem::path& path, Options options) {
  OpenResult result;
  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      result.error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
      return result;
    }
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    result.error = "cannot open " + path.string() + ": " + describe(db, rc);
    result.corrupt = isCorruption(rc);
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, options.busyTimeoutMs);

  auto fail = [&](int code, const std::string& what) {
    result.error = what + " " + path.string() + ": " + describe(db, code);
    result.corrupt = isCorruption(code);
    sqlite3_close(db);
    return std::move(result);
  };

  // A file that is not a database fails on the first statement that reads it.
  std::string check;
  rc = execText(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "cannot read");
  // Damage found by quick_check arrives as text with a successful code, so isCorruption would miss
  // it and the flag is set by hand.
  if (check != "ok") {
    result.error = "damaged database " + path.string() + ": " + check;
    result.corrupt = true;
    sqlite3_close(db);
    return result;
  }
  // SQLite may open a write-protected file read-only despite the READWRITE flag. corrupt is not
  // set here, so openStoreFile leaves the file in place.
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.error = path.string() + " is read-only";
    sqlite3_close(db);
    return result;
  }
  // WAL keeps writers from blocking readers; where the file system cannot do it the
  // rollback journal stays, which is just as safe with a full sync.
  std::string mode;
  rc = execText(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "cannot set up");
  rc = execText(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return fail(rc, "cannot set up");
  rc = execText(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  if (rc != SQLITE_OK) return fail(rc, "cannot set up");

  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &get, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db,
                            "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, &set, nullptr);
  }
  if (rc != SQLITE_OK) {
    // get is null if its own prepare failed, which finalize accepts; otherwise it must go before
    // fail closes the connection.
    sqlite3_finalize(get);
    return fail(rc, "cannot prepare");
  }
  result.store.reset(new SqliteStore(path, db, get, set));
  return result;
}

std::int64_t SqliteStore::getInt(const std::string& key, std::int64_t defaultValue) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::int64_t value = defaultValue;
  int rc = sqlite3_step(get_);
  // SQLITE_DONE means no such key and gives the default silently; other codes are logged and also
  // give the default.
  if (rc == SQLITE_ROW) {
    value = sqlite3_column_int64(get_, 0);
  } else if (rc != SQLITE_DONE) {
    console::log("store: cannot read \"" + key + "\" from " + path_.string() + ": " + describe(db_, rc) +
                 "; using " + std::to_string(defaultValue));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return value;
}

int SqliteStore::writeOne(const std::string& key, std::int64_t value) {
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(set_, 2, value);
  int rc = sqlite3_step(set_);
  sqlite3_reset(set_);
  sqlite3_clear_bindings(set_);
  return rc;
}

void SqliteStore::setInt(const std::string& key, std::int64_t value) {
  int rc = writeOne(key, value);
  if (rc == SQLITE_DONE) {
    unsaved_.erase(key);
    return;
  }
  unsaved_[key] = value;
  console::log("store: cannot save \"" + key + "\" = " + std::to_string(value) + " to " + path_.string() + ": " +
               describe(db_, rc) + "; kept in memory for this run only");
}

// Saves all entries or none in one transaction. On any failure, even of BEGIN or COMMIT, every
// entry goes to unsaved_, including those written before the rollback. With a repeated key the
// last value wins either way.
void SqliteStore::setInts(std::span<const Entry> entries) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
    rc = writeOne(entries[i].first, entries[i].second);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const auto& entry : entries) unsaved_.erase(entry.first);
    return;
  }
  // Taken before ROLLBACK, which would replace the connection's error message.
  const std::string why = describe(db_, rc);
  // Some errors make SQLite roll back by itself; autocommit is then on again and a second ROLLBACK
  // would only fail.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  std::string keys;
  for (const auto& [key, value] : entries) {
    unsaved_[key] = value;
    keys += (keys.empty() ? "\"" : ", \"") + key + "\" = " + std::to_string(value);
  }
  console::log("store: cannot save " + keys + " to " + path_.string() + ": " + why +
               "; kept in memory for this run only");
}

// Relative paths count as unset. With XDG_DATA_HOME unset and HOME=/home/u the result is
// /home/u/.local/share/brindlewick/store.db; with neither usable it is empty, which openStoreFile
// turns into a memory store.
std::filesystem::path defaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && std::filesystem::path(home).is_absolute()) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return base / "brindlewick" / "store.db";
}

namespace {

// Renames the file (and its journal companions, which belong to it) out of the way.
// Returns the new name, or empty when the rename failed.
std::filesystem::path moveAside(const std::filesystem::path& path) {
  // At second 1700 store.db becomes store.db.corrupt-1700, or store.db.corrupt-1700-1 if that name
  // is taken, so an earlier kept file is not overwritten.
  std::string stamp = ".corrupt-" + std::to_string(clock().nowSeconds());
  std::filesystem::path target = withSuffix(path, stamp);
  for (int n = 1; std::filesystem::exists(target); ++n) {
    target = withSuffix(path, stamp + "-" + std::to_string(n));
  }
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) {
    console::log("store: cannot move " + path.string() + " aside: " + ec.message());
    return {};
  }
  // Left behind, these would sit beside the new store.db under the very names SQLite looks for.
  // The suffix goes after the new name, so store.db-wal becomes store.db.corrupt-1700-wal and
  // still matches its database.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = withSuffix(path, companion);
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::rename(from, withSuffix(target, companion), ec);
    }
  }
  return target;
}

std::unique_ptr<KeyValueStore> memoryFallback(const std::string& why) {
  console::log("store: " + why + "; playing on with a store in memory: progress of this run will not be saved");
  return std::make_unique<MemoryStore>();
}

}  // namespace

std::unique_ptr<KeyValueStore> openStoreFile(const std::filesystem::path& path) {
  if (path.empty()) return memoryFallback("no folder for saved data (neither XDG_DATA_HOME nor HOME is set)");
  auto opened = SqliteStore::open(path);
  if (opened.store) return std::move(opened.store);
  // Only corruption justifies moving the file: a locked, read-only or unreachable one may be sound
  // and is left alone.
  if (!opened.corrupt) return memoryFallback(opened.error);

  console::log("store: " + opened.error);
  std::filesystem::path aside = moveAside(path);
  if (aside.empty()) return memoryFallback("the damaged file stays where it is, untouched");
  console::log("store: the damaged file was kept as " + aside.string() + "; starting a new store");
  // The failed open closed its connection before the move, so path is free and a new file is
  // created. A second failure goes to memory, without another move.
  auto fresh = SqliteStore::open(path);
  if (fresh.store) return std::move(fresh.store);
  return memoryFallback(fresh.error);
}

}  // namespace bw
