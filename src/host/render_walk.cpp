/*
 * Visits a scene tree depth first and hands the visitor the nodes it reaches with their
 * accumulated transform, alpha and tint. An invisible node ends the descent and takes its subtree
 * with it. Each visit builds its state from the parent's, which walkScene seeds for the root.
 */
#include "host/render_walk.h"

#include "host/clipping_node.h"
#include "host/node.h"

namespace bw {
namespace {

void visit(const Node& n, const DrawState& parent, bool parentCascades, SceneVisitor& v) {
  if (!n.visible()) return;
  DrawState state;
  state.world = parent.world * n.nodeToParent();
  state.alpha = parent.alpha * n.alpha();
  state.tint = parentCascades ? n.color() * parent.tint : n.color();
  // Drawn before beginClip, so a node's own clip rectangle limits its children but not itself.
  v.draw(n, state);
  const bool cascades = n.cascadeColorEnabled();
  // What the children inherit: the tint only cascades through nodes that ask for it.
  DrawState forChildren = state;
  if (!cascades) forChildren.tint = Color3{};

  bool clipped = false;
  if (n.kind() == NodeKind::ScrollView) {
    Size s = n.contentSize();
    v.beginClip(n, state.world.apply(Rect{0, 0, s.width, s.height}), state);
    clipped = true;
  } else if (n.kind() == NodeKind::ClippingNode) {
    const auto& c = static_cast<const ClippingNode&>(n);
    if (c.stencil()) {
      DrawState stencil = state;
      stencil.world = state.world * c.stencil()->nodeToParent();
      Size s = c.stencil()->contentSize();
      v.beginClip(n, stencil.world.apply(Rect{0, 0, s.width, s.height}), stencil);
      clipped = true;
    }
  }
  for (const auto& child : n.children()) visit(*child, forChildren, cascades, v);
  // Pairs with beginClip; a ClippingNode without a stencil opened none.
  if (clipped) v.endClip(n);
}

}  // namespace

void walkScene(const Node& root, SceneVisitor& visitor) {
  DrawState outside;
  // Only the transform comes from above the root; ancestors' alpha and tint are not applied.
  if (root.parent()) outside.world = root.parent()->nodeToWorld();
  visit(root, outside, false, visitor);
}

}  // namespace bw
