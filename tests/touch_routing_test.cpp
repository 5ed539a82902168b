// Where touches go: the topmost listening node, swallowing covers, disabled buttons, the
// touch-up-inside rule, and the scroll view taking a drag over.
#include <gtest/gtest.h>

#include "core/frame_update.h"
#include "display/button.h"
#include "display/clipping_node.h"
#include "display/color_layer.h"
#include "display/scroll_view.h"
#include "display/stage.h"
#include "display/total_cover.h"

namespace bw {
namespace {

class TouchRouting : public ::testing::Test {
 protected:
  StagePtr stage = std::make_shared<Stage>();
  std::vector<std::string> heard;

  // A 100 by 100 square at (x, y) that records every phase it hears.
  NodePtr listener(const std::string& name, double x, double y, bool swallow, const NodePtr& parent = nullptr) {
    auto n = Node::create();
    n->setName(name);
    n->setContentSize(100, 100);
    n->setPosition(x, y);
    n->addEventListener("touch", [this, name](const Event& e) { heard.push_back(name + " " + std::string(e.phaseName())); },
                        swallow);
    (parent ? parent : NodePtr(stage))->addChild(n);
    return n;
  }
  ButtonPtr button(const std::string& name, double x, double y, const NodePtr& parent = nullptr) {
    auto b = std::make_shared<Button>();
    b->setName(name);
    b->setContentSize(100, 100);
    b->setAnchor(0, 0);
    b->setPosition(x, y);
    b->onTouchUpInside([this, name] { heard.push_back(name + " pressed"); });
    (parent ? parent : NodePtr(stage))->addChild(b);
    return b;
  }
};

TEST_F(TouchRouting, TopmostListenerFirstAndSwallowingStops) {
  listener("bottom", 0, 0, false);
  listener("middle", 0, 0, false);
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"middle began", "bottom began", "middle ended", "bottom ended"}));

  heard.clear();
  listener("top", 0, 0, true);
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"top began", "top ended"}));

  heard.clear();
  stage->tap({150, 150});  // nothing there
  EXPECT_TRUE(heard.empty());
}

TEST_F(TouchRouting, HiddenOrScaledAwayParentsHideTheirSubtree) {
  auto panel = Node::create();
  stage->addChild(panel);
  listener("inside", 0, 0, true, panel);
  panel->setVisible(false);
  stage->tap({50, 50});
  EXPECT_TRUE(heard.empty());
  panel->setVisible(true);
  panel->setScale(0);  // a pop-in that has not started
  stage->tap({0, 0});
  EXPECT_TRUE(heard.empty());
  panel->setScale(1);
  stage->tap({50, 50});
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(TouchRouting, CoverSwallowsBelowAndWhatIsAddedLaterStaysTouchable) {
  auto screen = Node::create();
  stage->addChild(screen);
  button("below", 0, 0, screen);
  addTotalCover(screen);
  stage->tap({50, 50});
  EXPECT_TRUE(heard.empty());

  button("dialogBtn", 200, 200, screen);  // added after the cover: above it
  stage->tap({250, 250});
  EXPECT_EQ(heard, (std::vector<std::string>{"dialogBtn pressed"}));

  // Two covers need two calls; removing when there is none changes nothing.
  addTotalCover(screen);
  removeTotalCover(screen);
  heard.clear();
  stage->tap({50, 50});
  EXPECT_TRUE(heard.empty());
  removeTotalCover(screen);
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"below pressed"}));
  auto count = screen->childCount();
  removeTotalCover(screen);
  EXPECT_EQ(screen->childCount(), count);
}

TEST_F(TouchRouting, TotalCoverLooksAsSpecified) {
  addTotalCover(stage);
  auto cover = std::dynamic_pointer_cast<ColorLayer>(stage->findChild("__COVER__"));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->color(), (Color3{0, 0, 0}));
  EXPECT_EQ(cover->opacity(), 128);
  EXPECT_EQ(cover->contentSize(), (Size{800, 480}));
}

