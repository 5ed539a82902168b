#include <gtest/gtest.h>

#include <string>

#include "platform/options.h"
#include "program_run.h"

namespace bw {
namespace {

TEST(Options, ParsesSwitchesAndFrameCounts) {
  struct Case {
    std::vector<std::string> args;
    bool headless;
    std::optional<long> frames;
  };
  const Case cases[] = {
      {{}, false, std::nullopt},
      {{"--headless", "--frames", "5"}, true, 5},
      {{"--frames=0", "--headless"}, true, 0},
  };
  for (const auto& c : cases) {
    ParsedOptions p = parseOptions(c.args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.headless, c.headless);
    EXPECT_EQ(p.options.frames, c.frames);
  }
  ParsedOptions named = parseOptions({"--store=/tmp/s.db", "--assets", "art", "--screenshot-frame", "3", "--fullscreen"});
  ASSERT_TRUE(named.ok()) << named.error;
  EXPECT_EQ(named.options.store, "/tmp/s.db");
  EXPECT_EQ(named.options.assets, "art");
  EXPECT_EQ(named.options.screenshotFrame, 3);
  EXPECT_TRUE(named.options.fullscreen);
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
}

TEST(Options, BadCommandLinesGiveClearErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"frames"}, "unknown option 'frames'"},
      {{"--frames"}, "--frames needs a value (N)"},
      {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not 'ten'"},
      {{"--frames", "-3"}, "--frames needs a whole number of at least 0, not '-3'"},
      {{"--frames", "5x"}, "--frames needs a whole number of at least 0, not '5x'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--store="}, "--store needs a file name"},
      {{"--assets="}, "--assets needs a folder"},
      {{"--script="}, "--script needs a file"},
      {{"--screenshot-frame", "0"}, "--screenshot-frame needs a whole number of at least 1, not '0'"},
      {{"--seed", "-1"}, "--seed needs a whole number of at least 0, not '-1'"},
      {{"--seed", "nan"}, "--seed needs a whole number of at least 0, not 'nan'"},
      {{"--seed", "99999999999999999999"}, "--seed needs a whole number of at least 0, not '99999999999999999999'"},
      {{"--monkey", "-5"}, "--monkey needs a whole number of at least 0, not '-5'"},
      {{"--monkey="}, "--monkey needs a whole number of at least 0, not ''"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}

using test_support::ProgramRun;
using test_support::runProgram;

TEST(Program, HelpVersionAndBadOptions) {
  ProgramRun help = runProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: brindlewick"), std::string::npos);
  EXPECT_NE(help.output.find("--frames N"), std::string::npos);

  ProgramRun version = runProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("brindlewick ") + BW_VERSION + "\n");

  ProgramRun bad = runProgram("--bogus");
  EXPECT_EQ(bad.status, kUsageExitCode);
  EXPECT_NE(bad.output.find("brindlewick: unknown option '--bogus'"), std::string::npos);

  ProgramRun badNumber = runProgram("--headless --frames many");
  EXPECT_EQ(badNumber.status, kUsageExitCode);
  EXPECT_NE(badNumber.output.find("--frames needs a whole number"), std::string::npos);
}

}  // namespace
}  // namespace bw
