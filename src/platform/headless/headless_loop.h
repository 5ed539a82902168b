#pragma once
// Runs the application without a window: N engine frames, console to standard output.
namespace bw::headless {

// Steps the engine's per-frame update the given number of times.
void runFrames(long frames);

}  // namespace bw::headless
