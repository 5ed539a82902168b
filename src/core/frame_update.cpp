#include "core/frame_update.h"

#include <algorithm>

namespace bw {

namespace {
constexpr FramePhase kPhases[] = {FramePhase::Screens, FramePhase::Timelines, FramePhase::Display, FramePhase::Host,
                                  FramePhase::Follow};
}  // namespace

FrameUpdate::Id FrameUpdate::add(FramePhase phase, Callback callback, Quiet quiet) {
  Id id = nextId_++;
  entries_.push_back({id, phase, std::move(callback), std::move(quiet)});
  return id;
}

std::int64_t FrameUpdate::quietFrames() const {
  std::int64_t fewest = kQuietForever;
  for (const Entry& e : entries_) {
    if (e.removed) continue;
    if (!e.quiet) return 0;
    fewest = std::min(fewest, std::max<std::int64_t>(0, e.quiet()));
    if (fewest == 0) break;
  }
  return fewest;
}

void FrameUpdate::remove(Id id) {
  for (auto& e : entries_) {
    if (e.id == id) e.removed = true;
  }
  if (!stepping_) {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
}

bool FrameUpdate::contains(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

void FrameUpdate::step(double elapsed) {
  ++frames_;
  lastElapsed_ = elapsed;
  bool outer = !stepping_;
  stepping_ = true;
  // Only the callbacks present when the frame starts run in it; entries are only ever
  // appended while a frame runs, so those are the first `count`.
  const std::size_t count = entries_.size();
  for (const FramePhase phase : kPhases) {
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      if (entries_[i].removed || entries_[i].phase != phase) continue;
      // Copy: the callback may add entries and so move the vector.
      Callback cb = entries_[i].callback;
      cb(elapsed);
    }
  }
  if (outer) {
    stepping_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }
}

std::size_t FrameUpdate::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void FrameUpdate::reset() {
  if (stepping_) {
    for (auto& e : entries_) e.removed = true;
  } else {
    entries_.clear();
  }
}

FrameUpdate& engineUpdate() {
  // Never destroyed: timelines and schedulers unregister in their destructors, and some of
  // them are only released while the process exits, after ordinary statics are gone.
  static FrameUpdate* const update = new FrameUpdate();
  return *update;
}

}  // namespace bw
