#pragma once
// Loading the core: what happens once per process before the host's scene exists.
#include <memory>

namespace bw {

struct GameData;

// The one tuning record of the run, made when the core loads and handed to every screen
// that reads it.
const std::shared_ptr<const GameData>& gameData();

// Prints "-------------------------" and installs the screen builders. Runs once; later
// calls do nothing.
void loadCore();

}  // namespace bw
