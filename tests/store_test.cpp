#include "services/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "services/sqlite_store.h"
#include "program_run.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("bw-store-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MemoryStore, GivesTheDefaultUntilWrittenThenTheLastValue) {
  MemoryStore s;
  EXPECT_EQ(s.getInt("userheart", 5), 5);
  s.setInt("userheart", 0);
  EXPECT_EQ(s.getInt("userheart", 5), 0);
  s.setInt("userheart", 3);
  EXPECT_EQ(s.getInt("userheart", 5), 3);
}

TEST(StoreSeam, ReplacementIsUsedAndNullRestoresTheBuiltInStore) {
  MemoryStore replacement;
  setStore(&replacement);
  store().setInt("fx", 0);
  EXPECT_EQ(replacement.getInt("fx", -1), 0);
  setStore(nullptr);
  EXPECT_NE(&store(), &replacement);
}

TEST_F(StoreFileTest, CreatesItsFolderAndKeepsValuesAcrossReopening) {
  const fs::path path = dir_ / "nested" / "store.db";
  const std::vector<std::pair<std::string, std::int64_t>> values = {
      {"usercoins", 1200},
      {"last_heart_time", -1},
      {"starreward_3", 1798765432},
      {"big", 9'000'000'000'000LL},
      // Keys are bound, never spliced into the statement text.
      {"s1'; DROP TABLE kv; --", 3},
      {"", 7},
  };
  {
    auto opened = SqliteStore::open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.store->getInt("usercoins", 0), 0);
    for (const auto& [key, value] : values) opened.store->setInt(key, value);
    opened.store->setInt("usercoins", 1300);  // overwrite keeps one row, the new value
  }
  auto reopened = SqliteStore::open(path);
  ASSERT_TRUE(reopened.store) << reopened.error;
  for (const auto& [key, value] : values) {
    EXPECT_EQ(reopened.store->getInt(key, -99), key == "usercoins" ? 1300 : value) << key;
  }
  EXPECT_EQ(reopened.store->getInt("o2", 0), 0);
}

TEST_F(StoreFileTest, CorruptFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
  fs::create_directories(dir_);
  const fs::path path = dir_ / "store.db";
  const std::string garbage(4096, 'x');
  std::ofstream(path, std::ios::binary) << garbage;

  console::Capture capture;
  auto s = openStoreFile(path);
  ASSERT_TRUE(s);
  EXPECT_TRUE(capture.containsSubstring("store.db.corrupt-"));

  auto aside = filesStartingWith("store.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), garbage);  // moved, not rewritten

  // The new file is a working store.
  s->setInt("usercoins", 40);
  s.reset();
  auto again = SqliteStore::open(path);
  ASSERT_TRUE(again.store) << again.error;
  EXPECT_EQ(again.store->getInt("usercoins", 0), 40);
}

TEST_F(StoreFileTest, UnusableLocationFallsBackToMemoryWithAConsoleLine) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "not a folder";
  console::Capture capture;
  auto s = openStoreFile(dir_ / "file" / "store.db");
  ASSERT_TRUE(s);
  EXPECT_NE(dynamic_cast<MemoryStore*>(s.get()), nullptr);
  EXPECT_TRUE(capture.containsSubstring("will not be saved"));
  s->setInt("userheart", 2);
  EXPECT_EQ(s->getInt("userheart", 5), 2);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "file"));  // nothing replaced
}

