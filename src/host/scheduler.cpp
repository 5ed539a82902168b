#include "host/scheduler.h"

#include "host/node.h"

namespace bw {

void DisplayScheduler::ensureRegistered() {
  if (registration_ != 0 && engineUpdate().contains(registration_)) return;
  // Quiet while nothing is to be stepped: every action, clip and glide is an entry.
  registration_ = engineUpdate().add([this](double elapsed) { step(elapsed); },
                                     [this] { return entries_.empty() ? FrameUpdate::kQuietForever : 0; });
}

void DisplayScheduler::add(std::weak_ptr<Node> node, Drop onDrop) {
  entries_.push_back({std::move(node), onDrop});
  ensureRegistered();
}

void DisplayScheduler::step(double elapsed) {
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
