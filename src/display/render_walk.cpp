#include "display/render_walk.h"

#include "display/button.h"
#include "display/clipping_node.h"
#include "display/node.h"

namespace bw {
namespace {

// `greyedAbove`: a disabled button above greys the whole subtree, whatever cascades.
void visit(const Node& n, const DrawState& parent, bool parentCascades, bool greyedAbove, SceneVisitor& v) {
  if (!n.visible()) return;
  DrawState state;
  state.world = parent.world * n.nodeToParent();
  state.alpha = parent.alpha * n.alpha();
  state.tint = parentCascades ? n.color() * parent.tint : n.color();
  // A disabled button without its own image for it looks disabled, all of it: its icon,
  // its label and its "+" too.
  bool greyed = false;
  if (n.kind() == NodeKind::Button && !greyedAbove) {
    const auto& button = static_cast<const Button&>(n);
    greyed = !button.isEnabled() && button.disabledImage().empty();
  }
  if (greyed) state.tint = kDisabledTint * state.tint;
  v.draw(n, state);
  const bool cascades = n.cascadeColorEnabled() || greyed || greyedAbove;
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
  for (const auto& child : n.children()) visit(*child, forChildren, cascades, greyed || greyedAbove, v);
  if (clipped) v.endClip(n);
}

}  // namespace

void walkScene(const Node& root, SceneVisitor& visitor) {
  DrawState outside;
  if (root.parent()) outside.world = root.parent()->nodeToWorld();
  visit(root, outside, false, false, visitor);
}

}  // namespace bw
