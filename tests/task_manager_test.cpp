/*
 * Drives a task list with a tick set by hand and checks what runs, in which order and what is
 * printed. add() fixes the due tick from the current tick and the delay; update() goes through the
 * tasks in order of addition, runs those that are due and removes them. Handlers may change the
 * list during a pass: a task they add can still run in it, and clear() ends it.
 */
#include "core/task_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"

namespace bw {
namespace {

// A task list driven by a tick the test moves, recording what ran.
struct Fixture {
  console::Capture quiet;  // keeps the schedule lines out of the test log
  long long tick = 0;
  // Captures this, so each call reads the current tick. A copied fixture would still read the
  // original's tick, so it must stay in place.
  TaskManager tasks{[this] { return tick; }};
  std::vector<std::string> ran;
  Handler record(std::string name) {
    return [this, name](const Value&) { ran.push_back(name); };
  }
};

TEST(TaskManager, DueTasksRunInOrderOfAdditionNotOfDueTick) {
  Fixture f;
  f.tasks.add(3, f.record("late-due, added first"));
  f.tasks.add(1, f.record("early-due, added second"));
  f.tasks.add(3, f.record("same tick, added third"));
  f.tasks.add(5, f.record("not yet"));
  // Jumps from 0 to 3 without a pass between, so the task due at tick 1 is late and must still
  // run.
  f.tick = 3;
  f.tasks.update();
  EXPECT_EQ(f.ran, (std::vector<std::string>{"late-due, added first", "early-due, added second",
                                            "same tick, added third"}));
  EXPECT_EQ(f.tasks.size(), 1u);
}

TEST(TaskManager, PrintsScheduleAndExecutionLines) {
  Fixture f;
  f.tick = 10;
  console::Capture capture;
  f.tasks.add(4, f.record("a"));
  f.tasks.add(-2, f.record("b"));  // a negative delay is due at once
  f.tasks.update();
  // 10 + 4 gives 14, while the delay of -2 counts as 0 and gives 10, not 8. Only the second task
  // is due, hence a single execution line.
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"schedule task at tick: 14", "schedule task at tick: 10", "task executed...."}));
}

TEST(TaskManager, PassesTheArgumentAndTheTarget) {
  Fixture f;
  struct Counter {
    double total = 0;
  } counter;
  // The handler keeps a pointer to counter, which must therefore outlive the task. The trailing 4
  // is the argument it receives.
  f.tasks.add(0, handler(&counter, [](Counter* c, const Value& v) { c->total += v.asNumber(); }), 4);
  f.tasks.add(0, [&](const Value& v) { EXPECT_TRUE(v.isNil()); f.ran.push_back("no args"); });
  f.tasks.update();
  EXPECT_EQ(counter.total, 4);
  EXPECT_EQ(f.ran, (std::vector<std::string>{"no args"}));
}

TEST(TaskManager, TasksAddedWhileRunningJoinTheSamePass) {
  Fixture f;
  f.tasks.add(0, [&](const Value&) {
    f.ran.push_back("outer");
    // Due at tick 0 and placed behind "second", so the running pass still reaches it. The next one
    // is due at tick 1 and has to wait.
    f.tasks.add(0, f.record("added now"));
    f.tasks.add(1, f.record("added for next tick"));
  });
  f.tasks.add(0, f.record("second"));
  f.tasks.update();
  EXPECT_EQ(f.ran, (std::vector<std::string>{"outer", "second", "added now"}));
  f.tick = 1;
  f.tasks.update();
  EXPECT_EQ(f.ran.back(), "added for next tick");
}

TEST(TaskManager, DelayCountsFromTheTickOfAddition) {
  // Added while handling tick f after update: delay d runs at tick f + d, delay 0 at f + 1.
  Fixture f;
  f.tick = 7;
  f.tasks.update();
  f.tasks.add(2, f.record("d2"));
  f.tasks.add(0, f.record("d0"));
  std::vector<std::vector<std::string>> perTick;
  // d0 is due at 7, but that pass is over, so the pass at 8 takes it; d2 is due at 7 + 2 = 9.
  for (f.tick = 8; f.tick <= 9; ++f.tick) {
    f.ran.clear();
    f.tasks.update();
    perTick.push_back(f.ran);
  }
  EXPECT_EQ(perTick, (std::vector<std::vector<std::string>>{{"d0"}, {"d2"}}));
}

TEST(TaskManager, ClearDropsEverythingAndEndsARunningPass) {
  Fixture f;
  f.tasks.add(0, f.record("a"));
  f.tasks.clear();
  f.tasks.update();
  EXPECT_TRUE(f.ran.empty());

  // Empties the list while its own handler is running, so update() must not count on its place in
  // the list once a handler returns. "dropped" is due but never runs.
  f.tasks.add(0, [&](const Value&) { f.ran.push_back("clearer"); f.tasks.clear(); });
  f.tasks.add(0, f.record("dropped"));
  f.tasks.update();
  EXPECT_EQ(f.ran, (std::vector<std::string>{"clearer"}));
  EXPECT_EQ(f.tasks.size(), 0u);
}

TEST(TaskManager, ARecordWithoutFunctionIsReportedAndSkipped) {
  Fixture f;
  f.tasks.add(0, Handler());
  f.tasks.add(0, f.record("after"));
  // Created after both add() calls, so it holds only the output of update().
  console::Capture capture;
  f.tasks.update();
  EXPECT_TRUE(capture.contains("stack traceback:"));
  EXPECT_EQ(f.ran, (std::vector<std::string>{"after"}));
}

}  // namespace
}  // namespace bw
