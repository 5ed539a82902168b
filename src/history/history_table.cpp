#include "history/history_table.h"

#include <sqlite3.h>

#include <algorithm>

#include "core/console.h"
#include "history/replay_file.h"
#include "services/sqlite_store.h"

namespace bw::history {
namespace {

// The table as the file's schema records it; a table named "games" of any other text is
// not ours to read or write.
constexpr const char* kGamesSql =
    "CREATE TABLE games (id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL, level INTEGER NOT NULL, "
    "seed INTEGER NOT NULL, ticks INTEGER NOT NULL, outcome TEXT NOT NULL, score INTEGER NOT NULL, "
    "cards INTEGER NOT NULL, time_bonus INTEGER NOT NULL, clearance_bonus INTEGER NOT NULL, "
    "stars INTEGER NOT NULL, charms TEXT NOT NULL, coins_before INTEGER NOT NULL, coins_after INTEGER NOT NULL, "
    "hearts_before INTEGER NOT NULL, hearts_after INTEGER NOT NULL, daily TEXT NOT NULL, version TEXT NOT NULL, "
    "help INTEGER NOT NULL, events BLOB NOT NULL)";

// What the statistics read, kept in an index of its own so that reading them does not
// read every game's inputs (a tenth of the pages with 100,000 games).
constexpr const char* kSummarySql =
    "CREATE INDEX games_summary ON games (level, outcome, score, ticks, stars, daily)";

bool hasSummaryIndex(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = 'games_summary'", -1, &s,
                     nullptr);
  bool found = false;
  if (s && sqlite3_step(s) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    found = t && std::string(reinterpret_cast<const char*>(t)) == kSummarySql;
  }
  sqlite3_finalize(s);
  return found;
}

constexpr const char* kColumns =
    "id, started_at, level, seed, ticks, outcome, score, cards, time_bonus, clearance_bonus, stars, charms, "
    "coins_before, coins_after, hearts_before, hearts_after, daily, version, help";

struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return s != nullptr; }
};

std::string text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
           : std::string();
}

int userVersion(sqlite3* db) {
  Statement s(db, "PRAGMA user_version");
  return s && sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int(s.s, 0) : -1;
}

// The schema text of the table named "games", or none.
std::optional<std::string> gamesSql(sqlite3* db) {
  Statement s(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'games'");
  if (s && sqlite3_step(s.s) == SQLITE_ROW) return text(s.s, 0);
  return std::nullopt;
}

// A row read into a record; false when a value is out of what the game writes (a
// damaged or edited row, which the statistics leave out).
bool readRow(sqlite3_stmt* s, GameRecord& g) {
  for (int c = 0; c < 19; ++c) {
    const int type = sqlite3_column_type(s, c);
    const bool isText = c == 5 || c == 11 || c == 16 || c == 17;
    if (type != (isText ? SQLITE_TEXT : SQLITE_INTEGER)) return false;
  }
  g.id = sqlite3_column_int64(s, 0);
  g.startedAt = sqlite3_column_int64(s, 1);
  const auto level = sqlite3_column_int64(s, 2);
  g.seed = static_cast<std::uint64_t>(sqlite3_column_int64(s, 3));
  g.ticks = sqlite3_column_int64(s, 4);
  const auto outcome = outcomeFromName(text(s, 5));
  const auto small = [&](int c, std::int64_t lo, std::int64_t hi, int& out) {
    const auto v = sqlite3_column_int64(s, c);
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  };
  if (!outcome || level < 1 || level > 9999 || g.ticks < 0 || g.ticks > kMaxReplayTicks) return false;
  g.level = static_cast<int>(level);
  g.outcome = *outcome;
  if (!small(6, 0, 99'999'999, g.score) || !small(7, 0, 99'999'999, g.cards) || !small(8, 0, 99'999'999, g.timeBonus) ||
      !small(9, 0, 99'999'999, g.clearanceBonus) || !small(10, 0, 3, g.stars)) {
    return false;
  }
  g.charms = text(s, 11);
  g.coinsBefore = sqlite3_column_int64(s, 12);
  g.coinsAfter = sqlite3_column_int64(s, 13);
  g.heartsBefore = sqlite3_column_int64(s, 14);
  g.heartsAfter = sqlite3_column_int64(s, 15);
  g.daily = text(s, 16);
  g.version = text(s, 17);
  g.help = sqlite3_column_int64(s, 18) != 0;
  return true;
}

}  // namespace

