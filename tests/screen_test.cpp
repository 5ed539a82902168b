// The screen base and its cover stack: what a screen builds goes again when it is left,
// with tweens, tasks, actions and dialogs still running; the back key goes to the newest
// dialog, then to the screen, then to the program's default.
#include "kit/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core_load.h"
#include "app/screen_builders.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "core/state_machine.h"
#include "display/actions.h"
#include "display/back_key.h"
#include "display/color_layer.h"
#include "display/display.h"
#include "display/label.h"
#include "display/scene_revision.h"
#include "screen_footprint.h"
#include "temp_assets.h"
#include "tween/tween_lite.h"
#include "screen_stage.h"

namespace bw {
namespace {

using test_support::EmptyScreen;

using test_support::ScreenFootprint;

// A screen that loads a layout, keeps tweens, tasks, actions and a dialog running, and
// records what the base asks of it.
class BusyScreen : public Screen {
 public:
  explicit BusyScreen(std::vector<std::string>& log) : Screen("Busy", "Busy"), log_(log) {}

  CoverStack::Id dialog = 0;
  bool takesBack = false;

 protected:
  void build() override {
    log_.push_back("build, on stage: " + std::string(root()->isOnStage() ? "yes" : "no"));
    auto label = root()->child<Label>("caption");
    timeline().append(TweenLite::make(label, 500, {.to = {{"alpha", 0}}}));
    tasks().add(400, [this] { log_.push_back("late task ran"); });
    label->runAction(sequence({delay(30), callFunc([this] { log_.push_back("late action ran"); })}));
    auto panel = ColorLayer::create(Color3{1, 2, 3}, 255, 100, 100);
    panel->setName("panel");
    dialog = covers().open({.parent = root(), .panel = panel, .onBack = [this] {
                              log_.push_back("dialog back");
                              covers().close(dialog);
                            }});
  }
  void onTick(long long n) override {
    if (n < 3) log_.push_back("tick " + std::to_string(n));
  }
  void onStop() override { log_.push_back("onStop, timeline live: " + std::string(timeline().destroyed() ? "no" : "yes")); }
  bool onBack() override {
    log_.push_back("screen back");
    return takesBack;
  }

 private:
  std::vector<std::string>& log_;
};

// A screen whose onTick does nothing: what is scheduled on it decides when it is quiet.
class StillScreen : public Screen {
 public:
  explicit StillScreen(std::vector<std::string>& log) : Screen("Still"), log_(log) {}

 protected:
  void build() override {
    tasks().add(10, [this] { log_.push_back("task 10"); });
    tasks().add(25, [this] {
      log_.push_back("task 25");
      tasks().add(3, [this] { log_.push_back("task 28"); });
    });
    auto dot = ColorLayer::create(Color3{200, 40, 40}, 255, 20, 20);
    root()->addChild(dot);
    timeline().append(TweenLite::make(dot, 5, {.to = {{"x", 50}}, .onInit = [this] { log_.push_back("tween"); }}), 40);
  }
  std::int64_t idleTicks() const override { return FrameUpdate::kQuietForever; }

 private:
  std::vector<std::string>& log_;
};

class ScreenBase : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.write("layouts/Busy.json", R"({"children": [{"name": "caption", "kind": "label", "text": "hello"}]})");
    display::resetStage();
    displayScheduler().wake();  // registered once per process, not per screen
    for (int i = 0; i < 3; ++i) engineUpdate().step(1.0 / 30);
  }
  void TearDown() override { machine_.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      machine_.frame();
      engineUpdate().step(1.0 / 30);
    }
  }

  console::Capture quiet_;
  testing::TempAssets assets_;
  StateMachine machine_;
  std::vector<std::string> log_;
};

TEST_F(ScreenBase, LeavingAScreenMidAnimationLeavesNothingBehind) {
  std::shared_ptr<BusyScreen> screen;
  machine_.setBuilder(GameState::INTRO, [&] { return screen = std::make_shared<BusyScreen>(log_); });
  machine_.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<EmptyScreen>(); });
  // The footprint of the program with a screen of nothing on show.
  machine_.changeState(GameState::WORLDMAP);
  frames(3);
  const ScreenFootprint before = ScreenFootprint::now();

  machine_.changeState(GameState::INTRO);
  frames(5);
  ASSERT_TRUE(screen->root()->isOnStage());
  EXPECT_NE(screen->root()->findChild("caption"), nullptr) << "the layout is loaded onto the screen's node";
  EXPECT_NE(screen->root()->findChild("panel"), nullptr);
  EXPECT_EQ(Screen::current(), screen.get());
  EXPECT_EQ((std::vector<std::string>{"build, on stage: no", "tick 0", "tick 1", "tick 2"}), log_);
  EXPECT_NE(ScreenFootprint::now(), before);

  // Leave it with the tween, the task, the action and the dialog all still running. The
  // screen object itself is still held here: what it registered must be gone all the same.
  machine_.changeState(GameState::WORLDMAP);
  frames(600);
  EXPECT_EQ(log_.back(), "onStop, timeline live: yes") << "nothing ran after the screen was left";
  EXPECT_FALSE(screen->root());
  EXPECT_NE(Screen::current(), screen.get());
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

