/*
 * Checks the engine's frame update, where callbacks are registered under a phase, run by step()
 * and asked through quietFrames() how long they can be left alone. Phases run as Screens,
 * Timelines, Display, Host, Follow, and callbacks within a phase in the order of adding. A
 * callback added during a frame waits for the next one, while a removal counts at once. Each test
 * builds its own FrameUpdate, so no state passes between them.
 */
#include "core/frame_update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

TEST(FrameUpdate, AFrameRunsItsPhasesInOrderWhateverTheOrderOfAdding) {
  FrameUpdate update;
  std::vector<std::string> calls;
  // Added last phase first, as a timeline made before the frame driver attaches would be.
  update.add(FramePhase::Follow, [&](double) { calls.push_back("follow"); });
  update.add(FramePhase::Host, [&](double) { calls.push_back("host"); });
  update.add(FramePhase::Display, [&](double) { calls.push_back("display"); });
  update.add(FramePhase::Timelines, [&](double) { calls.push_back("timeline " + std::to_string(update.frames())); });
  update.add(FramePhase::Screens, [&](double) {
    calls.push_back("screens " + std::to_string(update.frames()));
    // Added during the frame, in a phase still to come: first runs on the next frame.
    if (update.frames() == 1) update.add(FramePhase::Timelines, [&](double) { calls.push_back("late"); });
  });
  // The frame number has already gone up when the callbacks run, so the first step shows 1. The
  // callbacks ignore the time they are given, so 0 will do.
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"screens 1", "timeline 1", "display", "host", "follow"}));
  calls.clear();
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"screens 2", "timeline 2", "late", "display", "host", "follow"}));
}

TEST(FrameUpdate, WithinAPhaseRunsInTheOrderOfAddingAndAddsTakeEffectNextFrame) {
  FrameUpdate update;
  std::vector<std::string> calls;
  update.add(FramePhase::Screens, [&](double) {
    calls.push_back("a");
    // True on the first frame only: calls is not cleared, so on the second frame it holds three
    // entries by this point.
    if (calls.size() == 1) update.add(FramePhase::Screens, [&](double) { calls.push_back("late"); });
  });
  update.add(FramePhase::Screens, [&](double) { calls.push_back("b"); });
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  update.step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

TEST(FrameUpdate, RemovalDuringAFrameStopsTheCallbackAtOnce) {
  FrameUpdate update;
  int second = 0;
  FrameUpdate::Id secondId = 0;
  // Captured by reference, because the id is only assigned by the add below. The second step
  // removes the same id again, which must leave the remaining callback registered.
  update.add(FramePhase::Screens, [&](double) { update.remove(secondId); });
  secondId = update.add(FramePhase::Screens, [&](double) { ++second; });
  update.step(0);
  update.step(0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(update.size(), 1u);
}

TEST(FrameUpdate, CallbackMayRemoveItself) {
  FrameUpdate update;
  int runs = 0;
  FrameUpdate::Id self = 0;
  self = update.add(FramePhase::Screens, [&](double) {
    ++runs;
    // The callback is still running when it is removed, so the update must cope with its list
    // changing in the middle of a step.
    update.remove(self);
  });
  update.step(0);
  update.step(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(update.size(), 0u);
}


// The optional third argument of add() answers how many frames its callback can go without being
// run. The smallest answer decides, a negative one counts as 0, and a callback that gives no
// answer holds the result at 0.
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
        update.add(FramePhase::Screens, [](double) {}, [a = *answer] { return a; });
      } else {
        update.add(FramePhase::Screens, [](double) {});
      }
    }
    EXPECT_EQ(update.quietFrames(), c.quiet) << c.what;
  }
}

TEST(FrameUpdate, ARemovedCallbackNoLongerKeepsTheFramesBusy) {
  FrameUpdate update;
  update.add(FramePhase::Screens, [](double) {}, [] { return std::int64_t{30}; });
  const FrameUpdate::Id busy = update.add(FramePhase::Screens, [](double) {});
  // The callback without an answer outweighs the 30 promised by the other; once it is removed, the
  // 30 stands.
  EXPECT_EQ(update.quietFrames(), 0);
  update.remove(busy);
  EXPECT_EQ(update.quietFrames(), 30);
}

}  // namespace
}  // namespace bw
