#include "platform/headless/headless_loop.h"

#include <chrono>
#include <thread>

#include "core/frame_update.h"

namespace bw::headless {

void runFrames(long frames) {
  // The headless host has no display; each frame is one logic step.
  for (long i = 0; i < frames; ++i) engineUpdate().step(1.0 / 30.0);
}

void runPaced(int framesPerSecond) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  auto next = Clock::now();
  for (;;) {
    engineUpdate().step(1.0 / framesPerSecond);
    next += period;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace bw::headless
