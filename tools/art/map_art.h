#pragma once
// Shapes the world map's images share.
#include "canvas.h"

namespace art {

// A five-pointed star centred at (cx, cy), its points `outer` and its notches `inner`
// from the centre, one point straight up.
Sdf starShape(float cx, float cy, float outer, float inner);

}  // namespace art
