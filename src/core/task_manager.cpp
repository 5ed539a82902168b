/*
 * Keeps delayed calls in insertion order and runs those whose due tick has been reached by the
 * injected tick source. Adding, running, clearing and destroying all adjust the shared static
 * count along with the list, so the total across managers stays right.
 */
#include "core/task_manager.h"

#include <string>

#include "core/console.h"

namespace bw {

TaskManager::TaskManager(TickSource getTick) : getTick_(std::move(getTick)) {
  if (!getTick_) getTick_ = [] { return 0LL; };
}

void TaskManager::add(long long delay, Handler handler, Value args) {
  const long long due = getTick_() + (delay > 0 ? delay : 0);
  console::log("schedule task at tick: " + std::to_string(due));
  tasks_.push_back(Task{due, std::move(handler), std::move(args)});
  ++waiting_;
}

TaskManager::~TaskManager() { waiting_ -= tasks_.size(); }

void TaskManager::update() {
  const long long now = getTick_();
  std::size_t i = 0;
  // The length is re-read every step: running tasks may add tasks or clear the list.
  while (i < tasks_.size()) {
    if (tasks_[i].tick <= now) {
      console::log("task executed....");
      // The task is moved out and erased before it runs, because its handler may add to or clear
      // the list and so move or destroy the elements. The index stays put, since the next task has
      // slid into this place.
      Task task = std::move(tasks_[i]);
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
      --waiting_;
      task.execute();
    } else {
      ++i;
    }
  }
}

std::optional<long long> TaskManager::nextDue() const {
  std::optional<long long> first;
  for (const Task& task : tasks_) {
    if (!first || task.tick < *first) first = task.tick;
  }
  return first;
}

void TaskManager::clear() {
  waiting_ -= tasks_.size();
  tasks_.clear();
}

}  // namespace bw
