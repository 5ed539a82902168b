#pragma once
// Runs the application without a window: engine frames, console to standard output.
namespace bw::headless {

// Steps the engine's per-frame update the given number of times, as fast as it can.
void runFrames(long frames);

// Steps the engine's per-frame update at the given rate until the process is stopped.
[[noreturn]] void runPaced(int framesPerSecond);

}  // namespace bw::headless
