#include "core/frame_update.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bw
