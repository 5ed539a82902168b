#pragma once
// What the world map's tests share: a saved game written before the program starts and
// read after it ends, scripts run through the real program on the map, the wall-clock
// times the scripts set, and an asset root with the shared dialogs' layouts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/sqlite_store.h"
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

// The layouts of the shared dialogs that the map opens. The build has them once the
// dialogs are in; until then the map's tests bring stand-ins with the same children.
inline const std::map<std::string, std::string>& dialogStandIns() {
  static const std::map<std::string, std::string> layouts = {
      {"Dialog",
       R"({"size": [360, 200], "anchor": [0.5, 0.5], "children": [
            {"name": "txt", "kind": "label", "size": [300, 90], "x": 180, "y": 130},
            {"name": "acceptBtn", "kind": "button", "image": "map/daily_btn.png", "x": 110, "y": 44},
            {"name": "cancelBtn", "kind": "button", "image": "map/daily_btn.png", "x": 250, "y": 44}]})"},
      {"BuyGold",
       R"({"size": [500, 320], "anchor": [0.5, 0.5], "children": [
            {"name": "tip", "kind": "label", "size": [440, 40], "x": 250, "y": 290},
            {"name": "main", "kind": "node", "size": [500, 320], "children": [
              {"name": "closeBtn", "kind": "button", "image": "map/hud_plus.png", "x": 480, "y": 300},
              {"name": "items", "kind": "node", "children": [
                {"name": "item1", "kind": "node", "x": 70, "children": [{"name": "numTxt", "kind": "label"},
                  {"name": "buyBtn", "kind": "button", "image": "map/daily_btn.png", "y": 60, "children": [{"name": "priceTxt", "kind": "label"}]}]},
                {"name": "item2", "kind": "node", "x": 190, "children": [{"name": "numTxt", "kind": "label"},
                  {"name": "buyBtn", "kind": "button", "image": "map/daily_btn.png", "y": 60, "children": [{"name": "priceTxt", "kind": "label"}]}]},
                {"name": "item3", "kind": "node", "x": 310, "children": [{"name": "numTxt", "kind": "label"},
                  {"name": "buyBtn", "kind": "button", "image": "map/daily_btn.png", "y": 60, "children": [{"name": "priceTxt", "kind": "label"}]}]},
                {"name": "item4", "kind": "node", "x": 430, "children": [{"name": "numTxt", "kind": "label"},
                  {"name": "buyBtn", "kind": "button", "image": "map/daily_btn.png", "y": 60, "children": [{"name": "priceTxt", "kind": "label"}]}]}]}]}]})"},
  };
  return layouts;
}

// A copy of the build's asset root (without the sounds, which the headless program never
// plays), with the shared dialogs' stand-ins where the build has no layout of that name.
class MapAssets {
 public:
  MapAssets() {
    static int serial = 0;
    dir_ = fs::temp_directory_path() / ("bw_map_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path from = fs::path(BW_BUILD_DIR) / "assets";
    for (const char* folder : {"data", "layouts", "clips", "images", "locales", "fonts"}) {
      if (fs::exists(from / folder)) fs::copy(from / folder, dir_ / folder, fs::copy_options::recursive);
    }
    fs::create_directories(dir_ / "layouts");
    for (const auto& [name, json] : dialogStandIns()) {
      const fs::path file = dir_ / "layouts" / (name + ".json");
      if (!fs::exists(file)) std::ofstream(file) << json;
    }
  }
  ~MapAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  MapAssets(const MapAssets&) = delete;
  MapAssets& operator=(const MapAssets&) = delete;
  const fs::path& root() const { return dir_; }

 private:
  fs::path dir_;
};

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

  // Runs the program headless on the world map with the script; `more` adds options.
  ProgramRun runMap(const std::string& script, const std::string& more = "") const {
    static int serial = 0;
    const fs::path file = dir_ / ("script" + std::to_string(++serial) + ".txt");
    std::ofstream(file) << script;
    return runProgram("--headless --map --store " + storePath().string() + " --script " + file.string() + " " + more);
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
