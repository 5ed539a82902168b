#pragma once
// Tick-delayed calls. A screen keeps one TaskManager whose tick source is its own frame
// index; it calls update() once per tick, before its other work, and clear() when it is
// left, so no task outlives its screen.
//
// Ordering that callers rely on: due tasks run in the order in which they were added (the
// list is never sorted by due tick); a task added by a running task joins the end of the
// list and is examined in the same pass, so with delay 0 it runs in that pass; a task that
// clears the list ends the pass.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/handler.h"
#include "core/value.h"

namespace bw {

struct Task {
  long long tick = 0;  // absolute tick at which the task is due
  Handler handler;     // what to run
  Value args;          // the one argument passed when run (nil when absent)

  void execute() const { execute_handler(handler, args); }
};

class TaskManager {
 public:
  using TickSource = std::function<long long()>;

  explicit TaskManager(TickSource getTick);

  // Appends a task due at the current tick plus the delay (a delay of 0 or less is due at
  // once) and prints "schedule task at tick: <due tick>".
  void add(long long delay, Handler handler, Value args = {});
  // Runs every due task, printing "task executed...." before each.
  void update();
  // Drops every waiting task without running it.
  void clear();

  const std::vector<Task>& tasks() const { return tasks_; }
  // The tick the first waiting task is due at, or nothing when none waits.
  std::optional<long long> nextDue() const;
  std::size_t size() const { return tasks_.size(); }

  // Tasks waiting in every task list that exists (leak checks: a screen that is gone must
  // leave none behind).
  static std::size_t waitingEverywhere() { return waiting_; }

  ~TaskManager();
  TaskManager(const TaskManager&) = delete;
  TaskManager& operator=(const TaskManager&) = delete;

 private:
  std::vector<Task> tasks_;
  TickSource getTick_;
  static inline std::size_t waiting_ = 0;
};

}  // namespace bw
