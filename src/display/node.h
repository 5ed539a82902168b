#pragma once
// The scene graph's base node. Every display object is a Node owned by std::shared_ptr:
// a parent owns its children, a child knows its parent by a plain pointer. Children are
// kept in drawing order (ascending z-order, then the order they were added), so index 0
// is drawn first and lies lowest; touches go the other way, topmost first.
//
// Geometry: a node's position is where its anchor point lies in its parent's space. The
// anchor is a fraction of the content size: (0, 0) is the lower left corner, (0.5, 0.5)
// the centre, (0, 1) the top left. Scale applies around the anchor. There is no rotation.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/property_target.h"
#include "display/event.h"
#include "display/geometry.h"

namespace bw {

class Node;
class Stage;
class Action;
struct AnimationSet;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

// What a renderer has to draw for a node; the subclass with that kind holds the data.
enum class NodeKind { Node, Sprite, ColorLayer, Label, BitmapLabel, Button, ClippingNode, ScrollView, Clip, Stage };
std::string_view kindName(NodeKind kind);  // "node", "sprite", ... as in layout files

class Node : public PropertyTarget, public std::enable_shared_from_this<Node> {
 public:
  Node();
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static NodePtr create() { return std::make_shared<Node>(); }
  virtual NodeKind kind() const { return NodeKind::Node; }

  // Identity.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // Where the node came from ("IntroClip/gameStartBtn"), for console messages.
  const std::string& origin() const { return origin_; }
  void setOrigin(std::string origin) { origin_ = std::move(origin); }

  // Position, anchor, size.
  double x() const { return position_.x; }
  double y() const { return position_.y; }
  Point position() const { return position_; }
  void setX(double x);
  void setY(double y);
  void setPosition(double x, double y);
  void setPosition(Point p) { setPosition(p.x, p.y); }
  Point anchor() const { return anchor_; }
  void setAnchor(double ax, double ay);
  Size contentSize() const { return size_; }
  void setContentSize(double width, double height);
  void setContentSize(Size s) { setContentSize(s.width, s.height); }

