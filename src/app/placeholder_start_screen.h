#pragma once
// A stand-in start screen: it draws nothing and only reports on the console that the frame
// driver starts, ticks, stops and destroys it. It holds the INTRO slot until the real intro
// screen is built, and is removed then.
#include "core/screen_state.h"

namespace bw {

class PlaceholderStartScreen : public ScreenState {
 public:
  void start() override;
  bool stop() override;
  void destroy() override;
  // Prints its frame index every 30 frames (once a second at the logic rate).
  void tick(long long frameIndex) override;
};

}  // namespace bw
