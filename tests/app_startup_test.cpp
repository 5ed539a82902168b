#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/scene_loaded.h"
#include "core/console.h"
#include "core/state_machine.h"
#include "messaging/message.h"

namespace bw {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return out;
}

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
  FILE* pipe = popen((std::string(BW_BINARY) + " --headless --frames 5 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::vector<std::string> expected = {
      "-------------------------",    "__sceneLoaded called, begin", "setupStates, begin",
      "Message.setTemplates, begin",  "Message.setTemplates, end",   "setupStates, end",
      "__sceneLoaded called, end",    "PlaceholderStartScreen:start", "PlaceholderStartScreen:tick 0"};
  const auto all = lines(output);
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
