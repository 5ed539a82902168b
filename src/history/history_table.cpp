#include "history/history_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>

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

// The daily deals' games, a few among many: their summary reads this index alone.
constexpr const char* kDailySql = "CREATE INDEX games_daily ON games (daily, outcome, score) WHERE daily <> ''";

// The running totals (statistics.h), written in each game's own transaction so that the
// statistics never read the games: one row a level played, and one row of totals.
constexpr const char* kLevelsSql =
    "CREATE TABLE games_by_level (level INTEGER PRIMARY KEY, plays INTEGER NOT NULL, wins INTEGER NOT NULL, "
    "best_score INTEGER NOT NULL, best_id INTEGER NOT NULL, best_ticks INTEGER NOT NULL, stars INTEGER NOT NULL, "
    "last_id INTEGER NOT NULL, last_scores TEXT NOT NULL)";
constexpr const char* kTotalsSql =
    "CREATE TABLE games_totals (id INTEGER PRIMARY KEY, games INTEGER NOT NULL, wins INTEGER NOT NULL, "
    "current_streak INTEGER NOT NULL, longest_streak INTEGER NOT NULL, ticks INTEGER NOT NULL, "
    "last_id INTEGER NOT NULL)";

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

// The schema texts of the history's tables and indexes, each none while missing.
struct OurSchema {
  std::optional<std::string> games, levels, totals, summaryIndex, dailyIndex;
};
OurSchema ourSchema(sqlite3* db) {
  OurSchema out;
  Statement s(db,
              "SELECT type, name, sql FROM sqlite_schema WHERE name IN "
              "('games', 'games_by_level', 'games_totals', 'games_summary', 'games_daily')");
  while (s && sqlite3_step(s.s) == SQLITE_ROW) {
    const std::string type = text(s.s, 0), name = text(s.s, 1);
    std::optional<std::string>* slot = type == "table" && name == "games"            ? &out.games
                                       : type == "table" && name == "games_by_level" ? &out.levels
                                       : type == "table" && name == "games_totals"   ? &out.totals
                                       : type == "index" && name == "games_summary"  ? &out.summaryIndex
                                       : type == "index" && name == "games_daily"    ? &out.dailyIndex
                                                                                     : nullptr;
    if (slot) *slot = text(s.s, 2);
  }
  return out;
}

int exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// A summary row read into a record (id, level, outcome, score, ticks, stars, daily); false
// when a value is out of what the game writes.
bool readSummaryRow(sqlite3_stmt* s, GameRecord& g) {
  const auto level = sqlite3_column_int64(s, 1), score = sqlite3_column_int64(s, 3), ticks = sqlite3_column_int64(s, 4),
             stars = sqlite3_column_int64(s, 5);
  const auto outcome = outcomeFromName(text(s, 2));
  if (!outcome || level < 1 || level > 9999 || score < 0 || score > 99'999'999 || ticks < 0 ||
      ticks > kMaxReplayTicks || stars < 0 || stars > 3) {
    return false;
  }
  g.id = sqlite3_column_int64(s, 0);
  g.level = static_cast<int>(level);
  g.outcome = *outcome;
  g.score = static_cast<int>(score);
  g.ticks = ticks;
  g.stars = static_cast<int>(stars);
  g.daily = text(s, 6);
  return true;
}

// Every game's summary row, oldest first (rows out of what the game writes left out); the
// step's code, SQLITE_DONE when all were read.
int readSummaries(sqlite3* db, const char* from, std::vector<GameRecord>& out) {
  Statement s(db, std::string("SELECT id, level, outcome, score, ticks, stars, daily FROM ") + from);
  if (!s) return sqlite3_errcode(db);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
    GameRecord g;
    if (readSummaryRow(s.s, g)) out.push_back(std::move(g));
  }
  std::sort(out.begin(), out.end(), [](const GameRecord& a, const GameRecord& b) { return a.id < b.id; });
  return rc;
}

// The running totals as they are kept: "1200 980 1430" for the last scores.
std::string scoresText(const std::vector<int>& scores) {
  std::string out;
  for (int v : scores) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}
