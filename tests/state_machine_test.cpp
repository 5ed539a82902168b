#include "core/state_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"

namespace bw {
namespace {

using Log = std::vector<std::string>;

// A screen that writes every call the driver makes into a shared log.
class RecordingScreen : public ScreenState {
 public:
  RecordingScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void start() override {
    log_.push_back(name_ + ":start");
    if (onStart) onStart();
  }
  bool stop() override {
    log_.push_back(name_ + ":stop");
    if (onStop) onStop();
    return agreeToStop;
  }
  void destroy() override { log_.push_back(name_ + ":destroy"); }
  void tick(long long frameIndex) override { log_.push_back(name_ + ":tick " + std::to_string(frameIndex)); }

  bool agreeToStop = true;
  std::function<void()> onStart;
  std::function<void()> onStop;

 private:
  std::string name_;
  Log& log_;
};

// A machine with builders for the three values; each build is numbered ("intro#1", ...)
// and kept so a test can reach it.
class Switching : public ::testing::Test {
 protected:
  void SetUp() override {
    add(GameState::INTRO, "intro");
    add(GameState::GAME, "game");
    add(GameState::WORLDMAP, "map");
  }
  void add(int value, const std::string& name) {
    machine.setBuilder(value, [this, name] {
      auto screen = std::make_shared<RecordingScreen>(name + "#" + std::to_string(++builds), log);
      log.push_back("built " + name + "#" + std::to_string(builds));
      built.push_back(screen);
      return screen;
    });
  }
  // Runs one frame and returns what it logged.
  Log frame() {
    log.clear();
    machine.frame();
    return log;
  }

  StateMachine machine;
  Log log;
  int builds = 0;
  std::vector<std::shared_ptr<RecordingScreen>> built;
};

TEST_F(Switching, FirstSwitchStartsWithoutStopOrDestroyAndTicksFromZero) {
  EXPECT_EQ(frame(), Log{});  // idle: nothing to do
  machine.changeState(GameState::INTRO);
  EXPECT_EQ(log, Log{"built intro#1"});  // built at the request, not at the switch
  EXPECT_EQ(frame(), (Log{"intro#1:start", "intro#1:tick 0"}));
  EXPECT_EQ(frame(), Log{"intro#1:tick 1"});
  EXPECT_EQ(frame(), Log{"intro#1:tick 2"});
}

TEST_F(Switching, SwitchStopsDestroysStartsAndRestartsTheIndexWithoutGap) {
  machine.changeState(GameState::INTRO);
  frame();
  frame();
  machine.changeState(GameState::WORLDMAP);
  EXPECT_EQ(frame(), (Log{"intro#1:stop", "intro#1:destroy", "map#2:start", "map#2:tick 0"}));
  EXPECT_EQ(frame(), Log{"map#2:tick 1"});
  EXPECT_EQ(machine.current(), built[1]);
  EXPECT_EQ(machine.pending(), nullptr);
}

TEST_F(Switching, TheLaterOfTwoRequestsInAFrameWinsAndTheFirstIsNeverCalled) {
  machine.changeState(GameState::INTRO);
  frame();
  machine.changeState(GameState::GAME);
  machine.changeState(GameState::WORLDMAP);
  EXPECT_EQ(frame(), (Log{"intro#1:stop", "intro#1:destroy", "map#3:start", "map#3:tick 0"}));
  EXPECT_EQ(built[1].use_count(), 1);  // the machine let go of the dropped game
}

TEST_F(Switching, RefusedStopHoldsTheSwitchAndAllTicking) {
  machine.changeState(GameState::INTRO);
  frame();
  built[0]->agreeToStop = false;
  machine.changeState(GameState::GAME);
  EXPECT_EQ(frame(), Log{"intro#1:stop"});
  EXPECT_EQ(frame(), Log{"intro#1:stop"});
  EXPECT_EQ(machine.pending(), built[1]);
  built[0]->agreeToStop = true;
  EXPECT_EQ(frame(), (Log{"intro#1:stop", "intro#1:destroy", "game#2:start", "game#2:tick 0"}));
}

TEST_F(Switching, RequestInsideStartIsSwitchedToOnTheNextFrame) {
  machine.changeState(GameState::INTRO);
  built[0]->onStart = [this] { machine.changeState(GameState::WORLDMAP); };
  EXPECT_EQ(frame(), (Log{"intro#1:start", "built map#2", "intro#1:tick 0"}));
  EXPECT_EQ(frame(), (Log{"intro#1:stop", "intro#1:destroy", "map#2:start", "map#2:tick 0"}));
}

TEST_F(Switching, UnknownValueBuildsNothingAndCancelsAnEarlierRequest) {
  machine.changeState(GameState::INTRO);
  frame();
  console::Capture capture;
  machine.changeState(GameState::WORLDMAP);
  machine.changeState(7);
  EXPECT_TRUE(capture.contains("changeState: no screen state for value 7"));
  EXPECT_EQ(machine.pending(), nullptr);
  EXPECT_EQ(frame(), Log{"intro#1:tick 1"});

  // With nothing current, an unknown value leaves the driver idle.
  StateMachine idle;
  idle.changeState(0);
  idle.frame();
  EXPECT_EQ(idle.current(), nullptr);
}

TEST_F(Switching, RequestsMadeDuringStopDecideTheSwitch) {
  // A newer request made inside stop is the one switched to; one that cancels leaves the
  // current screen in place, not destroyed.
  machine.changeState(GameState::INTRO);
  frame();
  built[0]->onStop = [this] { machine.changeState(GameState::WORLDMAP); };
  machine.changeState(GameState::GAME);
  EXPECT_EQ(frame(), (Log{"intro#1:stop", "built map#3", "intro#1:destroy", "map#3:start", "map#3:tick 0"}));

  console::Capture quiet;
  built[2]->onStop = [this] { machine.changeState(99); };
  machine.changeState(GameState::INTRO);
  EXPECT_EQ(frame(), (Log{"map#3:stop", "map#3:tick 1"}));
  EXPECT_EQ(machine.current(), built[2]);
}

TEST_F(Switching, QuietFramesComeFromTheCurrentScreenAndNeverWhileOneIsPending) {
  EXPECT_EQ(machine.quietFrames(), FrameUpdate::kQuietForever) << "no screen";
  machine.changeState(GameState::INTRO);
  EXPECT_EQ(machine.quietFrames(), 0) << "a screen waiting to start";
  frame();
  // A screen that gives no answer is ticked every frame.
  EXPECT_EQ(machine.quietFrames(), 0);
}

TEST(StateMachineDriver, RunsOnceAttachedToTheEngineUpdate) {
  FrameUpdate update;
  StateMachine machine;
  Log log;
  machine.setBuilder(GameState::INTRO, [&] { return std::make_shared<RecordingScreen>("intro", log); });
  machine.attach(update);
  machine.attach(update);  // a second attach does not tick twice
  machine.changeState(GameState::INTRO);
  update.step(0);
  update.step(0);
  EXPECT_EQ(log, (Log{"intro:start", "intro:tick 0", "intro:tick 1"}));
  machine.detach();
  update.step(0);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(update.size(), 0u);
}

}  // namespace
}  // namespace bw
