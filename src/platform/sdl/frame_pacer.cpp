#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace bw::sdl {

FramePacer::FramePacer(int fps) : step_(1.0 / std::max(1, fps)) {}

int FramePacer::advance(double seconds) {
  owed_ = std::min(owed_ + std::max(0.0, seconds), kMaxBacklog);
  int steps = 0;
  // A hair of tolerance so that timer jitter does not push a due step to the next wake.
  while (owed_ + 1e-6 >= step_) {
    owed_ -= step_;
    ++steps;
  }
  owed_ = std::max(0.0, owed_);
  return steps;
}

double FramePacer::untilNextStep() const { return std::max(0.0, step_ - owed_); }

}  // namespace bw::sdl