TEST_F(TouchRouting, ListenersThatChangeTheTreeWhileATouchIsDelivered) {
  auto lower = listener("lower", 0, 0, false);
  auto upper = Node::create();
  upper->setContentSize(100, 100);
  stage->addChild(upper);
  // The upper one takes the lower one off the stage and puts a new node in its place.
  upper->addEventListener("touch", [&](const Event& e) {
    heard.push_back("upper " + std::string(e.phaseName()));
    if (e.phase == TouchPhase::Began) {
      lower->removeFromParent();
      lower.reset();
      listener("newcomer", 0, 0, true);
    }
  });
  stage->tap({50, 50});
  // The node taken off hears nothing more; the newcomer waits for the next touch.
  EXPECT_EQ(heard, (std::vector<std::string>{"upper began", "upper ended"}));
  heard.clear();
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"newcomer began", "newcomer ended"}));
}

TEST_F(TouchRouting, ATouchAreaReplacesTheContentBox) {
  auto chest = listener("chest", 300, 300, true);
  chest->setContentSize(200, 200);  // a big frame of its clip
  chest->setTouchArea({70, 70, 60, 60});
  stage->tap({310, 310});
  EXPECT_TRUE(heard.empty());
  stage->tap({400, 400});
  EXPECT_EQ(heard, (std::vector<std::string>{"chest began", "chest ended"}));
}

TEST_F(TouchRouting, DisabledButtonReportsNothingAndLetsTouchesThrough) {
  listener("map", 0, 0, true);
  auto b = button("level", 0, 0);
  b->setEnabled(false);
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"map began", "map ended"}));
  heard.clear();
  b->setEnabled(true);
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"level pressed"}));
}

TEST_F(TouchRouting, OnlyAnEndInsideCompletesAPress) {
  auto b = button("btn", 0, 0);
  stage->touchBegan({50, 50});
  EXPECT_TRUE(b->isPressed());
  stage->touchMoved({60, 60});
  EXPECT_TRUE(heard.empty());
  stage->touchMoved({300, 300});  // slid off: no longer pressed
  EXPECT_FALSE(b->isPressed());
  stage->touchEnded({300, 300});
  EXPECT_TRUE(heard.empty());

  stage->touchBegan({50, 50});
  stage->touchCancelled();
  EXPECT_TRUE(heard.empty());

  stage->touchBegan({300, 300});  // began elsewhere, ended on the button
  stage->touchEnded({50, 50});
  EXPECT_TRUE(heard.empty());

  stage->touchBegan({50, 50});
  stage->touchEnded({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"btn pressed"}));
}

