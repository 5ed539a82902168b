#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace bw::sdl {

FramePacer::FramePacer(int fps) : step_(1.0 / std::max(1, fps)) {}

int FramePacer::advance(double seconds) {
  owed_ = std::min(owed_ + std::max(0.0, seconds), kMaxBacklog);
  return dueSteps();
}

int FramePacer::wake(double seconds) {
  owed_ = std::min(owed_ + std::max(0.0, seconds), kMaxSleep);
  return dueSteps();
}

int FramePacer::dueSteps() {
  // A hair of tolerance so that timer jitter does not push a due step to the next wake.
  const int steps = static_cast<int>((owed_ + 1e-6) / step_);
  owed_ = std::max(0.0, owed_ - steps * step_);
  return steps;
}

double FramePacer::untilNextStep() const { return std::max(0.0, step_ - owed_); }

}  // namespace bw::sdl
