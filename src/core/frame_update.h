#pragma once
// The frame, and the engine's global per-frame update that runs it.
//
// The order of a frame, written once here (FramePhase, and step(), which runs the phases
// in that order):
//   0. input       the host hands over what happened since the last frame, before step():
//                  touches, keys, the wheel, the pointer, the back key, the window closing.
//                  Touch handlers run at once; card and deck taps wait as commands in the
//                  game's list for its tick.
//   1. Screens     the frame driver: a pending switch of screens, then the current
//                  screen's tick (its due tasks, then its own work; the game screen's tick
//                  is the game's: its tasks, the commands, one engine step).
//   2. Timelines   every screen's tweens step one frame.
//   3. Display     the display scheduler: timed actions, clips, scroll glides.
//   4. Host        the host bridges' deferred calls (a purchase completed a frame later).
//   5. Follow      what follows things that moved this frame, so it is where they are in
//                  the picture drawn: the current screen's follow() (the keyboard's focus
//                  ring on its card, the charms' marks).
//   6. render      the host draws the scene, after step(), when it changed.
// Within a phase, callbacks run in the order in which they were added. Callbacks may add
// or remove callbacks while a frame runs: one added during a frame first runs on the next
// frame (whatever its phase); one removed during a frame does not run again, even later
// in that same frame.
//
// The frame count (frames()) is the one clock of frames: the frame driver's index of the
// current screen is counted from the frame the screen started on, and everything below it
// (a screen's tasks, the game's tick) is handed that index.
//
// Quiet frames: a callback may say how many of the coming frames it would do nothing in but
// count them (a timeline with no tween due, a screen with no task due). When every callback
// says so, the host may sleep through those frames and run them all when it wakes, before
// the input that woke it: the frames still run, only later, so every count comes out as if
// the host had been awake. A callback that gives no answer is busy every frame.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace bw {

// The phases of a frame, in the order step() runs them.
enum class FramePhase { Screens, Timelines, Display, Host, Follow };
inline constexpr std::size_t kFramePhases = 5;

class FrameUpdate {
 public:
  using Callback = std::function<void(double elapsed)>;
  using Id = std::uint64_t;
  // How many of the coming frames would change nothing but counts: 0 when the next one may
  // do something, kQuietForever when nothing at all is scheduled.
  using Quiet = std::function<std::int64_t()>;
  static constexpr std::int64_t kQuietForever = std::numeric_limits<std::int64_t>::max();

  Id add(FramePhase phase, Callback callback, Quiet quiet = {});
  void remove(Id id);          // unknown ids are ignored
  bool contains(Id id) const;  // registered and not removed
  // Runs one frame: every phase in order. frames() counts it from its start.
  void step(double elapsed);
  std::size_t size() const;    // registered callbacks
  // The fewest quiet frames any registered callback promises (0 when one gives no answer,
  // kQuietForever when none is registered).
  std::int64_t quietFrames() const;
  // Frames begun so far: during a frame, its number (the first frame is 1).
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
  void dropRemoved();
  std::array<std::vector<Entry>, kFramePhases> phases_;  // by FramePhase, each in the order of adding
  Id nextId_ = 1;
  std::uint64_t frames_ = 0;
  double lastElapsed_ = 0;
  bool stepping_ = false;
};

// The one engine update of the process.
FrameUpdate& engineUpdate();

}  // namespace bw
