/*
 * Keeps a tree of drawable nodes and answers questions about it: who is on the stage, where a
 * point lies, which listener gets an event. Setters write through change(), which marks the scene
 * changed only on a real difference; edits to the tree mark it directly. Additions pass canAdopt,
 * then attach, which keeps the list of children and the parent pointers in step. Geometry is not
 * cached: it is worked out from the parent chain on request. Actions started with runAction live
 * in actions_ and are stepped by update() for as long as it returns true.
 */
#include "display/node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/console.h"
#include "core/frame_update.h"
#include "display/actions.h"
#include "display/diagnostics.h"
#include "display/scene_revision.h"
#include "display/scheduler.h"
#include "display/stage.h"

namespace bw {

std::string_view kindName(NodeKind kind) {
  switch (kind) {
    case NodeKind::Node: return "node";
    case NodeKind::Sprite: return "sprite";
    case NodeKind::ColorLayer: return "layer";
    case NodeKind::Label: return "label";
    case NodeKind::BitmapLabel: return "bitmaplabel";
    case NodeKind::Button: return "button";
    case NodeKind::ClippingNode: return "clipping";
    case NodeKind::ScrollView: return "scrollview";
    case NodeKind::Clip: return "clip";
    case NodeKind::Stage: return "stage";
  }
  // Reached only by a value outside the enum. With no default label above, a compiler that checks
  // switches can point out a new kind that has no name yet.
  return "node";
}

Node::Node() = default;

// Children held elsewhere outlive this node, so their plain parent pointers are cleared before
// they dangle.
Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
}

namespace {

// Writes a field and marks the scene changed, unless the value is already there: a
// renderer can then stay idle on a still screen.
template <class T>
void change(T& field, const T& value) {
  // A NaN double never equals itself, so writing one counts as a change each time.
  if (field == value) return;
  field = value;
  display::markChanged();
}

}  // namespace

void Node::setX(double x) { change(position_.x, x); }
void Node::setY(double y) { change(position_.y, y); }
void Node::setPosition(double x, double y) { change(position_, Point{x, y}); }
void Node::setAnchor(double ax, double ay) { change(anchor_, Point{ax, ay}); }
void Node::setContentSize(double width, double height) { change(size_, Size{width, height}); }
// std::clamp would pass NaN through, because its comparisons with NaN are false; hence the
// separate test. NaN becomes 0, 1.7 becomes 1.
void Node::setAlpha(double alpha) { change(alpha_, std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0)); }
void Node::setScaleX(double s) { change(scaleX_, s); }
void Node::setScaleY(double s) { change(scaleY_, s); }
void Node::setScale(double sx, double sy) {
  change(scaleX_, sx);
  change(scaleY_, sy);
}
void Node::setVisible(bool visible) { change(visible_, visible); }
void Node::setCascadeColorEnabled(bool on) { change(cascadeColor_, on); }

void Node::setZOrder(int z) {
  // Set before the sort, which reads it. The stable sort starts from the current order: with A at
  // z 0 below B at z 1, raising A to 1 leaves A below B, whereas addChild(A, 1) would put it on
  // top.
  zOrder_ = z;
  if (parent_) {
    // Keep the siblings sorted by z; equal z keeps the existing order.
    std::stable_sort(parent_->children_.begin(), parent_->children_.end(),
                     [](const NodePtr& a, const NodePtr& b) { return a->zOrder_ < b->zOrder_; });
  }
  display::markChanged();
}

void Node::setColor(Color3 color) { change(color_, color); }

void Node::setColor(int r, int g, int b) {
  // Clamping comes before the narrowing cast: 300 gives 255, where the cast alone would wrap to
  // 44.
  auto channel = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  setColor(Color3{channel(r), channel(g), channel(b)});
}

// Finds the first sibling with a greater z, so a new child lands above its equals: among z 0, 0, 1
// a child of z 0 gets index 2. The binary search relies on the list being sorted.
std::size_t Node::insertionIndexFor(int z) const {
  auto it = std::upper_bound(children_.begin(), children_.end(), z,
                             [](int value, const NodePtr& c) { return value < c->zOrder_; });
  return static_cast<std::size_t>(it - children_.begin());
}

// Expects a child that passed canAdopt, already has its final z-order and is no longer in this
// list, so that the index fits the list as it stands.
void Node::attach(const NodePtr& child, std::size_t index) {
  // Hold the child while it leaves its old parent, which may own the last reference.
  NodePtr keep = child;
  if (keep->parent_) keep->parent_->removeChild(keep.get());
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  display::markChanged();
}

void Node::addChild(const NodePtr& child) {
  // Tested here as well as in canAdopt, because the child's z-order is read before the other
  // overload runs.
  if (!child) {
    console::log("display: addChild with no node");
    console::traceback();
    return;
  }
  addChild(child, child->zOrder_);
}

