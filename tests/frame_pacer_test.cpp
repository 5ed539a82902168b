/*
 * Checks how real time is turned into whole logic steps at a fixed rate. advance() adds a wait to
 * what is left of the last step and returns the steps due, up to a second's worth; wake() does the
 * same after a planned sleep, with the far higher limit kMaxSleep. untilNextStep() gives the time
 * still missing.
 */
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw::sdl {
namespace {

TEST(FramePacer, RunsEveryLogicStepWhateverTheRenderRate) {
  struct Case {
    const char* what;
    int fps;
    std::vector<double> waits;  // real seconds between wakes
    int steps;                  // logic steps due in total
  };
  const Case cases[] = {
      {"one frame", 30, {1.0 / 30}, 1},
      {"fast rendering adds up", 30, {1.0 / 120, 1.0 / 120, 1.0 / 120, 1.0 / 120}, 1},
      {"a slow frame is made up, not skipped", 30, {0.1}, 3},
      {"a second at 60", 60, std::vector<double>(60, 1.0 / 60), 60},
      {"a stall is let go after a second", 30, {10.0}, 30},
      {"time running backwards counts as none", 30, {-1.0, 1.0 / 30}, 1},
  };
  for (const auto& c : cases) {
    FramePacer pacer(c.fps);
    int steps = 0;
    // One pacer takes all waits of a case, so the remainder carries over: four waits of 1/120 give
    // 0, 0, 0 and 1 step at 30 a second.
    for (double w : c.waits) steps += pacer.advance(w);
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

TEST(FramePacer, SaysHowLongToSleepUntilTheNextStep) {
  FramePacer pacer(30);
  EXPECT_NEAR(pacer.untilNextStep(), 1.0 / 30, 1e-9);
  EXPECT_EQ(pacer.advance(0.02), 0);
  EXPECT_NEAR(pacer.untilNextStep(), 1.0 / 30 - 0.02, 1e-9);
  EXPECT_EQ(pacer.advance(pacer.untilNextStep()), 1);
  // The tolerance is wider here because a rounding remainder may be left after the step.
  EXPECT_NEAR(pacer.untilNextStep(), 1.0 / 30, 1e-6);
}


TEST(FramePacer, AfterASleepThroughQuietStepsEveryStepIsOwed) {
  struct Case {
    const char* what;
    double slept;
    int steps;
  };
  const Case cases[] = {
      {"a tenth of a second", 0.1, 3},
      {"ten seconds, none let go", 10.0, 300},
      {"an hour", 3600.0, 108000},
      {"beyond a day the rest is let go", 3 * 24 * 3600.0, static_cast<int>(FramePacer::kMaxSleep * 30 + 0.5)},
  };
  for (const auto& c : cases) {
    FramePacer pacer(30);
    EXPECT_EQ(pacer.wake(c.slept), c.steps) << c.what;
  }
  // What was left of a step before the sleep counts too.
  FramePacer pacer(30);
  EXPECT_EQ(pacer.advance(0.02), 0);
  // The 9.98 seconds alone hold only 299 whole steps; the 0.02 carried over makes it 300.
  EXPECT_EQ(pacer.wake(10.0 - 0.02), 300);
}

}  // namespace
}  // namespace bw::sdl
