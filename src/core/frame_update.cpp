#include "core/frame_update.h"

#include <algorithm>

namespace bw {

FrameUpdate::Id FrameUpdate::add(FramePhase phase, Callback callback, Quiet quiet) {
  Id id = nextId_++;
  phases_[static_cast<std::size_t>(phase)].push_back({id, std::move(callback), std::move(quiet)});
  return id;
}

std::int64_t FrameUpdate::quietFrames() const {
  std::int64_t fewest = kQuietForever;
  for (const auto& entries : phases_) {
    for (const Entry& e : entries) {
      if (e.removed) continue;
      if (!e.quiet) return 0;
      fewest = std::min(fewest, std::max<std::int64_t>(0, e.quiet()));
      if (fewest == 0) return 0;
    }
  }
  return fewest;
}

void FrameUpdate::remove(Id id) {
  for (auto& entries : phases_) {
    for (auto& e : entries) {
      if (e.id == id) e.removed = true;
    }
  }
  if (!stepping_) dropRemoved();
}

bool FrameUpdate::contains(Id id) const {
  return std::any_of(phases_.begin(), phases_.end(), [id](const std::vector<Entry>& entries) {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
  });
}

void FrameUpdate::step(double elapsed) {
  ++frames_;
  lastElapsed_ = elapsed;
  bool outer = !stepping_;
  stepping_ = true;
  // Only the callbacks present when the frame starts run in it; entries are only ever
  // appended while a frame runs, so those are the first `count` of each phase.
  std::array<std::size_t, kFramePhases> counts{};
  for (std::size_t p = 0; p < kFramePhases; ++p) counts[p] = phases_[p].size();
  for (std::size_t p = 0; p < kFramePhases; ++p) {
    std::vector<Entry>& entries = phases_[p];
    for (std::size_t i = 0; i < counts[p] && i < entries.size(); ++i) {
      if (entries[i].removed) continue;
      // Copy: the callback may add entries and so move the vector.
      Callback cb = entries[i].callback;
      cb(elapsed);
    }
  }
  if (outer) {
    stepping_ = false;
    dropRemoved();
  }
}

void FrameUpdate::dropRemoved() {
  for (auto& entries : phases_) std::erase_if(entries, [](const Entry& e) { return e.removed; });
}

std::size_t FrameUpdate::size() const {
  std::size_t live = 0;
  for (const auto& entries : phases_) {
    live += static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; }));
  }
  return live;
}

void FrameUpdate::reset() {
  if (stepping_) {
    for (auto& entries : phases_) {
      for (auto& e : entries) e.removed = true;
    }
  } else {
    for (auto& entries : phases_) entries.clear();
  }
}

FrameUpdate& engineUpdate() {
  // Never destroyed: timelines and schedulers unregister in their destructors, and some of
  // them are only released while the process exits, after ordinary statics are gone.
  static FrameUpdate* const update = new FrameUpdate();
  return *update;
}

}  // namespace bw