bool Node::canAdopt(const NodePtr& child, const char* operation) const {
  if (!child) {
    console::log(std::string("display: ") + operation + " with no node");
    console::traceback();
    return false;
  }
  // Either case would close a loop: walks up the parents, as in stage() and nodeToWorld(), would
  // never end, and the nodes would own each other. isAncestorOf does not count the node itself,
  // hence the first test.
  if (child.get() == this || child->isAncestorOf(this)) {
    console::log("display: a node cannot be added below itself: " + child->name());
    console::traceback();
    return false;
  }
  return true;
}

void Node::addChild(const NodePtr& childRef, int zOrder) {
  // A copy: the caller's reference may be an entry of a children list that changes here.
  NodePtr child = childRef;
  if (!canAdopt(child, "addChild")) return;
  // Taken out first so the insertion index is computed without it. Adding A again to [A, B] of
  // equal z gives [B, A].
  if (child->parent_ == this) removeChild(child.get());
  child->zOrder_ = zOrder;
  attach(child, insertionIndexFor(zOrder));
}

void Node::addChildAt(const NodePtr& childRef, int index) {
  NodePtr child = childRef;  // see addChild
  if (!canAdopt(child, "addChildAt")) return;
  NodePtr keep = child;
  if (keep->parent_ == this) removeChild(keep.get());
  // The position counts after the child has left the list: moving A to index 2 in [A, B, C] works
  // on [B, C] and gives [B, C, A]. In an empty list the child keeps its own z-order.
  auto pos = static_cast<std::size_t>(std::clamp<long>(index, 0, static_cast<long>(children_.size())));
  // Take the z-order of the neighbour below (or above, at the bottom) so the list stays sorted.
  if (pos > 0) {
    keep->zOrder_ = children_[pos - 1]->zOrder_;
  } else if (!children_.empty()) {
    keep->zOrder_ = children_.front()->zOrder_;
  }
  attach(keep, pos);
}

void Node::removeChild(const NodePtr& child) { removeChild(child.get()); }

// The pointer is only compared, not dereferenced, so null or a node from elsewhere matches
// nothing.
void Node::removeChild(const Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const NodePtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  NodePtr keep = *it;  // released after the list is consistent again
  keep->parent_ = nullptr;
  children_.erase(it);
  display::markChanged();
}

void Node::removeChildAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
    display::reportMissing("child at index", std::to_string(index), origin_.empty() ? name_ : origin_);
    return;
  }
  removeChild(children_[static_cast<std::size_t>(index)].get());
}

void Node::removeFromParent() {
  // The parent may hold the last reference, in which case this node is gone when the call returns;
  // no member may be touched after it.
  if (parent_) parent_->removeChild(this);
}

NodePtr Node::getChildAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
    display::reportMissing("child at index", std::to_string(index), origin_.empty() ? name_ : origin_);
    // A fresh node outside the tree: the caller can change it, but nothing of that shows on this
    // node.
    return Node::create();
  }
  return children_[static_cast<std::size_t>(index)];
}

int Node::getChildIndex(const Node* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

bool Node::isAncestorOf(const Node* node) const {
  for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

// Empty segments are skipped, so "/main//closeBtn" equals "main/closeBtn"; an empty path gives
// null. Among siblings of the same name the lowest drawn wins, and the search does not come back
// to try the others if a later segment fails.
NodePtr Node::findChild(std::string_view path) const {
  const Node* at = this;
  NodePtr found;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    // Without the reset, a segment with no match would return the node of the level above. That
    // node stays alive through its parent's list.
    found.reset();
    for (const auto& c : at->children_) {
      if (c->name_ == segment) {
        found = c;
        break;
      }
    }
    if (!found) return nullptr;
    at = found.get();
  }
  return found;
}

NodePtr Node::getChildByName(std::string_view path) const {
  if (NodePtr found = findChild(path)) return found;
  reportChild(path, *this, nullptr, "node");
  return Node::create();
}

void Node::reportChild(std::string_view path, const Node& where, const Node* found, std::string_view wanted) {
  std::string place = where.origin_.empty() ? where.name_ : where.origin_;
  if (found) {
    console::log("display: child \"" + std::string(path) + "\" in " + place + " is a " +
                 std::string(kindName(found->kind())) + ", not a " + std::string(wanted));
    console::traceback();
    return;
  }
  display::reportMissing("child", path, place);
}

// A detached tree gives null, since its topmost node is not a stage and the base asStage() returns
// null.
Stage* Node::stage() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  return const_cast<Node*>(root)->asStage();
}

// The offset puts the anchor point exactly on the position. With x 100, anchor 0.5, width 40 and
// scale 2 it is 100 - 0.5 * 40 * 2 = 60, so the box spans 60 to 140 around 100.
Affine Node::nodeToParent() const {
  return {scaleX_, scaleY_, position_.x - anchor_.x * size_.width * scaleX_,
          position_.y - anchor_.y * size_.height * scaleY_};
}

Affine Node::nodeToWorld() const {
  Affine t = nodeToParent();
  // Goes from the nearest parent outwards; the outer transform stands on the left because it
  // applies last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
  return t;
}

