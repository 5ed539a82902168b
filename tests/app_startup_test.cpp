#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_loaded.h"
#include "core/console.h"
#include "core/state_machine.h"
#include "messaging/message.h"
#include "program_run.h"

namespace bw {
namespace {

// The subsequence of `all` made of the lines in `wanted`, to check their order.
std::vector<std::string> inOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  std::vector<std::string> seen;
  for (const auto& line : all) {
    for (const auto& w : wanted) {
      if (line == w) seen.push_back(line);
    }
  }
  return seen;
}

TEST(Startup, HeadlessRunPrintsTheStartUpSequenceAndTicksTheStartScreen) {
  const test_support::ProgramRun run = test_support::runProgram("--headless --frames 5");
  EXPECT_EQ(run.status, 0);
  const std::string& output = run.output;

  const std::vector<std::string> expected = {
      "-------------------------",    "__sceneLoaded called, begin", "setupStates, begin",
      "Message.setTemplates, begin",  "Message.setTemplates, end",   "setupStates, end",
      "__sceneLoaded called, end",    "PlaceholderStartScreen:start", "PlaceholderStartScreen:tick 0"};
  const auto all = run.lines();
  EXPECT_EQ(inOrder(all, expected), expected) << output;
  EXPECT_EQ(all.front(), "-------------------------");
  int typeLines = 0;
  for (const auto& l : all) typeLines += l.rfind("add message Type: ", 0) == 0;
  EXPECT_EQ(typeLines, 18);
}

TEST(Startup, SceneLoadedRegistersTheDriverAndAsksForTheStartScreen) {
  console::Capture capture;
  FrameUpdate& update = engineUpdate();
  const std::size_t before = update.size();
  sceneLoaded();
  EXPECT_EQ(update.size(), before + 1);
  ASSERT_NE(stateMachine().pending(), nullptr);
  EXPECT_EQ(stateMachine().current(), nullptr);
  EXPECT_EQ(Message::idFromType(MsgTypes::cardIsClicked) > 0, true);
  update.step(0);
  EXPECT_NE(stateMachine().current(), nullptr);
  EXPECT_TRUE(capture.contains("PlaceholderStartScreen:tick 0"));
  stateMachine().reset();
  EXPECT_EQ(update.size(), before);
}

}  // namespace
}  // namespace bw
