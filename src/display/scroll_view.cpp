/*
 * Turns touches into container positions and, after release, into a glide that runs frame by
 * frame. handleTouch() tracks the finger, keeps recent offsets as samples and works out a release
 * velocity from them; if there is speed left or the content lies past an end, it schedules
 * update(), which moves each axis until both rest. The offset is stored nowhere but in the
 * container's position, and its limits come from the view size and scrollSize_.
 */
#include "display/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "core/frame_update.h"

namespace bw {
namespace {

constexpr double kFriction = 0.92;       // velocity kept per 1/30 s of gliding
constexpr double kSpring = 0.2;          // share of the overshoot taken back per 1/30 s
constexpr double kRestSpeed = 0.3;       // points per 1/30 s under which the glide stops
constexpr std::uint64_t kSampleFrames = 3;  // moves this recent give the release speed

}  // namespace

ScrollView::ScrollView() {
  setAnchor(0, 0);
  setContainer(nullptr);
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
  auto v = std::make_shared<ScrollView>();
  v->setViewSize(viewSize);
  v->setContainer(std::move(container));
  return v;
}

void ScrollView::setViewSize(Size size) {
  setContentSize(size);
  // The new size must be in place first, because the limits are worked out from it; an offset that
  // was valid before may now lie past an end.
  if (container_) placeContainer(clampOffset(contentOffset()));
}

void ScrollView::setContainer(NodePtr container) {
  Point offset = container_ ? contentOffset() : Point{};
  if (container_) removeChild(container_);
  // Null is replaced here, so after the constructor container_ is never null and the other methods
  // use it unchecked.
  container_ = container ? std::move(container) : Node::create();
  container_->setAnchor(0, 0);
  if (scrollSize_.width > 0 || scrollSize_.height > 0) container_->setContentSize(scrollSize_);
  addChild(container_);
  placeContainer(clampOffset(offset));
}

void ScrollView::setScrollContentSize(Size size) {
  scrollSize_ = size;
  container_->setContentSize(size);
  placeContainer(clampOffset(contentOffset()));
}

Point ScrollView::contentOffset() const { return container_->position(); }

void ScrollView::setContentOffset(Point offset) {
  moving_ = false;
  velocity_ = {};
  placeContainer(clampOffset(offset));
}

// A view 100 wide over content 300 wide gives -200. Content 60 wide gives 0, not 40, so it cannot
// scroll and the lower limit never exceeds the upper one, as std::clamp requires.
Point ScrollView::minContentOffset() const {
  Size view = viewSize();
  return {std::min(0.0, view.width - scrollSize_.width), std::min(0.0, view.height - scrollSize_.height)};
}

Point ScrollView::maxContentOffset() const { return {0, 0}; }

Point ScrollView::clampOffset(Point p) const {
  Point lo = minContentOffset(), hi = maxContentOffset();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

Point ScrollView::constrain(Point delta) const {
  switch (direction_) {
    case ScrollDirection::Horizontal: return {delta.x, 0};
    case ScrollDirection::Vertical: return {0, delta.y};
    case ScrollDirection::Both: return delta;
  }
  return delta;
}

void ScrollView::placeContainer(Point offset) { container_->setPosition(offset); }

Point ScrollView::rubberBand(Point raw) const {
  Point inside = clampOffset(raw);
  if (!bounce_) return inside;
  // Past an end the content gives way by half the finger's movement.
  return {inside.x + (raw.x - inside.x) * 0.5, inside.y + (raw.y - inside.y) * 0.5};
}

// Undoes rubberBand() with bouncing on: a finger offset of 20 past the end shows as 10, and 10
// shown gives 20 back. A drag that catches overshot content starts from this value, so the content
// does not jump.
Point ScrollView::unRubberBand(Point shown) const {
  Point inside = clampOffset(shown);
  return {inside.x + (shown.x - inside.x) * 2, inside.y + (shown.y - inside.y) * 2};
}

void ScrollView::handleTouch(const Event& touch) {
  Node::handleTouch(touch);
  const Point p = touch.location;
  switch (touch.phase) {
    case TouchPhase::Began:
      tracking_ = true;
      dragging_ = false;
      moving_ = false;  // the finger catches a gliding content
      velocity_ = {};
      touchStart_ = lastTouch_ = p;
      samples_.clear();
      samples_.push_back({engineUpdate().frames(), contentOffset()});
      break;
    case TouchPhase::Moved: {
      if (!tracking_) break;
      if (!dragging_) {
        Point moved = constrain({p.x - touchStart_.x, p.y - touchStart_.y});
        if (std::hypot(moved.x, moved.y) <= kDragThreshold) break;
        dragging_ = true;
        rawOffset_ = unRubberBand(contentOffset());
      }
      // lastTouch_ still holds the starting point on the first step of a drag, so the distance
      // covered below the threshold is made up at once.
      Point delta = constrain({p.x - lastTouch_.x, p.y - lastTouch_.y});
      lastTouch_ = p;
      rawOffset_ = {rawOffset_.x + delta.x, rawOffset_.y + delta.y};
      placeContainer(rubberBand(rawOffset_));
      samples_.push_back({engineUpdate().frames(), contentOffset()});
      while (samples_.size() > 8) samples_.pop_front();
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (!tracking_) break;
      tracking_ = false;
      const bool wasDragging = dragging_;
      dragging_ = false;
      velocity_ = {};
      if (wasDragging && touch.phase == TouchPhase::Ended) {
        const std::uint64_t now = engineUpdate().frames();
        const Sample& last = samples_.back();
        const Sample* first = &last;
        // Finds the oldest sample that is still recent. With offsets 0, 5 and 12 at frames 10, 11
        // and 12 and a release at frame 13, the speed is 12 / 2 = 6 points per frame. A finger
        // that rested longer than kSampleFrames leaves no recent sample, and so no glide.
        for (const auto& s : samples_) {
          if (s.frame + kSampleFrames >= now) {
            first = &s;
            break;
          }
        }
        if (last.frame + kSampleFrames >= now && first != &last) {
          // Two moves can fall in the same frame, hence at least 1 as the divisor.
          double frames = std::max<double>(1.0, static_cast<double>(last.frame - first->frame));
          velocity_ = constrain({(last.offset.x - first->offset.x) / frames, (last.offset.y - first->offset.y) / frames});
        }
      }
      Point o = contentOffset();
      // Needed even without a drag: a tap may have caught the content past an end, and it must
      // still spring back.
      bool outside = clampOffset(o) != o;
      if (velocity_ != Point{} || outside) {
        moving_ = true;
        scheduleUpdate();
      }
      break;
    }
  }
}

bool ScrollView::update(double elapsed) {
  const bool actions = Node::update(elapsed);
  if (!moving_) return actions;
  const double k = elapsed * 30;  // tuned per 1/30 s, the default logic frame
  Point o = contentOffset();
  Point lo = minContentOffset(), hi = maxContentOffset();
  bool still = true;
  auto axis = [&](double& value, double& v, double low, double high) {
    if (value < low || value > high) {
      double edge = value < low ? low : high;
      // Past an end the speed halves per 1/30 s while the spring pulls back: at rest 10 points
      // outside, one such step leaves 8. The powers of k make two half steps slow the speed as
      // much as one whole step.
      v *= std::pow(0.5, k);
      value += v * k;
      value += (edge - value) * (1 - std::pow(1 - kSpring, k));
      // The spring alone only ever approaches the edge, so the last half point is closed by a
      // snap.
      if (std::abs(edge - value) < 0.5 && std::abs(v) < kRestSpeed) {
        value = edge;
        v = 0;
      } else {
        still = false;
      }
      return;
    }
    value += v * k;
    v *= std::pow(kFriction, k);
    if (!bounce_ && (value < low || value > high)) {
      value = std::clamp(value, low, high);
      v = 0;
    }
    if (std::abs(v) < kRestSpeed) {
      v = 0;
    } else {
      still = false;
    }
    // With bouncing on, this step may have carried the content over an end at a speed already set
    // to 0; one more step lets the spring take over.
    if (value < low || value > high) still = false;
  };
  axis(o.x, velocity_.x, lo.x, hi.x);
  axis(o.y, velocity_.y, lo.y, hi.y);
  placeContainer(o);
  moving_ = !still;
  return actions || moving_;
}

}  // namespace bw
