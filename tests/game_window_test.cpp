// The game screen in a real window on a virtual display: level 1 played with the mouse, a
// click anywhere closing the help, then a click on each of its two cards, the window made
// larger between the two; and the window closed, or the program terminated, in the middle
// of a level and on the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "map_test_support.h"
#include "window_run.h"

namespace bw {
namespace {

TEST(GameWindow, LevelOneIsPlayedByMouseClicksOnItsTwoCards) {
  if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  test_support::MapRunFolder folder;
  // Window pixels have y downwards: design y = 480 - window y. The cards of level 1 lie
  // with their centres at (312, 279) and (177, 279); the help before the first deal takes
  // a click anywhere. At 1200 x 720 the second card's centre is at window (266, 302).
  const std::string script = (folder.storePath().parent_path() / "input.txt").string();
  std::ofstream(script) << "wait 10\n"
                           "click 700 420\n"
                           "wait 20\n"
                           "click 312 201\n"
                           "wait 3\n"
                           "resize 1200 720\n"
                           "wait 3\n"
                           "click 266 302\n"
                           "wait 60\n"
                           "close\n";
  const auto run = test_support::runOnOwnDisplay(
      "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " +
      std::string(BW_BINARY) + " --level 1 --trace-touches --input-events " + script + " --store " +
      folder.storePath().string(),
      "1280x1024x24");
  EXPECT_EQ(run.status, 0) << run.output;
  // In this order: the help closed, each card tapped and taken by the rules (the second
  // in the larger window), the match of 11 that clears the level.
  std::size_t at = 0;
  for (const char* line : {"Game: level 1,", "touch ended 700.0 60.0", "GameEngine:setModeToEnable", "touch ended 312.0 279.0",
                           "action : card 1", "TotalSelect: 1", "touch ended 177.3 278.7", "action : card 2",
                           "TotalSelect: 11", "increaseScore to score=200"}) {
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found;
  }
  EXPECT_EQ(folder.saved("tipshow"), 1);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The window manager's close and SIGTERM in the middle of a level leave it: the heart is
// written before the program exits (status 0, nothing lost but the heart). On the map
// they quit at once and take nothing.
TEST(GameWindow, ClosingOrTerminatingDuringALevelTakesTheHeartOnTheMapNothing) {
  if (!test_support::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  struct Case {
    const char* what;
    std::string options;
    std::string signal;
    long long hearts;
  };
  const std::vector<Case> cases = {
      {"the window manager's close during a level", "--level 3", "", 4},
      {"SIGTERM during a level", "--level 3", "TERM", 4},
      {"the window manager's close on the map", "--map", "", -1},
      {"SIGTERM on the map", "--map", "TERM", -1},
  };
  for (const Case& c : cases) {
    test_support::MapRunFolder folder;
    folder.save({{"tipshow", 1}});
    const std::string input = (folder.storePath().parent_path() / "input.txt").string();
    // The level's cards are in play after 60 frames; the close comes then, or the signal.
    std::ofstream(input) << "wait 60\n" << (c.signal.empty() ? "close\n" : "wait 100000\n");
    const std::string args = c.options + " --seed 11 --trace-touches --input-events " + input + " --store " +
                             folder.storePath().string() + (c.signal.empty() ? "" : " --frames 100000");
    const auto run = c.signal.empty() ? test_support::runInWindow(args)
                                      : test_support::runInWindow(args, "1920x1080x24", c.signal,
                                                                  c.options == "--map" ? "first frame presented"
                                                                                       : "setModeToEnable, end");
    EXPECT_EQ(run.status, 0) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find("window closed after"), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(folder.saved("userheart", -1), c.hearts) << c.what << "\n" << run.output;
  }
}

}  // namespace
}  // namespace bw
