#include "tween/timeline.h"

#include <algorithm>
#include <string>

#include "core/console.h"

namespace bw {

std::shared_ptr<Timeline> Timeline::make() {
  console::log("Timeline.ctor, begin");
  std::shared_ptr<Timeline> timeline(new Timeline());
  ++live_;
  // The registration holds the timeline weakly and keeps it alive for the length of a step,
  // so a callback that lets go of the owner's last reference cannot free it mid-step.
  const std::weak_ptr<Timeline> weak = timeline;
  timeline->registration_ = engineUpdate().add(
      FramePhase::Timelines,
      [weak](double) {
        if (auto self = weak.lock()) self->step();
      },
      [weak] {
        const auto self = weak.lock();
        return self ? self->quietFrames() : FrameUpdate::kQuietForever;
      });
  console::log("Timeline.ctor, end");
  return timeline;
}

Timeline::~Timeline() {
  if (destroyed_) return;
  --live_;
  engineUpdate().remove(registration_);
  for (auto& tween : tweens_) {
    if (tween && tween->live()) tween->state_ = TweenLite::State::Dropped;
  }
}

void Timeline::append(const TweenLite::TweenPtr& tween, int offset) {
  if (!tween) {
    console::log("Timeline:append, no tween");
    console::traceback();
    return;
  }
  if (tween->inert()) return;
  if (tween->state_ != TweenLite::State::Constructed) {
    console::log("Timeline:append, the tween was appended before");
    console::traceback();
    return;
  }
  if (destroyed_) {
    // Nothing will ever render it (a host reward arriving after its screen has stopped).
    tween->finish(TweenLite::State::Dropped);
    return;
  }
  if (offset < 0) {
    console::log("Timeline:append, negative offset " + std::to_string(offset) + ", using 0");
    offset = 0;
  }
  tween->startTime_ = lastGoto_ + offset;
  tween->timeline_ = weak_from_this();
  tween->state_ = TweenLite::State::Appended;
  tweens_.push_back(tween);
}

void Timeline::killTween(const TweenLite::TweenPtr& tween) {
  console::log("Kill Tween in Timeline, begin");
  for (std::size_t i = 0; tween && i < tweens_.size(); ++i) {
    if (tweens_[i] != tween) continue;
    // Out of the list before its onComplete runs, so that handler may kill it again (or
    // kill every tween of its target) without running twice.
    removeAt(i);
    tween->finish(TweenLite::State::Killed);
    tween->triggerCompleteEvent();
    console::log("!! find the tween, remove it");
    return;
  }
  console::log("Kill Tween in Timeline, end");
}

void Timeline::destroy() {
  console::log("Timeline: destroy, begin");
  if (!destroyed_) {
    destroyed_ = true;
    --live_;
    engineUpdate().remove(registration_);
    auto dropped = std::move(tweens_);
    tweens_.clear();
    holes_ = false;
    for (auto& tween : dropped) {
      if (tween) tween->finish(TweenLite::State::Dropped);
    }
  }
  console::log("Timeline: destroy, end");
}

bool Timeline::contains(const TweenLite::TweenPtr& tween) const {
  return tween && std::find(tweens_.begin(), tweens_.end(), tween) != tweens_.end();
}

std::size_t Timeline::size() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t != nullptr; }));
}

std::int64_t Timeline::quietFrames() const {
  if (destroyed_) return FrameUpdate::kQuietForever;
  std::int64_t fewest = FrameUpdate::kQuietForever;
  // A step renders the tweens whose start time has come, at this time.
  for (const auto& tween : tweens_) {
    if (tween) fewest = std::min(fewest, std::max<std::int64_t>(0, tween->startTime_ - time_));
  }
  return fewest;
}

void Timeline::removeAt(std::size_t index) {
  if (stepping_) {
    tweens_[index] = nullptr;
    holes_ = true;
  } else {
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void Timeline::step() {
  if (destroyed_ || stepping_) return;
  stepping_ = true;
  // Indexed, not iterated: callbacks may append, and the visit goes on to the end of the
  // list as it then stands.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    TweenLite* waiting = tweens_[i].get();
    if (!waiting || waiting->startTime_ > time_) continue;
    TweenLite::TweenPtr tween = tweens_[i];  // alive even if a callback kills it
    tween->renderTime(time_);
    if (destroyed_) break;
    // Ended, or dropped with its target; a tween killed meanwhile is already gone.
    if (!tween->live() && tweens_[i] == tween) removeAt(i);
  }
  stepping_ = false;
  if (destroyed_) return;
  if (holes_) {
    std::erase(tweens_, nullptr);
    holes_ = false;
  }
  lastGoto_ = time_;
  ++time_;
}

}  // namespace bw
