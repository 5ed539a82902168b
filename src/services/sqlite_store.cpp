// The store on disk and the ways the program opens its file: the store itself, the
// recovery of a damaged file, a file the user named, and the read-only copy for the
// demonstration. One file, a little over 500 lines, because all of them share the schema
// check and the error wording of the SQLite helpers at the top; apart, those helpers
// would need a header of their own that nothing else should include.
#include "services/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include "core/console.h"
#include "services/clock.h"

namespace bw {
namespace {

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

bool identity(const std::filesystem::path& path, unsigned long long& device, unsigned long long& inode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = static_cast<unsigned long long>(st.st_dev);
  inode = static_cast<unsigned long long>(st.st_ino);
  return true;
}

// The one table the game keeps, as the file's schema records it.
constexpr const char* kTableSql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// What a file's schema holds beyond the game's own table and its key index.
struct Schema {
  bool hasOurs = false;  // a table named kv, whatever its shape
  int otherTables = 0;
  std::string beyond;  // the first thing found beyond ("a trigger \"t\""), empty when none
};

int readSchema(sqlite3* db, Schema& schema) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = text(0), name = text(1), table = text(2), sql = text(3);
    if (type == "table" && name == "kv") schema.hasOurs = true;
    // The game history's tables sit beside the keys (history/history_table.h checks
    // their shape and leaves one it cannot read alone).
    const bool ours = (type == "table" && name == "kv" && sql == kTableSql) ||
                      (type == "index" && name == "sqlite_autoindex_kv_1" && table == "kv" &&
                       sqlite3_column_type(stmt, 3) == SQLITE_NULL) ||
                      (type == "table" && (name == "games" || name == "games_by_level" || name == "games_totals")) ||
                      (type == "index" && table == "games");
    if (ours) continue;
    if (type == "table" && name != "kv") ++schema.otherTables;
    if (schema.beyond.empty()) {
      std::string shown = name.size() > 40 ? name.substr(0, 40) + "..." : name;
      schema.beyond = "a" + std::string(type == "index" ? "n " : " ") + type + " \"" + shown + "\"" +
                      (type == "table" && name == "kv" ? " of another shape" : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* get, sqlite3_stmt* set,
                         Options options)
    : path_(std::move(path)), db_(db), get_(get), set_(set), options_(options) {
  identity(path_, device_, inode_);
}

SqliteStore::~SqliteStore() {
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
  // A saved game is outside input: a file may carry triggers and views that every write
  // or read would run (rewriting other keys, or taking seconds and gigabytes). They are
  // off, and so are writes to the schema itself.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  auto fail = [&](int code, const std::string& what) {
    result.error = what + " " + path.string() + ": " + describe(db, code);
    result.corrupt = isCorruption(code);
    sqlite3_close(db);
    return std::move(result);
  };

  // A file that is not a database fails on the first statement that reads it. The check
  // covers the keys' table (and the file's schema): the game history beside it can hold
  // tens of megabytes, which a check of the whole file would read at every start; the
  // history says so itself when a page of its own turns out damaged.
  Schema schema;
  rc = readSchema(db, schema);
  if (rc != SQLITE_OK) return fail(rc, "cannot read");
  std::string check;
  rc = execText(db, schema.hasOurs ? "PRAGMA quick_check(kv)" : "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "cannot read");
  if (check != "ok") {
    result.error = "damaged database " + path.string() + ": " + check;
    result.corrupt = true;
    sqlite3_close(db);
    return result;
  }
  // The schema must be what the game writes and nothing more.
  if (options.refuseForeign && schema.otherTables > 0) {
    // A file the user named that holds tables of its own belongs to another program.
    result.error = path.string() + " is a database of something else (" +
                   (schema.hasOurs ? "it has tables the game never writes" : "it has no saved game") +
                   "); it is left untouched";
    sqlite3_close(db);
    return result;
  }
  if (!schema.beyond.empty()) {
    result.error = "damaged database " + path.string() + ": it holds " + schema.beyond + ", which the game never writes";
    result.corrupt = true;
    sqlite3_close(db);
    return result;
  }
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
    sqlite3_finalize(get);
    return fail(rc, "cannot prepare");
  }
  result.store.reset(new SqliteStore(path, db, get, set, options));
  return result;
}

std::int64_t SqliteStore::getInt(const std::string& key, std::int64_t defaultValue) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::int64_t value = defaultValue;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const int type = sqlite3_column_type(get_, 0);
    const double real = type == SQLITE_FLOAT ? sqlite3_column_double(get_, 0) : 0;
    // A real that is a whole number within the 64-bit range reads as that number.
    if (type == SQLITE_INTEGER || (type == SQLITE_FLOAT && real == std::floor(real) && real >= -9.2e18 && real <= 9.2e18)) {
      value = sqlite3_column_int64(get_, 0);
    } else {
      const unsigned char* t = sqlite3_column_text(get_, 0);
      std::string shown = t ? reinterpret_cast<const char*>(t) : "NULL";
      if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
      console::log("store: \"" + key + "\" in " + path_.string() + " holds '" + shown +
                   "', not a whole number; using " + std::to_string(defaultValue));
    }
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

bool SqliteStore::stillAtPath() const {
  unsigned long long device = 0, inode = 0;
  return identity(path_, device, inode) && device == device_ && inode == inode_;
}

bool SqliteStore::recreateIfGone() {
  if (stillAtPath()) return true;
  std::error_code ec;
  const bool deleted = !std::filesystem::exists(path_, ec);
  console::log("store: " + path_.string() + (deleted ? " was deleted" : " was replaced") +
               " while the game ran; writing a new store there with everything this run holds");
  // The old file is still open, so every value it holds can still be read.
  std::map<std::string, std::int64_t> values;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr) == SQLITE_OK) {
    while (sqlite3_step(all) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(all, 0);
      if (k) values[reinterpret_cast<const char*>(k)] = sqlite3_column_int64(all, 1);
    }
  }
  sqlite3_finalize(all);
  for (const auto& [key, value] : unsaved_) values[key] = value;
  unsaved_ = values;  // until they are on disk again
  // A journal left at the path belonged to the file that is gone.
  if (deleted) {
    for (const char* companion : {"-wal", "-shm", "-journal"}) std::filesystem::remove(withSuffix(path_, companion), ec);
  }
  auto fresh = open(path_, options_);
  if (!fresh.store) {
    console::log("store: cannot write a new store: " + fresh.error);
    return false;
  }
  std::swap(db_, fresh.store->db_);
  std::swap(get_, fresh.store->get_);
  std::swap(set_, fresh.store->set_);
  device_ = fresh.store->device_;
  inode_ = fresh.store->inode_;
  std::vector<Entry> entries(values.begin(), values.end());
  return writeAll(entries);
}