bool parseScores(const std::string& text, std::vector<int>& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    int v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || v < 0 || v > 99'999'999 || out.size() >= Statistics::kLastScores) return false;
    out.push_back(v);
    p = next;
    if (p < end && *p++ != ' ') return false;
  }
  return true;
}

constexpr const char* kLevelColumns =
    "level, plays, wins, best_score, best_id, best_ticks, stars, last_id, last_scores";

// A level's running totals; false when a value is out of what the game writes.
bool readLevelRow(sqlite3_stmt* s, int& level, LevelStats& l) {
  for (int c = 0; c < 9; ++c) {
    if (sqlite3_column_type(s, c) != (c == 8 ? SQLITE_TEXT : SQLITE_INTEGER)) return false;
  }
  const auto v = [&](int c) { return sqlite3_column_int64(s, c); };
  if (v(0) < 1 || v(0) > 9999 || v(1) < 1 || v(1) > 1'000'000'000 || v(2) < 0 || v(2) > v(1) || v(3) < 0 ||
      v(3) > 99'999'999 || v(4) < 1 || v(5) < 0 || v(5) > kMaxReplayTicks || v(6) < 0 || v(6) > 3 || v(7) < 1) {
    return false;
  }
  level = static_cast<int>(v(0));
  l.plays = static_cast<int>(v(1));
  l.wins = static_cast<int>(v(2));
  l.bestScore = static_cast<int>(v(3));
  l.bestId = v(4);
  l.bestTicks = v(5);
  l.stars = static_cast<int>(v(6));
  l.lastId = v(7);
  return parseScores(text(s, 8), l.lastScores) && !l.lastScores.empty();
}

// The totals' row; false when it is missing or out of what the game writes.
bool readTotals(sqlite3* db, Statistics& st) {
  Statement s(db, "SELECT games, wins, current_streak, longest_streak, ticks, last_id FROM games_totals WHERE id = 1");
  if (!s || sqlite3_step(s.s) != SQLITE_ROW) return false;
  for (int c = 0; c < 6; ++c) {
    if (sqlite3_column_type(s.s, c) != SQLITE_INTEGER) return false;
  }
  const auto v = [&](int c) { return sqlite3_column_int64(s.s, c); };
  if (v(0) < 0 || v(0) > 1'000'000'000 || v(1) < 0 || v(1) > v(0) || v(2) < 0 || v(2) > v(1) || v(3) < v(2) ||
      v(3) > v(1) || v(4) < 0 || v(5) < 0) {
    return false;
  }
  Totals& t = st.totals;
  t.games = static_cast<int>(v(0));
  t.wins = static_cast<int>(v(1));
  t.currentStreak = static_cast<int>(v(2));
  t.longestStreak = static_cast<int>(v(3));
  t.ticksPlayed = v(4);
  st.lastId = v(5);
  return true;
}

// One level's running totals into `st`; false when its row is out of what the game writes
// (a level never played reads as none, and true).
bool readLevel(sqlite3* db, int level, Statistics& st) {
  Statement s(db, std::string("SELECT ") + kLevelColumns + " FROM games_by_level WHERE level = ?1");
  if (!s) return false;
  sqlite3_bind_int64(s.s, 1, level);
  const int rc = sqlite3_step(s.s);
  if (rc == SQLITE_DONE) return true;
  int read = 0;
  LevelStats l;
  if (rc != SQLITE_ROW || !readLevelRow(s.s, read, l) || read != level) return false;
  st.levels[level] = std::move(l);
  return true;
}

// Every level's running totals and the totals; false when any is out of what the game writes.
bool readStatistics(sqlite3* db, Statistics& st) {
  if (!readTotals(db, st)) return false;
  Statement s(db, std::string("SELECT ") + kLevelColumns + " FROM games_by_level");
  if (!s) return false;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
    int level = 0;
    LevelStats l;
    if (!readLevelRow(s.s, level, l)) return false;
    st.levels[level] = std::move(l);
  }
  return rc == SQLITE_DONE;
}

