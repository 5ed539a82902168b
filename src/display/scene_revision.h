#pragma once
// A counter that every visible change of the scene graph moves forward, so a renderer can
// tell that nothing changed since the frame it last drew and stay idle.
#include <cstdint>

namespace bw::display {

std::uint64_t revision();
void markChanged();

}  // namespace bw::display
