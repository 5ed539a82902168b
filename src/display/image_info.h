#pragma once
// Sizes of the game's images, read from their PNG headers (no decoding), so the headless
// program lays sprites out exactly as the desktop one draws them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "display/geometry.h"

namespace bw::display {

// Every image of the game has this many pixels per point (the art is drawn at twice the
// design resolution, so it stays crisp on a window larger than 800x480).
inline constexpr double kPixelsPerPoint = 2;

// The size in points of an image under images/ (its pixels / kPixelsPerPoint), or nullopt
// when it does not exist or is not a PNG. Results are cached per asset root.
std::optional<Size> imageSize(std::string_view image);
void forgetImageSizes();
// Moves on whenever sizes read before may no longer hold (they were forgotten, or the asset
// root changed), so a caller that keeps a size it read can tell when to read it again.
std::uint64_t imageSizesGeneration();

}  // namespace bw::display
