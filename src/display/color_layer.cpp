/*
 * Builds a filled rectangle from colour, opacity and size, and marks the scene changed when the
 * opacity is set.
 */
#include "display/color_layer.h"

#include <algorithm>

#include "display/scene_revision.h"

namespace bw {

ColorLayer::ColorLayer() = default;

std::shared_ptr<ColorLayer> ColorLayer::create(Color3 color, int opacity, double width, double height) {
  auto layer = std::make_shared<ColorLayer>();
  layer->setColor(color);
  layer->setOpacity(opacity);
  layer->setContentSize(width, height);
  return layer;
}

void ColorLayer::setOpacity(int opacity) {
  // Out-of-range values are pinned: 300 becomes 255, -5 becomes 0.
  opacity_ = std::clamp(opacity, 0, 255);
  display::markChanged();
}

}  // namespace bw
