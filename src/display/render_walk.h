#pragma once
// The one traversal a renderer needs. walkScene visits every visible node in drawing
// order (a parent before its children, children from index 0 up) with its world transform,
// its alpha (multiplied down the tree) and the tint to draw it with (its own colour, times
// its parent's tint where the parent cascades colour). A disabled button that has no image
// of its own for that state is drawn in the grey of disabled things (kDisabledTint, the
// tint of a covered card and of a frozen charm), with everything it holds. Clipping nodes and scroll views
// open a clip around their children: the visitor gets beginClip before the children and
// endClip after them.
#include "display/geometry.h"

namespace bw {

class Node;
class ClippingNode;

// The grey of a disabled button, a covered card and a frozen charm.
inline constexpr Color3 kDisabledTint{128, 128, 128};

struct DrawState {
  Affine world;       // local (0,0 = lower left of the content box) to stage points
  double alpha = 1;   // 0..1, including every ancestor
  Color3 tint;        // colour to multiply the node's image or text with
};

class SceneVisitor {
 public:
  virtual ~SceneVisitor() = default;
  // Every visible node; switch on node.kind() for what to draw.
  virtual void draw(const Node& node, const DrawState& state) = 0;
  // A scroll view clips to its view rectangle: `area` in stage points. A clipping node
  // clips to its stencil's opaque pixels: `area` is the stencil's box, and the stencil
  // (clipper's stencil(), drawn with `stencil`) gives the shape.
  virtual void beginClip(const Node& clipper, const Rect& area, const DrawState& stencil) {
    (void)clipper, (void)area, (void)stencil;
  }
  virtual void endClip(const Node& clipper) { (void)clipper; }
};

void walkScene(const Node& root, SceneVisitor& visitor);

}  // namespace bw
