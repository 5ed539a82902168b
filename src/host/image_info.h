#pragma once
// Sizes of the game's images, read from their PNG headers (no decoding), so the headless
// program lays sprites out exactly as the desktop one draws them.
#include <optional>
#include <string_view>

#include "host/geometry.h"

namespace bw::display {

// The size in pixels of an image under images/, or nullopt when it does not exist or is
// not a PNG. Results are cached per asset root.
std::optional<Size> imageSize(std::string_view image);
void forgetImageSizes();

}  // namespace bw::display
