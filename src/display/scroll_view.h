#pragma once
// A scroll view: a window of view size onto a content node (its container) that the
// player drags. The content offset is the container's position inside the view: 0 shows
// the content's left edge, (view width - content width) its right edge. Dragging past an
// end gives way by half the finger's movement when bouncing is on; on release the content
// glides on with the finger's speed (inertia) and springs back to the nearest end. It is
// stepped once per engine frame while it moves.
//
// Touches that begin on a button inside the content still go to the button; once the
// finger has moved more than a few points the scroll view takes the touch over and the
// button gets "cancelled" instead of "ended", so a drag never presses a button.
#include <deque>
#include <memory>

#include "display/node.h"

namespace bw {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node {
 public:
  ScrollView();  // anchored at its lower left corner, with an empty container
  static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);
  NodeKind kind() const override { return NodeKind::ScrollView; }

  Size viewSize() const { return contentSize(); }
  void setViewSize(Size size);
  // The content node; it is anchored at its lower left corner and becomes the scroll view's
  // child. Null puts an empty container in its place.
  const NodePtr& container() const { return container_; }
  void setContainer(NodePtr container);
  // The size of the scrolled content (also the container's content size).
  Size scrollContentSize() const { return scrollSize_; }
  void setScrollContentSize(Size size);

  Point contentOffset() const;
  // Moves the content at once (clamped to the ends) and stops any glide.
  void setContentOffset(Point offset);
  Point minContentOffset() const;  // the right or top end
  Point maxContentOffset() const;  // (0, 0)

  ScrollDirection direction() const { return direction_; }
  void setDirection(ScrollDirection d) { direction_ = d; }
  bool bounceable() const { return bounce_; }
  void setBounceable(bool on) { bounce_ = on; }
  bool isDragging() const { return dragging_; }
  bool isMoving() const { return moving_; }

  bool acceptsTouches() const override { return true; }
  bool swallowsTouches() const override { return true; }
  void handleTouch(const Event& touch) override;
  bool update(double elapsed) override;
  std::int64_t quietSteps(double elapsed) const override { return moving_ ? 0 : Node::quietSteps(elapsed); }

  // Distance in points after which a touch becomes a drag.
  static constexpr double kDragThreshold = 8;

 private:
  Point clampOffset(Point p) const;
  Point constrain(Point delta) const;  // keeps only the scrolling axes
  void placeContainer(Point offset);
  Point rubberBand(Point raw) const;     // where a finger offset shows the content
  Point unRubberBand(Point shown) const;  // the finger offset that shows it there

  NodePtr container_;
  Size scrollSize_;
  ScrollDirection direction_ = ScrollDirection::Horizontal;
  bool bounce_ = true;
  bool tracking_ = false;
  bool dragging_ = false;
  bool moving_ = false;
  Point touchStart_;
  Point lastTouch_;
  Point rawOffset_;  // offset the finger asks for, before giving way past the ends
  Point velocity_;  // points per frame
  struct Sample {
    std::uint64_t frame;
    Point offset;
  };
  std::deque<Sample> samples_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace bw