HistoryTable::HistoryTable(SqliteStore& store) : store_(&store), path_(store.path()) { ready(); }

HistoryTable::HistoryTable(sqlite3* own, std::filesystem::path path) : own_(own), path_(std::move(path)) {}

HistoryTable::~HistoryTable() { sqlite3_close(own_); }

sqlite3* HistoryTable::connection() const { return store_ ? store_->connection() : own_; }

std::unique_ptr<HistoryTable> HistoryTable::readOnly(const std::filesystem::path& path, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // No saved game yet: no games.
    auto none = std::unique_ptr<HistoryTable>(new HistoryTable(nullptr, path));
    none->status_ = Status::Ready;
    none->checked_ = nullptr;
    none->said_ = true;
    return none;
  }
  sqlite3* db = nullptr;
  // Read-only, and as the file stands: no journal is replayed or written beside it.
  const std::string uri = sqliteFileUri(path, "?mode=ro");
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    if (why) *why = "cannot read " + path.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  auto table = std::unique_ptr<HistoryTable>(new HistoryTable(db, path));
  table->ready();
  return table;
}

bool HistoryTable::ready() {
  sqlite3* db = connection();
  if (db == nullptr) return status_ == Status::Ready && store_ == nullptr;
  if (db == checked_) return status_ == Status::Ready;
  checked_ = db;
  const std::string file = path_.string();
  auto say = [&](const std::string& line) {
    if (said_) return;
    said_ = true;
    console::log("history: " + line);
  };
  const int version = userVersion(db);
  const auto sql = gamesSql(db);
  if (version > kSchemaVersion) {
    status_ = Status::Newer;
    say("the game history in " + file + " is of a newer version (" + std::to_string(version) +
        "); it is left as it is and no game is recorded in it by this version");
    return false;
  }
  if (sql && *sql != kGamesSql) {
    status_ = Status::Damaged;
    say("the game history in " + file + " is not of the shape this version writes; it is left as it is, "
        "and no game is recorded in it");
    return false;
  }
  if (sql && version == kSchemaVersion) {
    status_ = Status::Ready;
    // The statistics' index, made again when it went missing (it only adds).
    if (store_ && !hasSummaryIndex(db)) sqlite3_exec(db, kSummarySql, nullptr, nullptr, nullptr);
    return true;
  }
  if (!store_) {
    // Read as it stands: a file from before the history has no games.
    status_ = sql ? Status::Ready : Status::Failed;
    if (!sql) said_ = true;
    return status_ == Status::Ready;
  }
  // A file from before the history (or one whose table went missing): the table and the
  // schema version in one transaction.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !sql) rc = sqlite3_exec(db, kGamesSql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !hasSummaryIndex(db)) rc = sqlite3_exec(db, kSummarySql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    status_ = Status::Failed;
    checked_ = nullptr;  // try again at the next game
    say("cannot add the game history to " + file + ": " + why + "; the game plays on and records no game");
    said_ = false;
    return false;
  }
  status_ = Status::Ready;
  return true;
}

