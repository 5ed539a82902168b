#pragma once
// A clipping node: its children are drawn only where the stencil's image is more opaque
// than the alpha threshold. The stencil is a node of its own (usually a sprite), placed in
// the clipping node's space but not one of its children. Touches are clipped to the
// stencil's bounding box, so a panel slid out of the visible area cannot be pressed.
#include <memory>

#include "display/node.h"

namespace bw {

class ClippingNode : public Node {
 public:
  ClippingNode() = default;
  static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
  NodeKind kind() const override { return NodeKind::ClippingNode; }

  const NodePtr& stencil() const { return stencil_; }
  void setStencil(NodePtr stencil);
  // 0..1: the children show where the stencil's pixels have an alpha above it; 1 (the
  // default) turns the test off, so the stencil's whole box shows them.
  double alphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(double t);
  bool inverted() const { return inverted_; }
  void setInverted(bool on);

  // The stencil's transform to the stage.
  Affine stencilToWorld() const;

 private:
  NodePtr stencil_;
  double alphaThreshold_ = 1;
  bool inverted_ = false;
};

using ClippingNodePtr = std::shared_ptr<ClippingNode>;

}  // namespace bw
