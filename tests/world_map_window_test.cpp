// The world map in a real window on a virtual display: the mouse drags the map along and
// a click on a level button starts that level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "map_test_support.h"
#include "window_run.h"

namespace bw {
namespace {

TEST(WorldMapWindow, DraggingWithTheMouseScrollsAndAClickStartsTheLevelUnderIt) {
  if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  test_support::MapRunFolder folder;
  // Level 6 is open; the daily reward is taken (for the days around today, whatever the
  // local time zone), so nothing slides in over the map.
  std::vector<std::pair<std::string, long long>> keys = {{"first_open", 1}, {"s6", 2}};
  for (long long day : {-1, 0, 1}) keys.emplace_back("login" + test_support::dateOf(std::time(nullptr) + day * 86400), 1);
  folder.save(keys);
  // Window pixels have y downwards: design y = 480 - window y. The drag moves the map 400
  // points to the left and holds still before letting go, so it does not glide on; level
  // 6 (at x 580, y 250 in its episode, 100 below the view's foot) is then at (180, 150).
  const std::string script = (folder.storePath().parent_path() / "input.txt").string();
  std::ofstream(script) << "wait 5\n"
                           "down 700 280\n"
                           "move 600 280\nwait 1\nmove 500 280\nwait 1\nmove 400 280\nwait 1\nmove 300 280\n"
                           "wait 5\n"
                           "up 300 280\n"
                           "wait 5\n"
                           "click 180 330\n"
                           "wait 5\n"
                           "close\n";
  const auto run = test_support::runOnOwnDisplay(
      "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
      std::string(BW_BINARY) + " --map --trace-touches --input-events " + script + " --store " +
      folder.storePath().string(),
      "1024x768x24");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"touch began 700.0 200.0", "touch moved 300.0 200.0", "touch ended 300.0 200.0",
                           "touch ended 180.0 150.0", "Tag: 6"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  EXPECT_NE(run.output.find("Game: level 6,"), std::string::npos) << run.output;
  // The map saved where it was left: 400 points along.
  EXPECT_EQ(folder.saved("cof_x"), -400);
}

}  // namespace
}  // namespace bw
