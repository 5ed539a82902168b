#pragma once
// A saved-game file for the history's tests: a folder of its own for it, and its rows read
// as text with a connection of its own (what another program would do).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bw::test_support {

// The rows `statement` gives on the file, one line a row, its values joined by '|' (NULL
// for none). Read-write unless `readOnly`, so a test can also change the file with it.
inline std::string sqlText(const std::filesystem::path& file, const std::string& statement, bool readOnly = false) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                  nullptr);
  std::string out;
  sqlite3_exec(
      db, statement.c_str(),
      [](void* o, int n, char** values, char**) {
        auto& s = *static_cast<std::string*>(o);
        for (int i = 0; i < n; ++i) s += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        s += "\n";
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

// A fixture with a fresh folder (removed at the end) and the saved game's path in it.
class SavedGameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bw-saved-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = dir_ / "store.db";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string sql(const std::string& statement) { return sqlText(path_, statement); }

  std::filesystem::path dir_, path_;
};

}  // namespace bw::test_support
