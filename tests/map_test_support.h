#pragma once
// What the world map's tests share: a saved game written before the program starts and
// read after it ends, scripts run through the real program on the map, and the
// wall-clock times the scripts set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "services/sqlite_store.h"
#include "program_run.h"

namespace bw::test_support {

namespace fs = std::filesystem;

// 2027-01-15 08:00:00 UTC: a plain morning, far from midnight.
inline constexpr long long kMorning = 1800000000;

// "%Y%m%d" of a time, as the automation clock gives it (UTC).
inline std::string dateOf(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &parts);
  return text;
}

// A folder for one test: its saved game and its scripts.
class MapRunFolder {
 public:
  MapRunFolder() {
    static int serial = 0;
    dir_ = fs::temp_directory_path() / ("bw_map_run_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~MapRunFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  MapRunFolder(const MapRunFolder&) = delete;
  MapRunFolder& operator=(const MapRunFolder&) = delete;

  fs::path storePath() const { return dir_ / "saved.db"; }

  // Writes saved keys before a run.
  void save(const std::vector<std::pair<std::string, long long>>& keys) const {
    auto opened = SqliteStore::open(storePath());
    ASSERT_TRUE(opened.store) << opened.error;
    for (const auto& [key, value] : keys) opened.store->setInt(key, value);
  }
  // A saved key after a run.
  long long saved(const std::string& key, long long fallback = -999999) const {
    auto opened = SqliteStore::open(storePath());
    EXPECT_TRUE(opened.store) << opened.error;
    return opened.store ? opened.store->getInt(key, fallback) : fallback;
  }

  // Runs the program headless with the script from the title screen, or with runMap on
  // the world map; `more` adds options.
  ProgramRun runProgram(const std::string& script, const std::string& more = "") const {
    static int serial = 0;
    const fs::path file = dir_ / ("script" + std::to_string(++serial) + ".txt");
    std::ofstream(file) << script;
    return test_support::runProgram("--headless --store " + storePath().string() + " --script " + file.string() +
                                    " " + more);
  }
  ProgramRun runMap(const std::string& script, const std::string& more = "") const {
    return runProgram(script, "--map " + more);
  }

 private:
  fs::path dir_;
};

// The run ended with every check of its script met.
inline ::testing::AssertionResult scriptPassed(const ProgramRun& run) {
  if (run.status == 0 && run.output.find("script: done, 0 failures") != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "status " << run.status << "\n" << run.output;
}

}  // namespace bw::test_support
