// Reduced motion: the decorative motion goes (the logo's drop, the start button's spring,
// the pop-in's scaling, the flights of the pops), and the rules play exactly as before: the
// same seeded levels give the same console lines of the rules and the same scores.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "services/sqlite_store.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// What the rules print: the start of every console line written under cards/, data/ and
// game/, read from the sources so that a new line of the rules is compared too.
std::vector<std::string> rulesLinePrefixes() {
  std::set<std::string> prefixes;
  const std::regex literal(R"(console::log\(\"([^\"]{3,}))");
  for (const char* folder : {"cards", "data", "game"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(BW_SOURCE_DIR) / "src" / folder)) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string all = text.str();
      for (std::sregex_iterator it(all.begin(), all.end(), literal), end; it != end; ++it) prefixes.insert((*it)[1]);
    }
  }
  return {prefixes.begin(), prefixes.end()};
}

class ReducedMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir_ = fs::temp_directory_path() / ("bw_motion_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A saved game with reduced motion on or off (as the options panel stores it).
  fs::path storeWith(bool reduced) {
    const fs::path file = dir_ / (reduced ? "reduced.db" : "full.db");
    openStoreFile(file)->setInt("opt_reduced_motion", reduced ? 1 : 0);
    return file;
  }
  test_support::ProgramRun run(const std::string& args) { return test_support::runProgram(args); }

  fs::path dir_;
};

std::vector<std::string> rulesLines(const test_support::ProgramRun& run, const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const auto& line : run.lines()) {
    for (const auto& p : prefixes) {
      if (line.rfind(p, 0) == 0) {
        out.push_back(line);
        break;
      }
    }
  }
  return out;
}

TEST_F(ReducedMotion, TheSameSeededLevelsPlayAndScoreTheSame) {
  const auto prefixes = rulesLinePrefixes();
  ASSERT_GT(prefixes.size(), 10u);
  // The demonstration plays levels 2, 3 and 4 through the game screen's own taps.
  const std::string play = "--headless --lang en --demo --level 2 --seed 9 --frames 2500 --store ";
  const auto full = run(play + storeWith(false).string());
  const auto reduced = run(play + storeWith(true).string());
  ASSERT_EQ(full.status, 0) << full.output;
  ASSERT_EQ(reduced.status, 0) << reduced.output;
  EXPECT_NE(reduced.output.find("option reduced-motion on"), std::string::npos);

  const auto a = rulesLines(full, prefixes), b = rulesLines(reduced, prefixes);
  ASSERT_GT(a.size(), 100u);
  int levels = 0, scores = 0;
  for (const auto& line : a) {
    levels += line.rfind("Game: level ", 0) == 0;
    scores += line.rfind("increaseScore to score=", 0) == 0;
  }
  EXPECT_GE(levels, 3) << "two levels at least are played to their end";
  EXPECT_GE(scores, 10);
  EXPECT_EQ(a, b);
  // And the motion did go: fewer tweens moved things about.
  auto moves = [](const test_support::ProgramRun& r) {
    int n = 0;
    for (const auto& line : r.lines()) n += line == "P:scaleX" || line == "P:x";
    return n;
  };
  EXPECT_LT(moves(reduced), moves(full));
}

TEST_F(ReducedMotion, TheTitleAndThePanelsAreThereAtOnceFadingIn) {
  std::ofstream(dir_ / "run.script") << R"(
wait 1
expect logoShort y 320
expect gameStartBtn scaleX 1
wait 8
expect logoShort alpha 1
tap settingBtn
wait 8
tap optionsBtn
wait 1
expect OptionsPanel scaleX 1
expect OptionsPanel alpha < 1
wait 6
expect OptionsPanel alpha 1
expect OptionsPanel/reducedMotion/btn image dialog/switch_on.png
)";
  const auto r = run("--headless --lang en --store " + storeWith(true).string() + " --script " +
                     (dir_ / "run.script").string());
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace bw
