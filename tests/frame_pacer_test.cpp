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
  EXPECT_NEAR(pacer.untilNextStep(), 1.0 / 30, 1e-6);
}

}  // namespace
}  // namespace bw::sdl
