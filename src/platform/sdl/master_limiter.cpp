#include "platform/sdl/master_limiter.h"

#include <cmath>
#include <cstdlib>

namespace bw::sdl {

std::int16_t limitSample(std::int16_t sample) {
  const double x = sample / kFullScale;
  const double size = std::abs(x);
  if (size <= kLimiterKnee) return sample;
  // Above the knee the curve leaves the straight line with the same slope and flattens
  // out towards the ceiling.
  const double room = kLimiterCeiling - kLimiterKnee;
  const double bent = kLimiterKnee + room * std::tanh((size - kLimiterKnee) / room);
  return static_cast<std::int16_t>(std::lround(std::copysign(bent, x) * kFullScale));
}

void limitSamples(std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) samples[i] = limitSample(samples[i]);
}

}  // namespace bw::sdl