  // Appearance.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // clamped to 0..1
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double s);
  void setScaleY(double s);
  void setScale(double s) { setScale(s, s); }
  void setScale(double sx, double sy);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  int zOrder() const { return zOrder_; }
  void setZOrder(int z);  // re-sorts the node among its siblings
  Color3 color() const { return color_; }
  virtual void setColor(Color3 color);
  void setColor(int r, int g, int b);
  // With cascading on, the node's tint also tints its children (and theirs, as long as
  // they cascade too). Alpha always cascades.
  bool cascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool on);

  // Tree. Indices are 0-based positions in drawing order.
  Node* parent() const { return parent_; }
  const std::vector<NodePtr>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  // Adds on top of the siblings of the same z-order. A child that has a parent is moved.
  void addChild(const NodePtr& child);
  void addChild(const NodePtr& child, int zOrder);
  // Inserts at a drawing position (clamped to 0..count); takes the z-order of its new
  // neighbours so the order stays sorted.
  void addChildAt(const NodePtr& child, int index);
  void removeChild(const NodePtr& child);  // not a child: nothing happens
  void removeChild(const Node* child);
  void removeChildAt(int index);          // out of range: reported, nothing removed
  void removeFromParent();
  // The child at a drawing position, or a harmless empty node (reported) when out of range.
  NodePtr getChildAt(int index) const;
  int getChildIndex(const Node* child) const;  // -1 when not a child
  int getChildIndex(const NodePtr& child) const { return getChildIndex(child.get()); }
  bool contains(const Node* child) const { return getChildIndex(child) >= 0; }  // direct child
  bool contains(const NodePtr& child) const { return contains(child.get()); }
  bool isAncestorOf(const Node* node) const;

  // Lookup by name. A path "main/closeBtn" goes down one named child per segment.
  // getChildByName and child<T> report a missing name (console line and stack) and return
  // a harmless empty node of the asked kind, so the caller goes on; findChild returns null.
  NodePtr getChildByName(std::string_view path) const;
  NodePtr findChild(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> child(std::string_view path) const;

  // Stage membership: the stage this node is on, if any.
  Stage* stage() const;
  bool isOnStage() const { return stage() != nullptr; }

  // Transforms. nodeToParent maps the node's local space (0,0 = lower left of its content
  // box) into the parent's space; nodeToWorld into the root's (the stage's) space.
  Affine nodeToParent() const;
  Affine nodeToWorld() const;
  Point convertToWorld(Point local) const { return nodeToWorld().apply(local); }
  Point convertToNode(Point world) const;
  Rect boundingBox() const;       // content box in the parent's space
  Rect worldBoundingBox() const;  // content box in the stage's space
  bool hitTest(Point world) const;  // the point lies on the touch area
  // Where touches land, in the node's own space: the content box unless set (a clip whose
  // frames change size keeps a steady touch area this way).
  Rect touchArea() const { return touchArea_ ? *touchArea_ : Rect{0, 0, size_.width, size_.height}; }
  void setTouchArea(Rect local) { touchArea_ = local; }
  void clearTouchArea() { touchArea_.reset(); }

  // Events by name ("touch", "sprite"). One listener per name; adding replaces.
  void addEventListener(std::string_view name, EventListener listener, bool swallow = false);
  void removeEventListener(std::string_view name);
  bool hasEventListener(std::string_view name) const;
  // Calls the listener of the event's name, if any, with event.node set to this node.
  void dispatchEvent(Event event);

  // Touch routing (see TouchDispatcher): whether a touch that begins on this node goes to
  // it, whether it stops there, and the delivery itself.
  virtual bool acceptsTouches() const;
  virtual bool swallowsTouches() const;
  virtual void handleTouch(const Event& touch);

  // Timed actions, stepped once per engine frame on the frame time.
  void runAction(const ActionPtr& action);
  void stopAllActions();
  std::size_t runningActions() const { return actions_.size(); }

  // Per-frame work. Asks the display scheduler to call update() every engine frame until
  // it returns false; update() steps the running actions.
  void scheduleUpdate();
  virtual bool update(double elapsed);
  // How many of the coming updates of `elapsed` seconds each would change nothing on
  // screen and send nothing (every running action waiting out a delay, a clip between two
  // of its frames): the display scheduler's quiet frames. FrameUpdate::kQuietForever when
  // there is nothing to step.
  virtual std::int64_t quietSteps(double elapsed) const;

  // Named animations of the layout this node was built from (see transition::action).
  const std::shared_ptr<const AnimationSet>& animations() const { return animations_; }
  void setAnimations(std::shared_ptr<const AnimationSet> animations) { animations_ = std::move(animations); }

  // Tween access: "x", "y", "alpha", "scaleX", "scaleY" and "scale" (both axes).
  std::optional<double> getProperty(std::string_view name) const override;
  bool setProperty(std::string_view name, double value) override;

 protected:
  // The stage overrides this to say it is the root of the displayed tree.
  virtual Stage* asStage() { return nullptr; }
  virtual const Stage* asStage() const { return nullptr; }

 private:
  void attach(const NodePtr& child, std::size_t index);
  // False, with a report naming the operation, for a null child or one that would become
  // its own ancestor.
  bool canAdopt(const NodePtr& child, const char* operation) const;
  std::size_t insertionIndexFor(int z) const;
  // Reports a child path that is missing (found == null) or of another kind than asked.
  static void reportChild(std::string_view path, const Node& where, const Node* found, std::string_view wanted);

  std::string name_;
  std::string origin_;
  int tag_ = 0;
  Point position_;
  Point anchor_;
  Size size_;
  std::optional<Rect> touchArea_;
  double alpha_ = 1;
  double scaleX_ = 1;
  double scaleY_ = 1;
  bool visible_ = true;
  int zOrder_ = 0;
  Color3 color_;
  bool cascadeColor_ = false;
  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
  struct Listener {
    EventListener listener;
    bool swallow = false;
  };
  std::map<std::string, Listener, std::less<>> listeners_;
  std::vector<ActionPtr> actions_;
  bool scheduled_ = false;
  std::shared_ptr<const AnimationSet> animations_;
};

template <class T>
std::shared_ptr<T> Node::child(std::string_view path) const {
  NodePtr found = findChild(path);
  if (auto typed = std::dynamic_pointer_cast<T>(found)) return typed;
  auto stand_in = std::make_shared<T>();
  reportChild(path, *this, found.get(), kindName(stand_in->kind()));
  return stand_in;
}

}  // namespace bw
