// The balance tool run as a program: its table, its independence of the number of worker
// processes, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "program_run.h"

namespace bw {
namespace {

const std::string kTool = std::string(BW_BUILD_DIR) + "/tools/level_sim/level_sim";

// A two-level list: the first level and one small staggered layout.
std::string twoLevelList() {
  const auto path = std::filesystem::temp_directory_path() / ("bw_levels_" + std::to_string(::getpid()) + ".json");
  std::ofstream(path) << R"([
  {"layout": "1::0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,1,0,0,1,0,1,0,1,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0"},
  {"layout": "1::0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,1,0,1,0,1,0,1,0,0,0:0,0,1,0,1,0,1,0,1,0,1,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0:0,0,0,0,0,0,0,0,0,0,0,0,0"}
])";
  return path.string();
}

TEST(LevelSim, WritesTheSameTableWhateverTheNumberOfWorkers) {
  const std::string list = twoLevelList();
  const auto one = test_support::runShell(kTool + " --levels " + list + " --seeds 6 --jobs 1");
  const auto three = test_support::runShell(kTool + " --levels " + list + " --seeds 6 --jobs 3");
  std::filesystem::remove(list);
  ASSERT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(three.output, one.output);
  EXPECT_NE(one.output.find("## Episodes"), std::string::npos);
  // Level 1's fixed deck is always won with 200 points and nothing dealt.
  EXPECT_NE(one.output.find("| 1 | 1 | 4 | 4 | 100.0% | 200 | 0.0 | 150.5 | 0.0 |"), std::string::npos) << one.output;
  EXPECT_NE(one.output.find("| 2 | 1 | 9 |"), std::string::npos) << one.output;
}

TEST(LevelSim, RefusesBadOptionsAndAMissingList) {
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"--seeds 0", 2},
      {"--seeds many", 2},
      {"--jobs", 2},
      {"--colour red", 2},
      {"--levels /nonexistent/Levels.json --seeds 1", 1},
  };
  for (const Case& c : cases) {
    const auto run = test_support::runShell(kTool + " " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
  }
}

}  // namespace
}  // namespace bw
