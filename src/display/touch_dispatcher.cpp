#include "display/touch_dispatcher.h"

#include <algorithm>
#include <optional>

#include "display/clipping_node.h"
#include "display/node.h"
#include "display/scroll_view.h"

namespace bw {
namespace {

// Visits the tree in drawing order and collects the nodes that would take a touch at p.
void collect(Node& n, const Affine& parentWorld, Point p, const std::optional<Rect>& clip,
             std::vector<std::shared_ptr<Node>>& out) {
  if (!n.visible()) return;
  const Affine world = parentWorld * n.nodeToParent();
  if (!world.invertible()) return;  // scaled to nothing: neither it nor its children show
  if ((!clip || clip->contains(p)) && n.acceptsTouches()) {
    if (n.touchArea().contains(world.inverse().apply(p))) out.push_back(n.shared_from_this());
  }
  std::optional<Rect> inner = clip;
  auto narrow = [&inner](const Rect& r) { inner = inner ? inner->intersect(r) : r; };
  if (n.kind() == NodeKind::ScrollView) {
    Size s = n.contentSize();
    narrow(world.apply(Rect{0, 0, s.width, s.height}));
  } else if (n.kind() == NodeKind::ClippingNode) {
    auto& c = static_cast<ClippingNode&>(n);
    if (c.stencil() && !c.inverted()) {
      Size s = c.stencil()->contentSize();
      narrow((world * c.stencil()->nodeToParent()).apply(Rect{0, 0, s.width, s.height}));
    }
  }
  if (inner && inner->empty()) return;
  for (const auto& c : n.children()) collect(*c, world, p, inner, out);
}

Event touchEvent(TouchPhase phase, int id, Point p) {
  Event e;
  e.name = "touch";
  e.phase = phase;
  e.location = p;
  e.touchId = id;
  return e;
}

void send(const std::shared_ptr<Node>& node, TouchPhase phase, int id, Point p) {
  if (!node || !node->isOnStage()) return;  // taken off the stage meanwhile: hears nothing more
  node->handleTouch(touchEvent(phase, id, p));
}

}  // namespace

std::vector<std::shared_ptr<Node>> TouchDispatcher::receiversAt(Node& root, Point p) {
  std::vector<std::shared_ptr<Node>> hits;
  const Affine outside = root.parent() ? root.parent()->nodeToWorld() : Affine{};
  collect(root, outside, p, std::nullopt, hits);
  std::vector<std::shared_ptr<Node>> receivers;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    receivers.push_back(*it);
    if ((*it)->swallowsTouches()) break;
  }
  return receivers;
}

void TouchDispatcher::began(Node& root, int id, Point p) {
  if (touches_.count(id)) cancelled(id);  // a finger cannot begin twice
  Active a;
  a.receivers = receiversAt(root, p);
  if (!a.receivers.empty()) {
    // The nearest scroll view around the first receiver watches for a drag.
    for (Node* up = a.receivers.front()->parent(); up; up = up->parent()) {
      if (up->kind() == NodeKind::ScrollView) {
        a.watcher = std::static_pointer_cast<ScrollView>(up->shared_from_this());
        break;
      }
    }
    // Reached anyway (the receiver above it does not swallow): it hears the touch once,
    // as the watcher.
    if (a.watcher) std::erase(a.receivers, std::static_pointer_cast<Node>(a.watcher));
  }
  touches_[id] = a;
  if (a.watcher) send(a.watcher, TouchPhase::Began, id, p);
  for (auto& r : a.receivers) send(r, TouchPhase::Began, id, p);
}

void TouchDispatcher::moved(int id, Point p) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  if (it->second.watcher) {
    auto watcher = it->second.watcher;
    send(watcher, TouchPhase::Moved, id, p);
    it = touches_.find(id);
    if (it == touches_.end()) return;
    if (watcher->isDragging()) {
      // The drag takes the touch over: the others hear "cancelled" and nothing more.
      auto others = std::move(it->second.receivers);
      it->second.receivers = {watcher};
      it->second.watcher.reset();
      for (auto& r : others) {
        if (r != watcher) send(r, TouchPhase::Cancelled, id, p);
      }
      return;
    }
  }
  auto receivers = it->second.receivers;  // listeners may end or begin touches
  for (auto& r : receivers) send(r, TouchPhase::Moved, id, p);
}

void TouchDispatcher::ended(int id, Point p) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Active a = std::move(it->second);
  touches_.erase(it);
  if (a.watcher) send(a.watcher, TouchPhase::Ended, id, p);
  for (auto& r : a.receivers) send(r, TouchPhase::Ended, id, p);
}

void TouchDispatcher::cancelled(int id) {
  auto it = touches_.find(id);
  if (it == touches_.end()) return;
  Active a = std::move(it->second);
  touches_.erase(it);
  if (a.watcher) send(a.watcher, TouchPhase::Cancelled, id, {});
  for (auto& r : a.receivers) send(r, TouchPhase::Cancelled, id, {});
}

void TouchDispatcher::cancelAll() {
  while (!touches_.empty()) cancelled(touches_.begin()->first);
}

}  // namespace bw