TEST_F(ScreenBase, QuietFramesArePromisedExactlyWhereNothingWouldHappen) {
  constexpr std::int64_t kForever = FrameUpdate::kQuietForever;
  machine_.setBuilder(GameState::INTRO, [&] { return std::make_shared<StillScreen>(log_); });
  machine_.setBuilder(GameState::WORLDMAP, [] { return std::make_shared<EmptyScreen>(); });
  machine_.attach(engineUpdate());
  machine_.changeState(GameState::INTRO);
  // Each frame: what the engine promised before it, and whether it changed anything seen.
  std::vector<std::int64_t> promised;
  std::vector<bool> acted;
  for (int f = 0; f < 80; ++f) {
    promised.push_back(engineUpdate().quietFrames());
    const auto revision = display::revision();
    const std::size_t logged = log_.size();
    engineUpdate().step(1.0 / 30);
    acted.push_back(display::revision() != revision || log_.size() != logged);
  }
  EXPECT_EQ((std::vector<std::string>{"task 10", "task 25", "task 28", "tween"}), log_);
  int quietFrames = 0;
  for (std::size_t f = 0; f < promised.size(); ++f) {
    if (promised[f] > 0) ++quietFrames;
    // The frames promised quiet are; the one after them is not (the promise is as long as
    // it can be).
    const std::size_t end = promised[f] == kForever ? promised.size() : std::min(promised.size(), f + promised[f]);
    for (std::size_t g = f; g < end; ++g) EXPECT_FALSE(acted[g]) << "frame " << g << ", promised at " << f;
    if (promised[f] != kForever && end < promised.size()) {
      EXPECT_TRUE(acted[end]) << "frame " << end;
    }
  }
  EXPECT_GT(quietFrames, 60);
  EXPECT_EQ(promised.back(), kForever) << "nothing left to do";

  // A delay is waited out quietly, the step that ends it is not; a moving action keeps
  // every frame busy until it ends.
  bool called = false;
  Screen::current()->root()->runAction(sequence({delay(4.0 / 30), callFunc([&] { called = true; })}));
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(engineUpdate().quietFrames(), 2) << "frames 2 and 3 of the delay";
  engineUpdate().step(1.0 / 30);
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(engineUpdate().quietFrames(), 0);
  EXPECT_FALSE(called);
  engineUpdate().step(1.0 / 30);
  EXPECT_TRUE(called);
  EXPECT_EQ(engineUpdate().quietFrames(), kForever);
  Screen::current()->root()->runAction(moveBy(2.0 / 30, 10, 0));
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(engineUpdate().quietFrames(), 0);
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(engineUpdate().quietFrames(), kForever);

  // A breath stepped at 10 a second (the title's start button): each step is followed by
  // two quiet frames, and the second pass goes through the same scales as the first.
  auto breathing = std::make_shared<Node>();
  Screen::current()->root()->addChild(breathing);
  breathing->runAction(stepped(repeat(sequence({propertiesTo(0.8, {{"scale", 1.05}}, ease::sineInOut),
                                                propertiesTo(0.8, {{"scale", 1.0}}, ease::sineInOut)}),
                                      0),
                               10));
  std::vector<double> scales;
  int steps = 0;
  for (int f = 0; f < 96; ++f) {
    const std::int64_t promise = engineUpdate().quietFrames();
    const double before = breathing->scaleX();
    engineUpdate().step(1.0 / 30);
    const bool changed = breathing->scaleX() != before;
    if (f % 3 == 2) {
      ++steps;
      EXPECT_EQ(promise, 0) << "frame " << f << " begins a step";
      scales.push_back(breathing->scaleX());
    } else {
      EXPECT_EQ(promise, 2 - f % 3) << "frame " << f;
      EXPECT_FALSE(changed) << "frame " << f;
    }
  }
  EXPECT_EQ(steps, 32);
  ASSERT_EQ(scales.size(), 32u);
  EXPECT_NEAR(scales[7], 1.05, 1e-9) << "the top of the breath at 0.8 s";
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(scales[i + 16], scales[i], 1e-9) << "step " << i;
  breathing->removeFromParent();

  // A screen that gives no answer is ticked every frame.
  machine_.changeState(GameState::WORLDMAP);
  EXPECT_EQ(engineUpdate().quietFrames(), 0) << "a screen pending";
  engineUpdate().step(1.0 / 30);
  EXPECT_EQ(engineUpdate().quietFrames(), 0);
}

