#pragma once
// A screen's list of live tweens, stepped once per engine frame by its own registration
// with the engine's per-frame update. Time counts frames: it grows by exactly 1 per step,
// whatever the real length of the frame, so tweens slow down with the frame rate and never
// skip. Appended tweens run in parallel, each delayed only by its own offset.
//
// Callbacks run inside a step may append tweens (visited in that same step), kill tweens
// (including the one whose callback is running) or destroy the timeline (the step ends
// when the running callback returns).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/frame_update.h"
#include "tween/tween_lite.h"

namespace bw {

class Timeline : public std::enable_shared_from_this<Timeline> {
 public:
  // An empty timeline at time 0, registered with engineUpdate().
  static std::shared_ptr<Timeline> make();
  ~Timeline();  // unregisters quietly if destroy() was not called

  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  // Starts the tween `offset` frames after the latest step's time. A tween is appended
  // once; appending to a destroyed timeline, or appending an inert tween, does nothing.
  void append(const TweenLite::TweenPtr& tween, int offset = 0);
  void insert(const TweenLite::TweenPtr& tween, int offset = 0) { append(tween, offset); }

  // Removes the tween if it is in this timeline, running its onComplete first; its
  // properties keep the values of its latest render.
  void killTween(const TweenLite::TweenPtr& tween);

  // Unregisters the step and drops every tween without rendering it or running callbacks.
  void destroy();

  std::int64_t time() const { return time_; }
  std::int64_t lastGoto() const { return lastGoto_; }
  bool destroyed() const { return destroyed_; }
  bool contains(const TweenLite::TweenPtr& tween) const;
  std::size_t size() const;  // live tweens in the list
  // Steps to come in which no tween would be rendered: 0 with one under way, the wait for
  // the first to start, FrameUpdate::kQuietForever when there is none (or it is destroyed).
  std::int64_t quietFrames() const;

  // Timelines made and not yet destroyed (leak checks).
  static std::size_t live() { return live_; }

 private:
  Timeline() = default;
  void step();
  void removeAt(std::size_t index);

  std::int64_t time_ = 0;
  std::int64_t lastGoto_ = 0;
  // During a step, removed tweens leave a null slot so that the visit keeps its place; the
  // slots are closed when the step ends.
  std::vector<TweenLite::TweenPtr> tweens_;
  FrameUpdate::Id registration_ = 0;
  bool destroyed_ = false;
  bool stepping_ = false;
  bool holes_ = false;
  static inline std::size_t live_ = 0;
};

}  // namespace bw
