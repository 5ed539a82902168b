#pragma once
// The engine's global per-frame update: callbacks registered here run once per logic
// frame, in the order in which they were registered. The frame driver and every timeline
// register themselves here. Callbacks may register or remove callbacks while a frame runs:
// one added during a frame first runs on the next frame; one removed during a frame does
// not run again, even later in that same frame.
//
// Quiet frames: a callback may say how many of the coming frames it would do nothing in but
// count them (a timeline with no tween due, a screen with no task due). When every callback
// says so, the host may sleep through those frames and run them all when it wakes, before
// the input that woke it: the frames still run, only later, so every count comes out as if
// the host had been awake. A callback that gives no answer is busy every frame.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace bw {

class FrameUpdate {
 public:
  using Callback = std::function<void(double elapsed)>;
  using Id = std::uint64_t;
  // How many of the coming frames would change nothing but counts: 0 when the next one may
  // do something, kQuietForever when nothing at all is scheduled.
  using Quiet = std::function<std::int64_t()>;
  static constexpr std::int64_t kQuietForever = std::numeric_limits<std::int64_t>::max();

  Id add(Callback callback, Quiet quiet = {});
  void remove(Id id);          // unknown ids are ignored
  bool contains(Id id) const;  // registered and not removed
  void step(double elapsed);   // runs one frame
  std::size_t size() const;    // registered callbacks
  // The fewest quiet frames any registered callback promises (0 when one gives no answer,
  // kQuietForever when none is registered).
  std::int64_t quietFrames() const;
  std::uint64_t frames() const { return frames_; }
  // The elapsed seconds of the latest frame (0 before the first): the length of a logic
  // frame, for callbacks that turn a wall-clock moment into frames.
  double lastElapsed() const { return lastElapsed_; }
  void reset();                // drops every callback (tests, shutdown)

 private:
  struct Entry {
    Id id;
    Callback callback;
    Quiet quiet;
    bool removed = false;
  };
  std::vector<Entry> entries_;
  Id nextId_ = 1;
  std::uint64_t frames_ = 0;
  double lastElapsed_ = 0;
  bool stepping_ = false;
};

// The one engine update of the process.
FrameUpdate& engineUpdate();

}  // namespace bw