TEST_F(StoreFileTest, FailedWriteIsReportedAndStillSeenThisRunThenSavedOnceWritable) {
  const fs::path path = dir_ / "store.db";
  auto opened = SqliteStore::open(path, {.busyTimeoutMs = 20});
  ASSERT_TRUE(opened.store) << opened.error;
  auto& s = *opened.store;
  s.setInt("usercoins", 10);

  // Another process holding the write lock makes every write fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    console::Capture capture;
    s.setInt("usercoins", 20);
    EXPECT_TRUE(capture.containsSubstring("cannot save \"usercoins\""));
  }
  EXPECT_EQ(s.getInt("usercoins", 0), 20);
  EXPECT_EQ(s.unsaved().count("usercoins"), 1u);
  EXPECT_FALSE(s.saved("usercoins"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  s.setInt("usercoins", 30);
  EXPECT_TRUE(s.unsaved().empty());
  EXPECT_TRUE(s.saved("usercoins"));
  opened.store.reset();
  auto reopened = SqliteStore::open(path);
  ASSERT_TRUE(reopened.store);
  EXPECT_EQ(reopened.store->getInt("usercoins", 0), 30);
}

TEST_F(StoreFileTest, ValuesWrittenTogetherAreSavedTogetherOrNotAtAll) {
  const fs::path path = dir_ / "store.db";
  auto opened = SqliteStore::open(path, {.busyTimeoutMs = 20});
  ASSERT_TRUE(opened.store) << opened.error;
  auto& s = *opened.store;
  const KeyValueStore::Entry first[] = {{"userheart", 4}, {"last_heart_time", 1000}};
  s.setInts(first);

  // While another process holds the write lock the pair fails as a whole: the file keeps
  // the old pair, this run sees the new one.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const KeyValueStore::Entry second[] = {{"userheart", 5}, {"last_heart_time", -1}};
  {
    console::Capture capture;
    s.setInts(second);
    EXPECT_TRUE(capture.containsSubstring("cannot save \"userheart\" = 5, \"last_heart_time\" = -1"));
  }
  EXPECT_EQ(s.getInt("userheart", 0), 5);
  EXPECT_EQ(s.getInt("last_heart_time", 0), -1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    auto onDisk = SqliteStore::open(path);
    ASSERT_TRUE(onDisk.store);
    EXPECT_EQ(onDisk.store->getInt("userheart", 0), 4);
    EXPECT_EQ(onDisk.store->getInt("last_heart_time", 0), 1000);
  }

  // Once writable again the next pair lands whole.
  s.setInts(second);
  EXPECT_TRUE(s.unsaved().empty());
  opened.store.reset();
  auto reopened = SqliteStore::open(path);
  ASSERT_TRUE(reopened.store);
  EXPECT_EQ(reopened.store->getInt("userheart", 0), 5);
  EXPECT_EQ(reopened.store->getInt("last_heart_time", 0), -1);
}

TEST(StorePath, FollowsXdgDataHomeThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  std::string xdg = savedXdg ? savedXdg : "";
  std::string home = savedHome ? savedHome : "";

  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(defaultStorePath(), fs::path("/data/xdg/brindlewick/store.db"));
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(defaultStorePath(), fs::path("/home/p/.local/share/brindlewick/store.db"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_TRUE(defaultStorePath().empty());
  // Without a usable folder the console says which variable is wrong and how (a relative
  // folder was once reported as not set).
  struct Case {
    const char* xdg;
    const char* home;
    const char* why;
  };
  const Case cases[] = {
      {nullptr, nullptr, "XDG_DATA_HOME is not set and HOME is not set"},
      {nullptr, "rel/home", "XDG_DATA_HOME is not set and HOME is \"rel/home\", not an absolute folder"},
      {"", "", "XDG_DATA_HOME is \"\", not an absolute folder and HOME is \"\", not an absolute folder"},
  };
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_TRUE(defaultStorePath().empty()) << c.why;
    console::Capture capture;
    auto s = openStoreFile(defaultStorePath());
    EXPECT_NE(dynamic_cast<MemoryStore*>(s.get()), nullptr);
    EXPECT_TRUE(capture.containsSubstring(std::string("store: no folder for saved data (") + c.why + ")")) << c.why;
  }
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");

  if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

// --- crash safety --------------------------------------------------------------------

// Runs SQL on a database file directly, as another program would.
void runSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A file the user named with --store is theirs: unless it is a database of ours it is
// refused and left exactly as it was, and the game plays on in memory.
TEST_F(StoreFileTest, ANamedFileThatIsNoSavedGameIsRefusedAndLeftUntouched) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "notes.txt") << "shopping: eggs, flour\n";
  fs::create_symlink(dir_ / "notes.txt", dir_ / "link.db");
  runSql(dir_ / "other.db", "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')");
  struct Case {
    fs::path path;
    const char* line;
  };
  const Case cases[] = {{dir_ / "notes.txt", "is not a saved game (it is no database); it is left untouched"},
                        {dir_ / "link.db", "is not a saved game (it is no database); it is left untouched"},
                        {dir_ / "other.db", "is a database of something else (it has no saved game)"},
                        {"/dev/null", "is not a regular file; it is left untouched"}};
  for (const Case& c : cases) {
    const std::string before = c.path == "/dev/null" ? "" : readFile(c.path);
    console::Capture capture;
    auto s = openStoreFile(c.path, StoreOrigin::Named);
    ASSERT_NE(dynamic_cast<MemoryStore*>(s.get()), nullptr) << c.path;
    EXPECT_TRUE(capture.containsSubstring(c.path.string() + " " + c.line)) << c.path;
    EXPECT_TRUE(capture.containsSubstring("playing on with a store in memory")) << c.path;
    s->setInt("usercoins", 5);
    if (c.path != "/dev/null") {
      EXPECT_EQ(readFile(c.path), before) << c.path;
    }
  }
  EXPECT_TRUE(filesStartingWith("notes.txt.corrupt-").empty());
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.db"));

  // A damaged database is still one: it is kept aside and a new one made, as in the data
  // folder; an empty file or a new name becomes a store.
  std::string damaged = "SQLite format 3";
  damaged.push_back('\0');
  damaged += std::string(4000, 'x');
  std::ofstream(dir_ / "damaged.db", std::ios::binary) << damaged;
  std::ofstream(dir_ / "empty.db");
  for (const char* name : {"damaged.db", "empty.db", "new.db"}) {
    auto s = openStoreFile(dir_ / name, StoreOrigin::Named);
    EXPECT_NE(dynamic_cast<SqliteStore*>(s.get()), nullptr) << name;
  }
  ASSERT_EQ(filesStartingWith("damaged.db.corrupt-").size(), 1u);
  EXPECT_EQ(readFile(filesStartingWith("damaged.db.corrupt-")[0]), damaged);
}

// A saved game whose schema holds more than the game writes (a trigger that would rewrite
// other keys at every save, a view, another index, the table of another shape) is damaged:
// it is moved aside untouched, its triggers never ran, and a fresh store takes its place.
// A file the user named that holds another program's tables besides is left alone.
TEST_F(StoreFileTest, ASchemaBeyondTheGamesTableIsMovedAsideWithoutRunningAnyOfIt) {
  const std::string table = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                            "INSERT INTO kv VALUES ('usercoins', 7);";
  struct Case {
    const char* what;
    std::string sql;
    StoreOrigin origin;
    const char* line;
    bool movedAside;
  };
  const Case cases[] = {
      {"a trigger", table + "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 999 WHERE key = 'userheart'; END;",
       StoreOrigin::DataFolder, "it holds a trigger \"t\", which the game never writes", true},
      {"a trigger, named", table + "CREATE TRIGGER t BEFORE INSERT ON kv BEGIN SELECT 1; END;", StoreOrigin::Named,
       "it holds a trigger \"t\"", true},
      {"a view", table + "CREATE VIEW v AS SELECT * FROM kv;", StoreOrigin::DataFolder, "it holds a view \"v\"", true},
      {"an index", table + "CREATE INDEX i ON kv(value);", StoreOrigin::DataFolder, "it holds an index \"i\"", true},
      {"another shape",
       "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (length(randomblob(value)) > 0));",
       StoreOrigin::DataFolder, "it holds a table \"kv\" of another shape", true},
      {"another table", table + "CREATE TABLE notes (body TEXT);", StoreOrigin::DataFolder, "it holds a table \"notes\"",
       true},
      {"another table, named", table + "CREATE TABLE notes (body TEXT);", StoreOrigin::Named,
       "is a database of something else (it has tables the game never writes); it is left untouched", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = dir_ / "store.db";
    runSql(path, c.sql);
    const std::string before = readFile(path);
    console::Capture capture;
    auto s = openStoreFile(path, c.origin);
    EXPECT_TRUE(capture.containsSubstring(c.line));
    const auto aside = filesStartingWith("store.db.corrupt-");
    ASSERT_EQ(aside.size(), c.movedAside ? 1u : 0u);
    if (!c.movedAside) {
      EXPECT_NE(dynamic_cast<MemoryStore*>(s.get()), nullptr);
      EXPECT_EQ(readFile(path), before);
      continue;
    }
    EXPECT_EQ(readFile(aside[0]), before) << "moved, not rewritten";
    ASSERT_NE(dynamic_cast<SqliteStore*>(s.get()), nullptr);
    s->setInt("usercoins", 40);
    s->setInt("usercoins", 41);
    EXPECT_EQ(s->getInt("usercoins", 0), 41);
    EXPECT_EQ(s->getInt("userheart", -1), -1);
  }
}

// Triggers and views of a file stay off even where the schema check would let them by (a
// file changed by another program while the game holds it open).
TEST_F(StoreFileTest, TriggersAddedWhileTheStoreIsOpenDoNotRun) {
  fs::create_directories(dir_);
  const fs::path path = dir_ / "store.db";
  auto opened = SqliteStore::open(path);
  ASSERT_TRUE(opened.store) << opened.error;
  opened.store->setInt("usercoins", 1);
  runSql(path, "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 999 WHERE key = 'usercoins'; END;");
  opened.store->setInt("usercoins", 2);
  EXPECT_EQ(opened.store->getInt("usercoins", 0), 2);
}

// The store's file deleted while the game runs (alone, with its journal, or with its
// folder) is noticed at the next write, and the new file holds everything saved before.
TEST_F(StoreFileTest, AStoreDeletedWhileTheGameRunsIsWrittenAnewWithEverything) {
  const fs::path folder = dir_ / "data";
  const fs::path path = folder / "store.db";
  struct Case {
    const char* what;
    std::function<void()> remove;
  };
  const Case cases[] = {
      {"the file", [&] { fs::remove(path); }},
      {"the file and its journal",
       [&] {
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
       }},
      {"the folder", [&] { fs::remove_all(folder); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    auto opened = SqliteStore::open(path);
    ASSERT_TRUE(opened.store) << opened.error;
    SqliteStore& s = *opened.store;
    s.setInt("usercoins", 120);
    const KeyValueStore::Entry pair[] = {{"userheart", 3}, {"last_heart_time", 1000}};
    s.setInts(pair);
    c.remove();
    console::Capture capture;
    s.setInt("music", 40);
    EXPECT_TRUE(capture.containsSubstring(path.string() + " was deleted while the game ran")) << c.what;
    EXPECT_TRUE(s.unsaved().empty()) << c.what;
    s.setInt("fx", 30);  // and later writes go to the new file too

    auto reopened = SqliteStore::open(path);
    ASSERT_TRUE(reopened.store) << c.what << ": " << reopened.error;
    for (auto [key, value] : {std::pair{"usercoins", 120}, {"userheart", 3}, {"last_heart_time", 1000},
                              {"music", 40}, {"fx", 30}}) {
      EXPECT_EQ(reopened.store->getInt(key, -1), value) << c.what << ", " << key;
    }
  }
}

// A value another program stored that is not a whole number is reported and read as the
// default; a whole number stored as a real reads as that number.
TEST_F(StoreFileTest, StoredValuesThatAreNoWholeNumbersReadAsTheDefault) {
  fs::create_directories(dir_);
  const fs::path path = dir_ / "store.db";
  { ASSERT_TRUE(SqliteStore::open(path).store); }
  runSql(path, "INSERT INTO kv VALUES ('text', 'abc'), ('huge', 1e300), ('half', 2.5), ('real', 7.0), "
               "('blob', x'00ff'), ('nan', -1e999)");
  auto opened = SqliteStore::open(path);
  ASSERT_TRUE(opened.store);
  console::Capture capture;
  for (const char* key : {"text", "huge", "half", "blob", "nan"}) {
    EXPECT_EQ(opened.store->getInt(key, 5), 5) << key;
    EXPECT_TRUE(capture.containsSubstring(std::string("\"") + key + "\" in " + path.string() + " holds '")) << key;
  }
  EXPECT_TRUE(capture.containsSubstring("holds 'abc', not a whole number; using 5"));
  EXPECT_EQ(opened.store->getInt("real", 5), 7);
}

// The kill test itself is tools/store_kill (the keys and the game history), which the long
// run uses with 1000 kills; here a shorter run of it.
TEST_F(StoreFileTest, AcknowledgedWritesSurviveKillsAtRandomMoments) {
  fs::create_directories(dir_);
  const std::string tool = std::string(BW_BUILD_DIR) + "/tools/store_kill/store_kill";
  const auto run = test_support::runShell(tool + " 200 " + dir_.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("store_kill: 200 kills, "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" acknowledged games, 0 lost, 0 integrity failures"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(" 0 acknowledged writes"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(" 0 acknowledged games"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace bw
