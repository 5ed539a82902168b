#pragma once
// The last stage of the desktop's sound: a soft limiter on the mixed output. The voices
// are mixed with headroom (MixerAudio's gains) so that the game's loudest moment, the
// clearance-bonus cascade over a tune, stays below full scale; should more sounds than
// that ever pile up, the limiter bends the peaks down smoothly instead of letting them
// clip. Below its knee it changes nothing.
#include <cstddef>
#include <cstdint>

namespace bw::sdl {

// Full scale of a 16-bit sample.
inline constexpr double kFullScale = 32768.0;
// Samples up to this share of full scale pass untouched; louder ones are bent towards
// the ceiling, which they never reach.
inline constexpr double kLimiterKnee = 0.8;
inline constexpr double kLimiterCeiling = 0.97;

// One sample through the limiter.
std::int16_t limitSample(std::int16_t sample);
// Every sample of a buffer of 16-bit samples, in place.
void limitSamples(std::int16_t* samples, std::size_t count);

}  // namespace bw::sdl
