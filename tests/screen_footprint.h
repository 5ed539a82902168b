#pragma once
// What a screen may leave behind, counted before it starts and after it is destroyed:
// nodes on the stage, engine-frame callbacks (timelines, the display scheduler's own),
// live timelines, tasks waiting in any task list, message listeners of any dispatcher,
// running clips and actions, and tweens still tracked for a target. Every screen's tests
// compare the two:
//
//   const ScreenFootprint before = ScreenFootprint::now();
//   ... start the screen, play with it, leave it ...
//   EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
#include <string>

#include "core/frame_update.h"
#include "core/task_manager.h"
#include "display/display.h"
#include "display/scheduler.h"
#include "messaging/msg_dispatcher.h"
#include "tween/timeline.h"
#include "tween/tween_lite.h"

namespace bw::test_support {

struct ScreenFootprint {
  std::size_t stageNodes = 0;
  std::size_t frameCallbacks = 0;
  std::size_t timelines = 0;
  std::size_t waitingTasks = 0;
  std::size_t listeners = 0;
  std::size_t scheduledNodes = 0;
  std::size_t trackedTweenTargets = 0;

  static std::size_t countBelow(const Node& node) {
    std::size_t n = 0;
    for (const auto& child : node.children()) n += 1 + countBelow(*child);
    return n;
  }

  // The display scheduler keeps a node until the frame after it stops needing updates;
  // run a couple of frames first when a screen was just left. It registers itself with the
  // engine once per process: wake it (displayScheduler().wake()) before the first count.
  static ScreenFootprint now() {
    ScreenFootprint f;
    f.stageNodes = countBelow(*display::currentStage());
    f.frameCallbacks = engineUpdate().size();
    f.timelines = Timeline::live();
    f.waitingTasks = TaskManager::waitingEverywhere();
    f.listeners = MsgDispatcher::listenersEverywhere();
    f.scheduledNodes = displayScheduler().size();
    f.trackedTweenTargets = TweenLite::trackedTargets();
    return f;
  }

  bool operator==(const ScreenFootprint&) const = default;

  std::string diff(const ScreenFootprint& before) const {
    std::string out;
    auto line = [&](const char* what, std::size_t was, std::size_t is) {
      if (was != is) out += std::string(what) + ": " + std::to_string(was) + " before, " + std::to_string(is) + " after\n";
    };
    line("stage nodes", before.stageNodes, stageNodes);
    line("engine-frame callbacks", before.frameCallbacks, frameCallbacks);
    line("live timelines", before.timelines, timelines);
    line("waiting tasks", before.waitingTasks, waitingTasks);
    line("message listeners", before.listeners, listeners);
    line("scheduled nodes", before.scheduledNodes, scheduledNodes);
    line("tween targets", before.trackedTweenTargets, trackedTweenTargets);
    return out;
  }
};

}  // namespace bw::test_support
