#include "platform/headless/headless_loop.h"

#include "core/frame_update.h"

namespace bw::headless {

void runFrames(long frames) {
  // The headless host has no display; each frame is one logic step.
  for (long i = 0; i < frames; ++i) engineUpdate().step(1.0 / 30.0);
}

}  // namespace bw::headless
