/*
 * Clips a node's children by a separate stencil node; the setters mark the scene changed, and
 * stencilToWorld places the stencil.
 */
#include "display/clipping_node.h"

#include <algorithm>

#include "display/scene_revision.h"

namespace bw {

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
  auto c = std::make_shared<ClippingNode>();
  c->setStencil(std::move(stencil));
  return c;
}

void ClippingNode::setStencil(NodePtr stencil) {
  stencil_ = std::move(stencil);
  display::markChanged();
}

void ClippingNode::setAlphaThreshold(double t) {
  alphaThreshold_ = std::clamp(t, 0.0, 1.0);
  display::markChanged();
}

void ClippingNode::setInverted(bool on) {
  inverted_ = on;
  display::markChanged();
}

Affine ClippingNode::stencilToWorld() const {
  if (!stencil_) return nodeToWorld();
  // The right factor applies first: a stencil tx of 10 under a node with a 2 and tx 100 gives 2 *
  // 10 + 100 = 120.
  return nodeToWorld() * stencil_->nodeToParent();
}

}  // namespace bw
