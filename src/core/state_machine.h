#pragma once
// The application's screen switching: changeState builds the requested screen at once and
// makes it pending; the frame driver, once per engine frame (its Screens phase), stops and
// destroys the current screen, starts the pending one with frame index 0, and ticks the
// current screen; in the frame's Follow phase it lets the current screen follow what moved.
//
// The frame index is not a count of its own: it is the engine update's frame number less
// the one the screen started on, so every screen, task list and game below reads the one
// count of frames.
//
// Builders are registered per GameState value (the application installs them at load);
// the machine holds what a builder returns, which keeps the screen alive off the stage.
#include <functional>
#include <map>
#include <memory>

#include "core/frame_update.h"
#include "core/screen_state.h"

namespace bw {

using ScreenBuilder = std::function<std::shared_ptr<ScreenState>()>;

class StateMachine {
 public:
  // The builder for a GameState value; an empty builder removes it.
  void setBuilder(int gameState, ScreenBuilder builder);
  bool hasBuilder(int gameState) const { return builders_.contains(gameState); }

  // Builds the screen for the value now and makes it pending, replacing an earlier request
  // (whose screen is dropped without being started). A value without a builder builds
  // nothing and empties the pending slot, cancelling an earlier request of the same frame;
  // it is reported on the console.
  void changeState(int gameState);

  // One engine frame. If a screen is pending: the current one is asked to stop (false ends
  // the frame, nothing ticked) and destroyed, then the pending one becomes current, is
  // started, and the frame index is reset to 0. Then the current screen is ticked with the
  // frame index: the frames since it started. A request made during stop wins over the one
  // being switched to; one that cancelled it leaves the current screen in place.
  void frame();
  // The frame's Follow phase: the current screen's follow(), after the timelines and the
  // display scheduler moved things.
  void follow();

  // Frames to come that would change nothing but the frame index: none while a screen is
  // pending, the current screen's quiet ticks, forever without a screen.
  std::int64_t quietFrames() const;

  // Registers frame() and follow() with an engine update, in their phases (once; a second
  // call does nothing), and removes them again. A machine that is not attached counts the
  // calls of frame() as its frames.
  void attach(FrameUpdate& update);
  void detach();

  const std::shared_ptr<ScreenState>& current() const { return current_; }
  const std::shared_ptr<ScreenState>& pending() const { return pending_; }
  long long frameIndex() const { return frameIndex_; }

  // Back to idle: forgets the current and pending screens without calling them, resets the
  // frame index and detaches. The builders stay.
  void reset();

 private:
  std::map<int, ScreenBuilder> builders_;
  std::shared_ptr<ScreenState> current_;
  std::shared_ptr<ScreenState> pending_;
  long long frameIndex_ = 0;     // of the latest tick
  std::uint64_t startedAt_ = 0;  // the frame number the current screen started on
  std::uint64_t handFrames_ = 0;  // frames of a machine driven by hand
  FrameUpdate* attachedTo_ = nullptr;
  FrameUpdate::Id driverId_ = 0;
  FrameUpdate::Id followId_ = 0;
};

// The application's one state machine, driven by engineUpdate().
StateMachine& stateMachine();

// changeState of the application's state machine: how screens ask to move on.
inline void changeState(int gameState) { stateMachine().changeState(gameState); }

}  // namespace bw
