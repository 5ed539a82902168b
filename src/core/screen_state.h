#pragma once
// The three screen states of the application and the contract every screen keeps with the
// frame driver.
#include <cstdint>

#include "core/frame_update.h"

namespace bw {

namespace GameState {
inline constexpr int INTRO = 1;
inline constexpr int GAME = 2;
inline constexpr int WORLDMAP = 3;
}  // namespace GameState

class ScreenState {
 public:
  virtual ~ScreenState() = default;
  // Builds the screen (display nodes, timeline, task list, music) and puts it on the stage.
  virtual void start() = 0;
  // Tears down what must not outlive the screen and agrees to be left (true), or refuses
  // for now (false): the switch, and every tick, then wait for a later frame.
  virtual bool stop() = 0;
  // Gives back the screen's display node and takes it off the stage.
  virtual void destroy() = 0;
  // Advances the screen by one frame. The index is 0 on the frame the screen starts.
  virtual void tick(long long frameIndex) = 0;
  // Late in the frame, after the timelines and the display scheduler stepped: what follows
  // things that moved this frame (a focus ring on its card), so the picture drawn has it
  // where they are. Its work counts in quietTicks().
  virtual void follow() {}
  // How many of the coming ticks would change nothing but the screen's frame count (see
  // FrameUpdate's quiet frames): FrameUpdate::kQuietForever when nothing is scheduled. A
  // screen that cannot tell says 0, the default, and is ticked every frame.
  virtual std::int64_t quietTicks() const { return 0; }
  // The back key (Escape on the desktop): true when the screen used it. Unused, the
  // program closes, as a phone does on its first screen.
  virtual bool back() { return false; }
};

}  // namespace bw
