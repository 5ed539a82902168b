// The node tree: drawing order, child access, lookups by name, transforms, and the
// properties that tweens move.
#include <gtest/gtest.h>

#include <functional>

#include "core/console.h"
#include "display/label.h"
#include "display/node.h"
#include "display/render_walk.h"
#include "display/scene_revision.h"
#include "display/sprite_object.h"
#include "display/stage.h"

namespace bw {
namespace {

// The name is what order() and Recorder report, so the tests can compare lists of strings instead
// of pointers.
NodePtr named(const std::string& name, int z = 0) {
  auto n = Node::create();
  n->setName(name);
  n->setZOrder(z);
  return n;
}

// Lists the children in the order the parent holds them, without sorting here, so a wrong position
// in the tree shows up as a wrong list.
std::vector<std::string> order(const Node& parent) {
  std::vector<std::string> names;
  for (const auto& c : parent.children()) names.push_back(c->name());
  return names;
}

TEST(SceneGraph, ChildrenStaySortedByZOrderThenByAddition) {
  auto root = Node::create();
  root->addChild(named("a"));
  root->addChild(named("top"), 5);
  root->addChild(named("b"));
  root->addChild(named("under"), -1);
  EXPECT_EQ(order(*root), (std::vector<std::string>{"under", "a", "b", "top"}));

  // addChildAt takes the z-order of its neighbour, so later additions still sort right.
  root->addChildAt(named("first"), 0);
  // Index 2 counts the list as it stands after "first" went in (first, under, a, b, top), so "mid"
  // lands just before "a".
  root->addChildAt(named("mid"), 2);
  EXPECT_EQ(order(*root), (std::vector<std::string>{"first", "under", "mid", "a", "b", "top"}));
  // Raising "a" to 9 puts it past "top" at 5: changing the z-order of a node already in the tree
  // must move it among its siblings.
  root->findChild("a")->setZOrder(9);
  EXPECT_EQ(order(*root).back(), "a");
}

TEST(SceneGraph, ChildAccessByIndex) {
  auto root = Node::create();
  auto a = named("a"), b = named("b"), c = named("c");
  root->addChild(a);
  root->addChild(b);
  root->addChild(c);
  EXPECT_EQ(root->getChildIndex(b), 1);
  EXPECT_EQ(root->getChildAt(2), c);
  EXPECT_TRUE(root->contains(a));
  // Removal clears the parent link as well as the list entry. The local pointer keeps the node
  // alive, so it can still be examined afterwards.
  root->removeChildAt(0);
  EXPECT_FALSE(root->contains(a));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(root->getChildIndex(a), -1);

  console::Capture out;
  root->removeChildAt(7);  // reported, nothing removed
  NodePtr none = root->getChildAt(-1);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(root->childCount(), 2u);
  EXPECT_TRUE(out.containsSubstring("display: no child at index named \"7\""));
}

TEST(SceneGraph, MovingAChildBetweenParentsAndRefusingCycles) {
  auto p1 = named("p1"), p2 = named("p2"), kid = named("kid");
  p1->addChild(kid);
  // The kid is not removed from p1 first: adding it elsewhere has to detach it from its old
  // parent, or it would be in two lists at once.
  p2->addChild(kid);
  EXPECT_FALSE(p1->contains(kid));
  EXPECT_EQ(kid->parent(), p2.get());

  console::Capture out;
  kid->addChild(p2);  // p2 is kid's parent: adding it below kid would make a loop
  EXPECT_EQ(p2->parent(), nullptr);
  EXPECT_TRUE(out.containsSubstring("cannot be added below itself"));
}

TEST(SceneGraph, NestedLookupAndMissingNamesAreSurvived) {
  auto root = named("Dialog");
  // Name and origin are both "Dialog", so the report's "in Dialog" checked below does not tell
  // which of the two it prints.
  root->setOrigin("Dialog");
  auto main = named("main");
  auto close = std::make_shared<Label>();
  close->setName("closeBtn");
  main->addChild(close);
  root->addChild(main);

  EXPECT_EQ(root->getChildByName("main")->getChildByName("closeBtn"), close);
  EXPECT_EQ(root->findChild("main/closeBtn"), close);
  EXPECT_EQ(root->child<Label>("main/closeBtn"), close);

  console::Capture out;
  NodePtr missing = root->getChildByName("main/okBtn");
  ASSERT_NE(missing, nullptr);
  missing->setX(3);  // a harmless stand-in
  EXPECT_TRUE(out.contains("display: no child named \"main/okBtn\" in Dialog"));
  EXPECT_TRUE(out.contains("stack traceback:"));

  // Cleared so that the next check sees only the report about the wrong kind.
  out.clear();
  auto wrongKind = root->child<SpriteObject>("main/closeBtn");
  ASSERT_NE(wrongKind, nullptr);
  EXPECT_NE(static_cast<Node*>(wrongKind.get()), static_cast<Node*>(close.get()));
  EXPECT_TRUE(out.containsSubstring("is a label, not a clip"));
  // Unlike getChildByName, findChild answers a missing name with null, so its result needs
  // checking.
  EXPECT_EQ(root->findChild("nothing"), nullptr);
}

TEST(SceneGraph, TransformsFollowAnchorScaleAndParents) {
  auto parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  auto box = Node::create();
  box->setContentSize(40, 20);
  box->setAnchor(0.5, 0.5);
  box->setPosition(10, 10);
  parent->addChild(box);

  // The box's centre sits at its position; in the world the parent doubles everything.
  EXPECT_EQ(box->convertToWorld({20, 10}), (Point{120, 70}));
  // In the parent the box starts at (10 - 20, 10 - 10) = (-10, 0). Doubled and moved by (100, 50)
  // that is (80, 50), and its size doubles to 80x40.
  EXPECT_EQ(box->worldBoundingBox(), (Rect{80, 50, 80, 40}));
  EXPECT_EQ(box->convertToNode({120, 70}), (Point{20, 10}));
  EXPECT_TRUE(box->hitTest({81, 51}));
  EXPECT_FALSE(box->hitTest({160, 70}));  // the right edge is outside

  // A top-left anchor (0, 1) puts the position at the box's top left corner.
  auto area = Node::create();
  area->setContentSize(82, 140);
  area->setAnchor(0, 1);
  area->setPosition(280, 136);
  EXPECT_EQ(area->boundingBox(), (Rect{280, -4, 82, 140}));
  // (300, 100) lies inside the unscaled box (280..362 by -4..136), so the miss comes from the zero
  // scale alone, where no inverse transform exists.
  area->setScale(0);
  EXPECT_FALSE(area->hitTest({300, 100}));
}

TEST(SceneGraph, PropertiesForTweens) {
  auto clip = std::make_shared<SpriteObject>();
  auto data = std::make_shared<ClipData>();
  data->frames.resize(10);
  clip->setClipData(data);

  struct Case {
    const char* name;
    double value;
    double expected;
  };
  // Alpha 1.7 is held to 1, and frame 4.7 drops its fraction to give 4, not 5. The comparison is
  // exact, so 0.9 would fail if it were stored as a float.
  for (const Case& c : {Case{"x", 12.5, 12.5}, Case{"y", -3, -3}, Case{"alpha", 0.25, 0.25}, Case{"alpha", 1.7, 1},
                        Case{"scaleX", 0.9, 0.9}, Case{"scaleY", 1.4, 1.4}, Case{"frame", 4.7, 4}}) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(clip->setProperty(c.name, c.value));
    EXPECT_EQ(clip->getProperty(c.name), c.expected);
  }
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_TRUE(clip->setProperty("scale", 2));
  EXPECT_EQ(clip->scaleX(), 2);
  EXPECT_EQ(clip->scaleY(), 2);
  // An unknown property is refused with false and reads as no value. "frame" is likewise unknown
  // to a plain node, which has no clip.
  EXPECT_FALSE(clip->setProperty("runningCoin", 1));
  EXPECT_EQ(clip->getProperty("runningCoin"), std::nullopt);
  EXPECT_EQ(Node::create()->getProperty("frame"), std::nullopt);
}

TEST(SceneGraph, RevisionMovesOnVisibleChangesOnly) {
  auto n = Node::create();
  auto label = Label::create("14:59");
  n->addChild(label);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // The cases run in order and lean on each other: "same place" expects no move only because
  // "move" has already set x to 5. Reordering them changes the expected results.
  for (const Case& c : {Case{"move", [&] { n->setX(5); }, true}, Case{"same place", [&] { n->setX(5); }, false},
                        Case{"new text", [&] { label->setString("14:58"); }, true},
                        Case{"same text", [&] { label->setString("14:58"); }, false},
                        Case{"hide", [&] { label->setVisible(false); }, true},
                        Case{"still hidden", [&] { label->setVisible(false); }, false},
                        Case{"add", [&] { n->addChild(Node::create()); }, true}}) {
    SCOPED_TRACE(c.what);
    auto before = display::revision();
    c.change();
    EXPECT_EQ(display::revision() != before, c.moves);
  }
}

// Records what a renderer would be asked to draw.
class Recorder : public SceneVisitor {
 public:
  // Cutting the number's text to four characters leaves two decimals: 0.5 becomes "0.500000", then
  // "0.50". Red alone stands for the tint, which is enough while the test's colours are greys.
  void draw(const Node& node, const DrawState& state) override {
    lines.push_back("draw " + node.name() + " alpha " + std::to_string(state.alpha).substr(0, 4) + " tint " +
                    std::to_string(state.tint.r));
  }
  void beginClip(const Node& clipper, const Rect& area, const DrawState&) override {
    lines.push_back("clip " + clipper.name() + " " + std::to_string(static_cast<int>(area.width)));
  }
  void endClip(const Node& clipper) override { lines.push_back("end " + clipper.name()); }
  std::vector<std::string> lines;
};

TEST(SceneGraph, RenderWalkOrderAlphaTintAndVisibility) {
  auto stage = std::make_shared<Stage>();
  auto panel = named("panel");
  panel->setAlpha(0.5);
  panel->setColor(128, 128, 128);
  panel->setCascadeColorEnabled(true);
  auto label = named("label");
  auto hidden = named("hidden");
  // Hiding a node drops its whole subtree, so neither "hidden" nor "underHidden" may appear in the
  // list.
  hidden->setVisible(false);
  hidden->addChild(named("underHidden"));
  auto plain = named("plain");  // does not cascade: its child keeps its own colour
  plain->setColor(10, 10, 10);
  plain->addChild(named("grandchild"));
  panel->addChild(label);
  panel->addChild(hidden);
  panel->addChild(plain);
  stage->addChild(panel);

  Recorder r;
  walkScene(*stage, r);
  // Each parent comes before its children. Opacity reaches every level, but colour passes on only
  // through a cascading node: "plain" gets 10 * 128 / 255 = 5, while its grandchild stays at 255,
  // untouched by the panel's grey too.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"draw stage alpha 1.00 tint 255", "draw panel alpha 0.50 tint 128",
                                               "draw label alpha 0.50 tint 128", "draw plain alpha 0.50 tint 5",
                                               "draw grandchild alpha 0.50 tint 255"}));
}

}  // namespace
}  // namespace bw