Point Node::convertToNode(Point world) const {
  Affine t = nodeToWorld();
  // A scale of 0 on this node or an ancestor flattens the space, and no local point can be
  // recovered.
  if (!t.invertible()) return {0, 0};
  return t.inverse().apply(world);
}

Rect Node::boundingBox() const { return nodeToParent().apply(Rect{0, 0, size_.width, size_.height}); }

Rect Node::worldBoundingBox() const { return nodeToWorld().apply(Rect{0, 0, size_.width, size_.height}); }

bool Node::hitTest(Point world) const {
  Affine t = nodeToWorld();
  // Checked here instead of calling convertToNode, whose fallback (0, 0) could count as a point on
  // the touch area.
  if (!t.invertible()) return false;
  return touchArea().contains(t.inverse().apply(world));
}

void Node::addEventListener(std::string_view name, EventListener listener, bool swallow) {
  if (!listener) {
    removeEventListener(name);
    return;
  }
  auto it = listeners_.find(name);
  if (it == listeners_.end()) {
    listeners_.emplace(std::string(name), Listener{std::move(listener), swallow});
  } else {
    // Replaces the swallow flag along with the listener; the old flag does not carry over.
    it->second = Listener{std::move(listener), swallow};
  }
}

void Node::removeEventListener(std::string_view name) {
  auto it = listeners_.find(name);
  if (it != listeners_.end()) listeners_.erase(it);
}

bool Node::hasEventListener(std::string_view name) const { return listeners_.find(name) != listeners_.end(); }

void Node::dispatchEvent(Event event) {
  auto it = listeners_.find(event.name);
  if (it == listeners_.end()) return;
  event.node = this;
  // Copy: the listener may replace or remove itself.
  EventListener listener = it->second.listener;
  listener(event);
}

bool Node::acceptsTouches() const { return hasEventListener("touch"); }

bool Node::swallowsTouches() const {
  auto it = listeners_.find("touch");
  return it != listeners_.end() && it->second.swallow;
}

void Node::handleTouch(const Event& touch) { dispatchEvent(touch); }

void Node::runAction(const ActionPtr& action) {
  if (!action) {
    console::log("display: runAction with no action on " + (origin_.empty() ? name_ : origin_));
    console::traceback();
    return;
  }
  // Listed before start() runs, so an action whose start() stops everything on the node is removed
  // too.
  actions_.push_back(action);
  action->start(*this);
  scheduleUpdate();
}


void Node::stopAllActions() { actions_.clear(); }

void Node::scheduleUpdate() {
  if (scheduled_) {
    displayScheduler().wake();  // in case the engine's update was reset meanwhile
    return;
  }
  // Empty inside a constructor and for a node on the stack, so work can be scheduled only once a
  // shared_ptr owns the node.
  std::weak_ptr<Node> self = weak_from_this();
  if (self.expired()) {
    console::log("display: a node not owned by a shared_ptr cannot run per-frame work: " + name_);
    console::traceback();
    return;
  }
  // Keeps the node from being added twice; the callback passed to add() clears it so a later call
  // can register again.
  scheduled_ = true;
  displayScheduler().add(self, [](Node& n) { n.scheduled_ = false; });
}

bool Node::update(double elapsed) {
  if (actions_.empty()) return false;
  // The copy also keeps the actions alive while they step. If A's step stops all actions, B is no
  // longer in actions_ and is skipped; one started meanwhile waits for the next update but already
  // makes this one return true.
  auto running = actions_;  // actions may stop or start actions while they run
  for (auto& a : running) {
    if (std::find(actions_.begin(), actions_.end(), a) == actions_.end()) continue;
    a->step(elapsed);
    if (a->done()) std::erase(actions_, a);
  }
  return !actions_.empty();
}

std::int64_t Node::quietSteps(double elapsed) const {
  std::int64_t quiet = FrameUpdate::kQuietForever;
  // The action that is due soonest decides: 30 and 12 quiet steps give 12.
  for (const auto& a : actions_) quiet = std::min(quiet, a->quietSteps(elapsed));
  return quiet;
}

std::optional<double> Node::getProperty(std::string_view name) const {
  if (name == "x") return position_.x;
  if (name == "y") return position_.y;
  if (name == "alpha") return alpha_;
  // "scale" reads the x axis only, while setting it writes both.
  if (name == "scaleX" || name == "scale") return scaleX_;
  if (name == "scaleY") return scaleY_;
  return std::nullopt;
}

// Goes through the setters, so clamping and change marking apply to tweens too. An unknown name
// changes nothing and returns false.
bool Node::setProperty(std::string_view name, double value) {
  if (name == "x") {
    setX(value);
  } else if (name == "y") {
    setY(value);
  } else if (name == "alpha") {
    setAlpha(value);
  } else if (name == "scaleX") {
    setScaleX(value);
  } else if (name == "scaleY") {
    setScaleY(value);
  } else if (name == "scale") {
    setScale(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace bw
