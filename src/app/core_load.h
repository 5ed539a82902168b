#pragma once
// Loading the core: what happens once per process before the host's scene exists.
namespace bw {

// Prints "-------------------------" and installs the screen builders. Runs once; later
// calls do nothing.
void loadCore();

}  // namespace bw
