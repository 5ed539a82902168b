#include "display/scheduler.h"

#include <algorithm>

#include "display/node.h"

namespace bw {

void DisplayScheduler::ensureRegistered() {
  if (registration_ != 0 && engineUpdate().contains(registration_)) return;
  lastElapsed_ = 0;  // a new engine update: its frame time is learnt on its first step
  // Every action, clip and glide is an entry; each says how long it has nothing to do.
  registration_ = engineUpdate().add(FramePhase::Display, [this](double elapsed) { step(elapsed); }, [this] { return quietFrames(); });
}

std::int64_t DisplayScheduler::quietFrames() const {
  if (entries_.empty()) return FrameUpdate::kQuietForever;
  // Before the first step the frame time is not known yet.
  if (!(lastElapsed_ > 0)) return 0;
  std::int64_t quiet = FrameUpdate::kQuietForever;
  for (const Entry& e : entries_) {
    const std::shared_ptr<Node> node = e.node.lock();
    if (!node) return 0;  // dropped on the next step
    quiet = std::min(quiet, node->quietSteps(lastElapsed_));
    if (quiet == 0) break;
  }
  return quiet;
}

void DisplayScheduler::add(std::weak_ptr<Node> node, Drop onDrop) {
  entries_.push_back({std::move(node), onDrop});
  ensureRegistered();
}

void DisplayScheduler::step(double elapsed) {
  lastElapsed_ = elapsed;
  // Entries added during this frame start on the next one.
  std::vector<Entry> current = std::move(entries_);
  entries_.clear();
  std::vector<Entry> keep;
  keep.reserve(current.size());
  for (auto& e : current) {
    std::shared_ptr<Node> node = e.node.lock();
    if (!node) continue;
    if (node->update(elapsed)) {
      keep.push_back(std::move(e));
    } else {
      e.onDrop(*node);
    }
  }
  // Keep the stepping order stable: old entries first, then those added meanwhile.
  keep.insert(keep.end(), std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
  entries_ = std::move(keep);
}

DisplayScheduler& displayScheduler() {
  static DisplayScheduler scheduler;
  return scheduler;
}

}  // namespace bw