bool HistoryTable::add(GameRecord& g) {
  if (!store_ || !ready()) return false;
  sqlite3* db = connection();
  Statement s(db,
              "INSERT INTO games (started_at, level, seed, ticks, outcome, score, cards, time_bonus, clearance_bonus, "
              "stars, charms, coins_before, coins_after, hearts_before, hearts_after, daily, version, help, events) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
  if (!s) {
    console::log(std::string("history: cannot record the game: ") + sqlite3_errmsg(db));
    return false;
  }
  const std::string outcome(outcomeName(g.outcome));
  const std::string events = packEvents(g.events);
  sqlite3_bind_int64(s.s, 1, g.startedAt);
  sqlite3_bind_int64(s.s, 2, g.level);
  sqlite3_bind_int64(s.s, 3, static_cast<sqlite3_int64>(g.seed));
  sqlite3_bind_int64(s.s, 4, g.ticks);
  sqlite3_bind_text(s.s, 5, outcome.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.s, 6, g.score);
  sqlite3_bind_int64(s.s, 7, g.cards);
  sqlite3_bind_int64(s.s, 8, g.timeBonus);
  sqlite3_bind_int64(s.s, 9, g.clearanceBonus);
  sqlite3_bind_int64(s.s, 10, g.stars);
  sqlite3_bind_text(s.s, 11, g.charms.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.s, 12, g.coinsBefore);
  sqlite3_bind_int64(s.s, 13, g.coinsAfter);
  sqlite3_bind_int64(s.s, 14, g.heartsBefore);
  sqlite3_bind_int64(s.s, 15, g.heartsAfter);
  sqlite3_bind_text(s.s, 16, g.daily.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.s, 17, g.version.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(s.s, 18, g.help ? 1 : 0);
  sqlite3_bind_blob(s.s, 19, events.data(), static_cast<int>(events.size()), SQLITE_TRANSIENT);
  // One statement in autocommit is one transaction, synced in full before it returns.
  const int rc = sqlite3_step(s.s);
  if (rc != SQLITE_DONE) {
    console::log("history: cannot record the game of level " + std::to_string(g.level) + " in " +
                 path_.string() + ": " + sqlite3_errmsg(db));
    return false;
  }
  g.id = sqlite3_last_insert_rowid(db);
  return true;
}

std::vector<GameRecord> HistoryTable::games() {
  std::vector<GameRecord> out;
  if (!ready() || !connection()) return out;
  Statement s(connection(), std::string("SELECT ") + kColumns + " FROM games ORDER BY id");
  if (!s) return out;
  std::size_t skipped = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
    GameRecord g;
    if (readRow(s.s, g)) {
      out.push_back(std::move(g));
    } else {
      ++skipped;
    }
  }
  if (rc != SQLITE_DONE && !said_) {
    said_ = true;
    console::log("history: the game history in " + path_.string() + " cannot be read past game " +
                 std::to_string(out.empty() ? 0 : out.back().id) + " (" + sqlite3_errmsg(connection()) +
                 "); it is left as it is, and the keys play on");
  }
  if (skipped > 0) {
    console::log("history: " + std::to_string(skipped) + " recorded games hold values this version never writes; "
                 "they are left out and left as they are");
  }
  return out;
}

std::vector<GameRecord> HistoryTable::summaries() {
  if (!ready() || !connection() || !hasSummaryIndex(connection())) return games();
  std::vector<GameRecord> out;
  Statement s(connection(),
              "SELECT id, level, outcome, score, ticks, stars, daily FROM games INDEXED BY games_summary");
  if (!s) return games();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
    GameRecord g;
    const auto level = sqlite3_column_int64(s.s, 1), score = sqlite3_column_int64(s.s, 3),
               ticks = sqlite3_column_int64(s.s, 4), stars = sqlite3_column_int64(s.s, 5);
    const auto outcome = outcomeFromName(text(s.s, 2));
    // Out of what the game writes: left out, as games() leaves it out.
    if (!outcome || level < 1 || level > 9999 || score < 0 || score > 99'999'999 || ticks < 0 ||
        ticks > kMaxReplayTicks || stars < 0 || stars > 3) {
      continue;
    }
    g.id = sqlite3_column_int64(s.s, 0);
    g.level = static_cast<int>(level);
    g.outcome = *outcome;
    g.score = static_cast<int>(score);
    g.ticks = ticks;
    g.stars = static_cast<int>(stars);
    g.daily = text(s.s, 6);
    out.push_back(std::move(g));
  }
  if (rc != SQLITE_DONE) return games();  // let the full read say what is wrong
  std::sort(out.begin(), out.end(), [](const GameRecord& a, const GameRecord& b) { return a.id < b.id; });
  return out;
}

std::optional<GameRecord> HistoryTable::game(std::int64_t id) {
  if (!ready() || !connection()) return std::nullopt;
  Statement s(connection(), std::string("SELECT ") + kColumns + ", events FROM games WHERE id = ?1");
  if (!s) return std::nullopt;
  sqlite3_bind_int64(s.s, 1, id);
  if (sqlite3_step(s.s) != SQLITE_ROW) return std::nullopt;
  GameRecord g;
  if (!readRow(s.s, g) || sqlite3_column_type(s.s, 19) != SQLITE_BLOB) return std::nullopt;
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s.s, 19));
  auto events = unpackEvents(std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s.s, 19))));
  if (!events) return std::nullopt;
  g.events = std::move(*events);
  return g;
}

std::int64_t HistoryTable::lastId() {
  if (!ready() || !connection()) return 0;
  Statement s(connection(), "SELECT max(id) FROM games");
  return s && sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : 0;
}

}  // namespace bw::history