int writeLevel(sqlite3* db, int level, const LevelStats& l) {
  Statement s(db, std::string("INSERT OR REPLACE INTO games_by_level (") + kLevelColumns +
                      ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  if (!s) return sqlite3_errcode(db);
  const std::string scores = scoresText(l.lastScores);
  sqlite3_bind_int64(s.s, 1, level);
  sqlite3_bind_int64(s.s, 2, l.plays);
  sqlite3_bind_int64(s.s, 3, l.wins);
  sqlite3_bind_int64(s.s, 4, l.bestScore);
  sqlite3_bind_int64(s.s, 5, l.bestId);
  sqlite3_bind_int64(s.s, 6, l.bestTicks);
  sqlite3_bind_int64(s.s, 7, l.stars);
  sqlite3_bind_int64(s.s, 8, l.lastId);
  sqlite3_bind_text(s.s, 9, scores.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s.s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int writeTotals(sqlite3* db, const Statistics& st) {
  Statement s(db,
              "INSERT OR REPLACE INTO games_totals (id, games, wins, current_streak, longest_streak, ticks, last_id) "
              "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)");
  if (!s) return sqlite3_errcode(db);
  const Totals& t = st.totals;
  sqlite3_bind_int64(s.s, 1, t.games);
  sqlite3_bind_int64(s.s, 2, t.wins);
  sqlite3_bind_int64(s.s, 3, t.currentStreak);
  sqlite3_bind_int64(s.s, 4, t.longestStreak);
  sqlite3_bind_int64(s.s, 5, t.ticksPlayed);
  sqlite3_bind_int64(s.s, 6, st.lastId);
  const int rc = sqlite3_step(s.s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The running totals made again from every game, inside the caller's transaction.
int rebuildStatistics(sqlite3* db) {
  std::vector<GameRecord> games;
  int rc = readSummaries(db, "games", games);
  if (rc != SQLITE_DONE) return rc;
  const Statistics st = buildStatistics(games);
  rc = exec(db, "DELETE FROM games_by_level");
  for (auto it = st.levels.begin(); rc == SQLITE_OK && it != st.levels.end(); ++it) rc = writeLevel(db, it->first, it->second);
  if (rc == SQLITE_OK) rc = writeTotals(db, st);
  return rc;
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
  summaryKept_ = false;
  const std::string file = path_.string();
  auto say = [&](const std::string& line) {
    if (said_) return;
    said_ = true;
    console::log("history: " + line);
  };
  const int version = userVersion(db);
  const OurSchema ours = ourSchema(db);
  if (version > kSchemaVersion) {
    status_ = Status::Newer;
    say("the game history in " + file + " is of a newer version (" + std::to_string(version) +
        "); it is left as it is and no game is recorded in it by this version");
    return false;
  }
  if ((ours.games && *ours.games != kGamesSql) || (ours.levels && *ours.levels != kLevelsSql) ||
      (ours.totals && *ours.totals != kTotalsSql)) {
    status_ = Status::Damaged;
    say("the game history in " + file + " is not of the shape this version writes; it is left as it is, "
        "and no game is recorded in it");
    return false;
  }
  Statistics probe;
  const bool kept = version == kSchemaVersion && ours.games && ours.levels && ours.totals && readTotals(db, probe);
  if (kept) {
    status_ = Status::Ready;
    summaryKept_ = true;
    // The indexes, made again when they went missing (they only add).
    if (store_ && !ours.summaryIndex) exec(db, kSummarySql);
    if (store_ && !ours.dailyIndex) exec(db, kDailySql);
    return true;
  }
  if (!store_) {
    // Read as it stands: a file from before the history has no games, one from before the
    // running totals has its games alone.
    status_ = ours.games ? Status::Ready : Status::Failed;
    if (!ours.games) said_ = true;
    return status_ == Status::Ready;
  }
  // A file from before the history, or from before its running totals (or one whose
  // tables went missing): the tables, the totals built from the games, and the schema
  // version, in one transaction.
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && !ours.games) rc = exec(db, kGamesSql);
  if (rc == SQLITE_OK && !ours.summaryIndex) rc = exec(db, kSummarySql);
  if (rc == SQLITE_OK && !ours.dailyIndex) rc = exec(db, kDailySql);
  if (rc == SQLITE_OK && !ours.levels) rc = exec(db, kLevelsSql);
  if (rc == SQLITE_OK && !ours.totals) rc = exec(db, kTotalsSql);
  bool unreadable = false;
  if (rc == SQLITE_OK) {
    rc = rebuildStatistics(db);
    unreadable = rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
  }
  if (rc == SQLITE_OK) rc = exec(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    if (unreadable) {
      // Games it cannot read: left as they are, for good.
      status_ = Status::Damaged;
      say("the game history in " + file + " cannot be read (" + why + "); it is left as it is, and the keys play on");
      return false;
    }
    status_ = Status::Failed;
    checked_ = nullptr;  // try again at the next game
    say("cannot add the game history to " + file + ": " + why + "; the game plays on and records no game");
    said_ = false;
    return false;
  }
  status_ = Status::Ready;
  summaryKept_ = true;
  return true;
}

bool HistoryTable::add(GameRecord& g) {
  if (!store_ || !ready()) return false;
  sqlite3* db = connection();
  // The game's row and the running totals it changes: one transaction, synced in full
  // before it returns (a savepoint, so a caller's own transaction can hold many games).
  int rc = exec(db, "SAVEPOINT game");
  {
    Statement s(db,
                "INSERT INTO games (started_at, level, seed, ticks, outcome, score, cards, time_bonus, clearance_bonus, "
                "stars, charms, coins_before, coins_after, hearts_before, hearts_after, daily, version, help, events) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
    if (rc == SQLITE_OK && !s) rc = sqlite3_errcode(db);
    if (rc == SQLITE_OK) {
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
      rc = sqlite3_step(s.s);
      rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
  }
  const std::int64_t id = rc == SQLITE_OK ? sqlite3_last_insert_rowid(db) : 0;
  if (rc == SQLITE_OK && g.daily.empty()) {
    GameRecord counted = g;
    counted.id = id;
    Statistics st;
    if (readTotals(db, st) && readLevel(db, g.level, st)) {
      countGame(st, counted);
      rc = writeLevel(db, g.level, st.levels.at(g.level));
      if (rc == SQLITE_OK) rc = writeTotals(db, st);
    } else {
      // Totals out of what the game writes (an edited file): made again from the games.
      rc = rebuildStatistics(db);
    }
  }
  if (rc == SQLITE_OK) rc = exec(db, "RELEASE game");
  if (rc != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK TO game; RELEASE game");
    console::log("history: cannot record the game of level " + std::to_string(g.level) + " in " + path_.string() +
                 ": " + why);
    return false;
  }
  g.id = id;
  return true;
}

Statistics HistoryTable::statistics() {
  if (!ready() || !connection()) return {};
  Statistics st;
  if (summaryKept_ && readStatistics(connection(), st)) return st;
  // No running totals (a file read as it stands from before them), or totals out of what
  // the game writes: added up from the games.
  return buildStatistics(summaries());
}

std::vector<GameRecord> HistoryTable::dailyGames() {
  std::vector<GameRecord> out;
  if (!ready() || !connection()) return out;
  // The partial index holds the daily games alone, and all their summary needs; without
  // it (a file read as it stands from before it) this reads every game.
  const char* columns = "SELECT id, outcome, score, daily FROM games ";
  Statement indexed(connection(), std::string(columns) + "INDEXED BY games_daily WHERE daily <> '' ORDER BY id");
  Statement plain(connection(), indexed ? std::string() : std::string(columns) + "WHERE daily <> '' ORDER BY id");
  sqlite3_stmt* s = indexed ? indexed.s : plain.s;
  if (!s) return GameLog::dailyGames();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    GameRecord g;
    const auto outcome = outcomeFromName(text(s, 1));
    const auto score = sqlite3_column_int64(s, 2);
    // Out of what the game writes: left out, as summaries() leaves it out.
    if (!outcome || score < 0 || score > 99'999'999) continue;
    g.id = sqlite3_column_int64(s, 0);
    g.outcome = *outcome;
    g.score = static_cast<int>(score);
    g.daily = text(s, 3);
    out.push_back(std::move(g));
  }
  if (rc != SQLITE_DONE) return GameLog::dailyGames();  // the full read says what is wrong
  return out;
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
  // Rows out of what the game writes are left out, as games() leaves them out; a read
  // that fails goes to the full read, which says what is wrong.
  if (readSummaries(connection(), "games INDEXED BY games_summary", out) != SQLITE_DONE) return games();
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
