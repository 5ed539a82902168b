#include "core/frame_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

TEST(FrameUpdate, RunsInRegistrationOrderAndAddsTakeEffectNextFrame) {
  FrameUpdate update;
  std::vector<std::string> calls;
  update.add([&](double) {
    calls.push_back("a");
    if (calls.size() == 1) update.add([&](double) { calls.push_back("late"); });
  });
  update.add([&](double) { calls.push_back("b"); });
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

TEST(FrameUpdate, RemovalDuringAFrameStopsTheCallbackAtOnce) {
  FrameUpdate update;
  int second = 0;
  FrameUpdate::Id secondId = 0;
  update.add([&](double) { update.remove(secondId); });
  secondId = update.add([&](double) { ++second; });
  update.step(0);
  update.step(0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(update.size(), 1u);
}

TEST(FrameUpdate, CallbackMayRemoveItself) {
  FrameUpdate update;
  int runs = 0;
  FrameUpdate::Id self = 0;
  self = update.add([&](double) {
    ++runs;
    update.remove(self);
  });
  update.step(0);
  update.step(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(update.size(), 0u);
}


TEST(FrameUpdate, QuietFramesAreTheFewestAnyCallbackPromises) {
  constexpr std::int64_t kForever = FrameUpdate::kQuietForever;
  struct Case {
    const char* what;
    std::vector<std::optional<std::int64_t>> answers;  // nothing: a callback without an answer
    std::int64_t quiet;
  };
  const Case cases[] = {
      {"nothing registered", {}, kForever},
      {"one without an answer is busy", {std::nullopt}, 0},
      {"the fewest wins", {kForever, 12, 5, kForever}, 5},
      {"one busy among quiet ones", {40, std::int64_t{0}, 7}, 0},
      {"an answer in the past counts as now", {-3, 9}, 0},
      {"all quiet forever", {kForever, kForever}, kForever},
  };
  for (const auto& c : cases) {
    FrameUpdate update;
    for (const auto& answer : c.answers) {
      if (answer) {
        update.add([](double) {}, [a = *answer] { return a; });
      } else {
        update.add([](double) {});
      }
    }
    EXPECT_EQ(update.quietFrames(), c.quiet) << c.what;
  }
}

TEST(FrameUpdate, ARemovedCallbackNoLongerKeepsTheFramesBusy) {
  FrameUpdate update;
  update.add([](double) {}, [] { return std::int64_t{30}; });
  const FrameUpdate::Id busy = update.add([](double) {});
  EXPECT_EQ(update.quietFrames(), 0);
  update.remove(busy);
  EXPECT_EQ(update.quietFrames(), 30);
}

}  // namespace
}  // namespace bw