TEST_F(TouchRouting, ButtonReleasedByItsOwnHandlerIsSafe) {
  auto b = button("close", 0, 0);
  b->onTouchUpInside([this](Button& self) {
    self.removeFromParent();  // the stage held the last reference
    heard.push_back("closed");
  });
  b.reset();
  stage->tap({50, 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
  EXPECT_EQ(stage->childCount(), 0u);
}

TEST_F(TouchRouting, AClippedAwayPanelCannotBePressed) {
  // A settings panel in a clipping node: closed, it sits below the stencil's box.
  auto stencil = Node::create();
  stencil->setContentSize(200, 300);
  auto clip = ClippingNode::create(stencil);
  clip->setPosition(0, 5);
  stage->addChild(clip);
  auto panel = Node::create();
  panel->setY(-284);
  clip->addChild(panel);
  button("soundBtn", 20, 250, panel);  // at y -29..71 on the stage, mostly below the box
  stage->tap({70, 0});                 // on the button, but below the stencil
  EXPECT_TRUE(heard.empty());
  panel->setY(0);  // slid open
  stage->tap({70, 290});
  EXPECT_EQ(heard, (std::vector<std::string>{"soundBtn pressed"}));
}

class ScrollRouting : public TouchRouting {
 protected:
  void SetUp() override {
    view = ScrollView::create({400, 200});
    view->setScrollContentSize({1200, 200});
    stage->addChild(view);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engineUpdate().step(1.0 / 30);
  }
  // A drag from x0 to x1 in steps, one step per frame.
  void drag(double x0, double x1, int steps) {
    stage->touchBegan({x0, 100});
    for (int i = 1; i <= steps; ++i) {
      stage->touchMoved({x0 + (x1 - x0) * i / steps, 100});
      frames(1);
    }
    stage->touchEnded({x1, 100});
  }
  ScrollViewPtr view;
};

TEST_F(ScrollRouting, DragMovesTheContentAndAButtonUnderTheFingerIsCancelled) {
  button("level", 350, 50, view->container());
  drag(390, 330, 6);  // 60 points left, slowly
  EXPECT_TRUE(heard.empty());  // the drag never pressed the button
  frames(60);
  EXPECT_LT(view->contentOffset().x, -40);
  EXPECT_EQ(view->contentOffset().y, 0);
  EXPECT_FALSE(view->isMoving());

  // A tap without movement still presses the button, which moved with the content.
  double x = view->contentOffset().x + 400;
  stage->tap({x, 100});
  EXPECT_EQ(heard, (std::vector<std::string>{"level pressed"}));
}

TEST_F(ScrollRouting, ADragCancelsEveryOtherReceiverAndTheContentFollowsTheFinger) {
  listener("marker", 100, 50, false, view->container());
  stage->touchBegan({150, 100});
  stage->touchMoved({130, 100});
  stage->touchMoved({100, 100});
  EXPECT_EQ(view->contentOffset().x, -50);  // once a drag, the whole way from the start
  stage->touchEnded({100, 100});
  EXPECT_EQ(heard, (std::vector<std::string>{"marker began", "marker cancelled"}));
}

TEST_F(ScrollRouting, InertiaCarriesAFlickOnAndStopsByItself) {
  drag(300, 200, 2);  // fast: 50 points a frame
  double released = view->contentOffset().x;
  frames(5);
  EXPECT_LT(view->contentOffset().x, released - 20);
  frames(200);
  EXPECT_FALSE(view->isMoving());
  EXPECT_GE(view->contentOffset().x, view->minContentOffset().x);
}

TEST_F(ScrollRouting, BouncesBackAtBothEnds) {
  struct Case {
    const char* name;
    Point start;
    double to;
    double rest;
  };
  for (const Case& c : {Case{"left end", {0, 0}, 300, 0}, Case{"right end", {-800, 0}, 0, -800}}) {
    SCOPED_TRACE(c.name);
    view->setContentOffset(c.start);
    stage->touchBegan({150, 100});
    stage->touchMoved({150 + (c.to - 150) / 2, 100});
    stage->touchMoved({c.to, 100});
    // Past the end the content gives way by half the finger's way.
    double pulled = view->contentOffset().x - c.start.x;
    EXPECT_NEAR(std::abs(pulled), std::abs(c.to - 150) / 2, 1e-9);
    frames(10);  // the finger rests: no flick
    stage->touchEnded({c.to, 100});
    frames(90);
    EXPECT_EQ(view->contentOffset().x, c.rest);
    EXPECT_FALSE(view->isMoving());
  }

  view->setBounceable(false);
  view->setContentOffset({0, 0});
  drag(100, 300, 4);
  EXPECT_EQ(view->contentOffset().x, 0);
}

TEST_F(ScrollRouting, ContentOffsetIsClampedAndContentOutsideTheViewIsNotTouchable) {
  view->setContentOffset({-5000, 30});
  EXPECT_EQ(view->contentOffset(), (Point{-800, 0}));
  view->setContentOffset({0, 0});
  button("farRight", 600, 50, view->container());  // lies beyond the 400-point view
  stage->tap({650, 100});
  EXPECT_TRUE(heard.empty());
  view->setContentOffset({-400, 0});
  stage->tap({250, 100});
  EXPECT_EQ(heard, (std::vector<std::string>{"farRight pressed"}));
}

}  // namespace
}  // namespace bw
