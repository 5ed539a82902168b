#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_loaded.h"
#include "core/console.h"
#include "core/state_machine.h"
#include "core/support.h"
#include "messaging/msg_types.h"
#include "display/scheduler.h"
#include "messaging/message.h"
#include "program_run.h"
#include "tween/timeline.h"
#include "tween/tween_lite.h"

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
      "-------------------------",    "__sceneLoaded called, begin", "heart: 5",
      "last heart recover time: 0",   "setupStates, begin",
      "Message.setTemplates, begin",  "Message.setTemplates, end",   "setupStates, end",
      "__sceneLoaded called, end",    "Intro Start, begin",          "Intro Start, end"};
  const auto all = run.lines();
  EXPECT_EQ(inOrder(all, expected), expected) << output;
  EXPECT_EQ(all.front(), "-------------------------");
  int typeLines = 0;
  for (const auto& l : all) typeLines += l.rfind("add message Type: ", 0) == 0;
  EXPECT_EQ(typeLines, static_cast<int>(MsgTypes::all.size()));
}

TEST(Startup, SceneLoadedRegistersTheDriverAndAsksForTheStartScreen) {
  console::Capture capture;
  FrameUpdate& update = engineUpdate();
  // The display scheduler joins the engine's update once per process, with the first
  // timed action (the title screen's start button has one).
  displayScheduler().wake();
  const std::size_t before = update.size();
  sceneLoaded();
  EXPECT_EQ(update.size(), before + 2);  // the frame driver and its follow
  ASSERT_NE(stateMachine().pending(), nullptr);
  EXPECT_EQ(stateMachine().current(), nullptr);
  EXPECT_EQ(Message::idFromType(MsgTypes::cardIsClicked) > 0, true);
  update.step(0);
  EXPECT_NE(stateMachine().current(), nullptr);
  EXPECT_TRUE(capture.contains("Intro Start, begin"));
  stateMachine().reset();
  EXPECT_EQ(update.size(), before);
}

// A screen that, like every real one, owns a timeline with a tween still running.
class AnimatedScreen : public ScreenState {
 public:
  void start() override {
    timeline_ = Timeline::make();
    timeline_->append(TweenLite::make(fields_, 1000, {.to = {{"x", 1}}}));
  }
  bool stop() override { return true; }
  void destroy() override {}
  void tick(long long) override {}

 private:
  std::shared_ptr<NumericFields> fields_ = std::make_shared<NumericFields>(NumericFields{{"x", 0}});
  std::shared_ptr<Timeline> timeline_;
};

TEST(ProcessExit, LeavingWhileAScreenAnimatesIsClean) {
  // The program quits from its main loop with the current screen and its timeline alive.
  // The state machine is reached before the engine update, as at start-up, so the exit
  // must not tear the screen down after the engine update is gone (the sanitizer build
  // reports that use of freed memory and fails the child).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StateMachine& machine = stateMachine();
        machine.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<AnimatedScreen>(); });
        machine.changeState(GameState::WORLDMAP);
        machine.attach(engineUpdate());
        engineUpdate().step(0);
        engineUpdate().step(0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bw