void SqliteStore::keepInMemory(std::span<const Entry> entries, const std::string& why) {
  std::string keys;
  for (const auto& [key, value] : entries) {
    unsaved_[key] = value;
    keys += (keys.empty() ? "\"" : ", \"") + key + "\" = " + std::to_string(value);
  }
  console::log("store: cannot save " + keys + " to " + path_.string() + ": " + why +
               "; kept in memory for this run only");
}

bool SqliteStore::writeAll(std::span<const Entry> entries) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
    rc = writeOne(entries[i].first, entries[i].second);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const auto& entry : entries) unsaved_.erase(entry.first);
    return true;
  }
  const std::string why = describe(db_, rc);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  keepInMemory(entries, why);
  return false;
}

void SqliteStore::setInt(const std::string& key, std::int64_t value) {
  const Entry entry{key, value};
  if (!recreateIfGone()) {
    keepInMemory({&entry, 1}, "the file is gone");
    return;
  }
  int rc = writeOne(key, value);
  if (rc == SQLITE_DONE) {
    unsaved_.erase(key);
    return;
  }
  keepInMemory({&entry, 1}, describe(db_, rc));
}

void SqliteStore::setInts(std::span<const Entry> entries) {
  if (!recreateIfGone()) {
    keepInMemory(entries, "the file is gone");
    return;
  }
  writeAll(entries);
}

namespace {

// The folder saved data goes under, from XDG_DATA_HOME or HOME (absolute ones only: a
// relative one would depend on where the program was started); empty with the reason.
std::filesystem::path dataHome(std::string* why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const auto usable = [](const char* v) { return v != nullptr && std::filesystem::path(v).is_absolute(); };
  if (usable(xdg)) return xdg;
  if (usable(home)) return std::filesystem::path(home) / ".local" / "share";
  if (why) {
    const auto describe = [](const char* name, const char* v) {
      return std::string(name) + (v == nullptr ? " is not set" : std::string(" is \"") + v + "\", not an absolute folder");
    };
    *why = describe("XDG_DATA_HOME", xdg) + " and " + describe("HOME", home);
  }
  return {};
}

}  // namespace

std::filesystem::path defaultStorePath() {
  std::filesystem::path base = dataHome(nullptr);
  return base.empty() ? base : base / "brindlewick" / "store.db";
}

