#pragma once
// A filled rectangle of one colour. By default it swallows every touch that lands on it,
// so whatever lies below it stops receiving touches (the modal cover).
#include <memory>

#include "display/node.h"

namespace bw {

class ColorLayer : public Node {
 public:
  ColorLayer();  // anchored at its lower left corner
  // Colour and fill opacity 0..255 (the node's alpha still applies on top).
  static std::shared_ptr<ColorLayer> create(Color3 color, int opacity, double width, double height);
  NodeKind kind() const override { return NodeKind::ColorLayer; }

  int opacity() const { return opacity_; }
  void setOpacity(int opacity);
  bool swallowTouches() const { return swallow_; }
  void setSwallowTouches(bool on) { swallow_ = on; }

  bool acceptsTouches() const override { return swallow_ || Node::acceptsTouches(); }
  bool swallowsTouches() const override { return swallow_ || Node::swallowsTouches(); }

 private:
  int opacity_ = 255;
  bool swallow_ = true;
};

using ColorLayerPtr = std::shared_ptr<ColorLayer>;

}  // namespace bw
