// The game screen in a real window on a virtual display: level 1 played with the mouse, a
// click anywhere closing the help, then a click on each of its two cards, the window made
// larger between the two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "map_test_support.h"

namespace bw {
namespace {

TEST(GameWindow, LevelOneIsPlayedByMouseClicksOnItsTwoCards) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  }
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
  const auto run = test_support::runShell(
      "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" flock /tmp/brindlewick-xvfb-tests.lock "
      "xvfb-run -a -s '-screen 0 1280x1024x24' " +
      std::string(BW_BINARY) + " --level 1 --trace-touches --input-events " + script + " --store " +
      folder.storePath().string());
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