std::string sqliteFileUri(const std::filesystem::path& path, std::string_view query) {
  std::error_code ec;
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(path, ec).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  uri += query;
  return uri;
}

std::string whyNoStorePath() {
  std::string why;
  dataHome(&why);
  return why;
}

namespace {

// Renames the file (and its journal companions, which belong to it) out of the way.
// Returns the new name, or empty when the rename failed.
std::filesystem::path moveAside(const std::filesystem::path& path) {
  std::string stamp = ".corrupt-" + std::to_string(clock().nowSeconds());
  std::filesystem::path target = withSuffix(path, stamp);
  // The non-throwing forms: a name made too long by the suffix is an error of the rename
  // below, said on the console, not an exception.
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec); ++n) {
    target = withSuffix(path, stamp + "-" + std::to_string(n));
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    console::log("store: cannot move " + path.string() + " aside: " + ec.message());
    return {};
  }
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

// Whether a file the user named was never a database: anything but an empty file or one
// that starts as every SQLite database does. A folder or a device is not one either.
bool neverADatabase(const std::filesystem::path& path, std::string& what) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  if (!std::filesystem::is_regular_file(path, ec)) {
    what = "is not a regular file";
    return true;
  }
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[sizeof kHeader] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(head, sizeof head);
  const auto got = in.gcount();
  if (got == 0) return false;  // empty: a new store may be made in it
  if (got == static_cast<std::streamsize>(sizeof head) && std::equal(head, head + sizeof head, kHeader)) return false;
  what = "is not a saved game (it is no database)";
  return true;
}

}  // namespace

std::unique_ptr<KeyValueStore> openStoreFile(const std::filesystem::path& path, StoreOrigin origin) {
  if (path.empty()) return memoryFallback("no folder for saved data (" + whyNoStorePath() + ")");
  SqliteStore::Options options;
  if (origin == StoreOrigin::Named) {
    // A file the user named is theirs: unless it is a database, it is not touched at all.
    std::string what;
    if (neverADatabase(path, what)) return memoryFallback(path.string() + " " + what + "; it is left untouched");
    options.refuseForeign = true;
  }
  auto opened = SqliteStore::open(path, options);
  if (opened.store) return std::move(opened.store);
  if (!opened.corrupt) return memoryFallback(opened.error);

  console::log("store: " + opened.error);
  std::filesystem::path aside = moveAside(path);
  if (aside.empty()) return memoryFallback("the damaged file stays where it is, untouched");
  console::log("store: the damaged file was kept as " + aside.string() + "; starting a new store");
  auto fresh = SqliteStore::open(path, options);
  if (fresh.store) return std::move(fresh.store);
  return memoryFallback(fresh.error);
}

std::unique_ptr<MemoryStore> copyOfStoreFile(const std::filesystem::path& path) {
  auto copy = std::make_unique<MemoryStore>();
  auto refuse = [&](const std::string& why) {
    console::log("store: " + why + "; playing on an empty store in memory, and " + path.string() +
                 " is left untouched");
    return std::move(copy);
  };
  std::string what;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return refuse(path.string() + " does not exist");
  if (neverADatabase(path, what)) return refuse(path.string() + " " + what);
  // "immutable": read as it stands, with no lock, journal or shared-memory file made.
  const std::string uri = sqliteFileUri(path, "?immutable=1");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = describe(db, rc);
    sqlite3_close(db);
    return refuse("cannot open " + path.string() + ": " + why);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  std::string check;
  rc = execText(db, "PRAGMA quick_check", &check);
  Schema schema;
  if (rc == SQLITE_OK && check == "ok") rc = readSchema(db, schema);
  std::string why = rc != SQLITE_OK ? describe(db, rc)
                    : check != "ok" ? "it is damaged (" + check + ")"
                    : !schema.beyond.empty() ? "it holds " + schema.beyond + ", which the game never writes"
                                             : "";
  sqlite3_stmt* all = nullptr;
  if (why.empty() && schema.hasOurs) {
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE typeof(value) = 'integer'", -1, &all, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(all) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(all, 0);
      if (key) copy->setInt(reinterpret_cast<const char*>(key), sqlite3_column_int64(all, 1));
    }
    if (rc != SQLITE_OK) why = describe(db, rc);
    sqlite3_finalize(all);
  }
  sqlite3_close(db);
  if (!why.empty()) {
    copy = std::make_unique<MemoryStore>();
    return refuse("cannot read " + path.string() + ": " + why);
  }
  console::log("store: playing on a copy of " + path.string() + " in memory; nothing is written to it");
  return copy;
}

}  // namespace bw