TEST_F(ScreenBase, BackKeyGoesToTheNewestDialogThenTheScreenThenThePlatform) {
  std::shared_ptr<BusyScreen> screen;
  machine_.setBuilder(GameState::INTRO, [&] { return screen = std::make_shared<BusyScreen>(log_); });
  machine_.changeState(GameState::INTRO);
  frames(1);
  log_.clear();

  // A second dialog above the screen's own: the back key closes the newest first.
  auto second = ColorLayer::create(Color3{}, 255, 10, 10);
  CoverStack::Id secondId = 0;
  secondId = screen->covers().open({.parent = display::currentStage(), .panel = second, .onBack = [&] {
                                      log_.push_back("second back");
                                      screen->covers().close(secondId);
                                    }});
  EXPECT_TRUE(screen->back());
  EXPECT_FALSE(second->parent());
  EXPECT_TRUE(screen->back());
  EXPECT_EQ(screen->covers().size(), 0u);
  EXPECT_EQ(screen->root()->findChild(kTotalCoverName), nullptr) << "each dialog took its own cover away";
  // No dialog left: the screen is asked, and saying no leaves the key to the platform.
  EXPECT_FALSE(screen->back());
  screen->takesBack = true;
  EXPECT_TRUE(screen->back());
  EXPECT_EQ((std::vector<std::string>{"second back", "dialog back", "screen back", "screen back"}), log_);
}

TEST(ScreenBackKey, TheProgramRoutesTheKeyToTheCurrentScreen) {
  console::Capture quiet;
  testing::TempAssets assets;
  assets.write("layouts/Busy.json", "{}");
  display::resetStage();
  loadCore();
  std::vector<std::string> log;
  std::shared_ptr<BusyScreen> screen;
  stateMachine().reset();
  stateMachine().setBuilder(GameState::INTRO, [&] { return screen = std::make_shared<BusyScreen>(log); });
  stateMachine().changeState(GameState::INTRO);
  stateMachine().frame();
  EXPECT_TRUE(handleBackKey()) << "the screen's dialog takes the key";
  EXPECT_FALSE(handleBackKey()) << "nothing takes it: the platform closes the game";
  stateMachine().reset();
  installScreenBuilders();
  EXPECT_FALSE(handleBackKey()) << "no screen at all";
}

TEST(CoverStackTest, DialogsOpenedTogetherClosedTwiceOrGoneElsewhereKeepTheStackConsistent) {
  console::Capture quiet;
  display::resetStage();
  const NodePtr parent = Node::create();
  display::currentStage()->addChild(parent);
  CoverStack covers;
  auto a = ColorLayer::create(Color3{}, 255, 10, 10);
  auto b = ColorLayer::create(Color3{}, 255, 10, 10);
  const auto idA = covers.open({.parent = parent, .panel = a});
  const auto idB = covers.open({.parent = parent, .panel = b, .coverName = "COVER"});
  // Both covers and panels, each panel above its own cover.
  ASSERT_EQ(parent->childCount(), 4u);
  EXPECT_EQ(parent->getChildIndex(a), 1);
  EXPECT_EQ(parent->getChildAt(2)->name(), "COVER");
  EXPECT_EQ(parent->getChildIndex(b), 3);

  // Closing the lower one takes exactly its cover and panel; twice does nothing more.
  EXPECT_TRUE(covers.close(idA));
  EXPECT_FALSE(covers.close(idA));
  EXPECT_EQ(parent->childCount(), 2u);
  EXPECT_TRUE(covers.isOpen(idB));
  // A panel someone else already removed is noticed, and closing it is still safe.
  b->removeFromParent();
  EXPECT_EQ(covers.detached(), 1u);
  EXPECT_TRUE(covers.close(idB));
  EXPECT_EQ(parent->childCount(), 0u);

  // A toast is not modal: the back key passes it by; a modal dialog without a handler
  // still takes the key (nothing else should react behind it).
  covers.open({.parent = parent, .panel = ColorLayer::create(Color3{}, 255, 1, 1), .coverName = "", .modal = false});
  EXPECT_FALSE(covers.back());
  covers.open({.parent = parent, .panel = ColorLayer::create(Color3{}, 255, 1, 1)});
  EXPECT_TRUE(covers.back());
  EXPECT_EQ(covers.size(), 2u);
  covers.closeAll();
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(covers.open({.panel = a}), 0u) << "no parent: refused";
}

}  // namespace
}  // namespace bw
