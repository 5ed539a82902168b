/*
 * Steps the engine's frame update by hand and checks what tweens on a Timeline do to their
 * targets, with one step standing for one unit of tween duration. A tween is made for a target,
 * appended to the timeline with an optional offset, then rendered step by step until it ends, is
 * killed, or loses its timeline or target. Appended without an offset before the timeline's first
 * step it is first rendered at elapsed 0; appended later, at elapsed 1. The frame update and the
 * record of tweened targets outlive a single test, so their sizes are compared with a value taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/frame_update.h"
#include "core/support.h"
#include "display/node.h"
#include "display/sprite_object.h"
#include "tween/easing/linear.h"
#include "tween/timeline.h"
#include "tween/tween_lite.h"

namespace bw {
namespace {

// A display node as tweens see it: position, opacity, scale and, for a clip, the current
// frame within 1..frameCount, kept whole. Counts reads and keeps every write.
class TestNode : public PropertyTarget {
 public:
  // With a frame count of 0 the node has no "frame" property: the name falls through to field(),
  // which does not know it.
  explicit TestNode(int frameCount = 0) : frameCount_(frameCount) {}

  std::optional<double> getProperty(std::string_view name) const override {
    // Counted before the name is looked up, so a read of an unknown property counts as well.
    ++reads;
    if (name == "frame" && frameCount_ > 0) return frame;
    if (const double* f = field(name)) return *f;
    return std::nullopt;
  }

  bool setProperty(std::string_view name, double value) override {
    if (name == "frame" && frameCount_ > 0) {
      // The floor comes before the clamp: 2.67 becomes 2, 0.4 becomes 0 and then 1, and with 14
      // frames 15.2 becomes 14.
      frame = std::clamp(static_cast<int>(std::floor(value)), 1, frameCount_);
      // Keeps the frame as stored, not the value passed in, so tests see what a clip would show.
      writes.emplace_back(std::string(name), frame);
      return true;
    }
    double* f = field(name);
    // An unknown name leaves no entry in writes, just as getProperty answers it with nullopt.
    if (!f) return false;
    *f = value;
    writes.emplace_back(std::string(name), value);
    return true;
  }

  // Public so that a test can set up or change a value directly; such changes touch neither reads
  // nor writes, which record only what goes through the property calls.
  double x = 0, y = 0, alpha = 1, scaleX = 1, scaleY = 1;
  int frame = 1;
  // Mutable because getProperty is const and still has to count.
  mutable int reads = 0;
  std::vector<std::pair<std::string, double>> writes;

 private:
  // Borrows the lookup of the non-const overload so the names are listed once; the cast writes
  // nothing, and the pointer goes out as const again.
  const double* field(std::string_view name) const { return const_cast<TestNode*>(this)->field(name); }
  double* field(std::string_view name) {
    if (name == "x") return &x;
    if (name == "y") return &y;
    if (name == "alpha") return &alpha;
    if (name == "scaleX") return &scaleX;
    if (name == "scaleY") return &scaleY;
    return nullptr;
  }
  int frameCount_;
};

// Gives each test its own captured console, timeline and node. Tests that need elapsed times to
// begin at 1 take a step before they append.
class TweenTest : public ::testing::Test {
 protected:
  // Takes the timeline out of the shared frame update, or later tests would step it too. The
  // pointer is null when a test has released the timeline itself, and a test may already have
  // destroyed it.
  void TearDown() override {
    if (timeline) timeline->destroy();
  }
  // Advances by whole frames. Durations and offsets in these tests are numbers of steps, so
  // step(5) carries a running tween five units on.
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engineUpdate().step(1.0 / 60);
  }
  // Compares whole lines, for the checks that a message came exactly once, which contains() alone
  // cannot tell.
  std::size_t count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(console.lines().begin(), console.lines().end(), line));
  }

  // Must stay declared before the timeline: members are built in this order, and the capture has
  // to be listening when Timeline::make prints its constructor lines.
  console::Capture console;
  std::shared_ptr<Timeline> timeline = Timeline::make();
  // Owned here because a tween does not keep its target alive; without this reference the tweens
  // on it would be dropped.
  std::shared_ptr<TestNode> node = std::make_shared<TestNode>();
};

TEST_F(TweenTest, IntroLogoRendersTwentyOneTimesAndLandsExactly) {
  node->y = 480;
  node->alpha = 0;
  std::vector<double> ys;
  std::shared_ptr<TweenLite> logo = TweenLite::make(
      node, 20,
      {.to = {{"alpha", 1}, {"y", 320}}, .ease = Linear::easeOut, .onUpdate = [&] { ys.push_back(node->y); }});
  timeline->append(logo);  // before the timeline's first step
  // Elapsed 0 to 19. The tween is still listed because its duration of 20 is reached only in the
  // next step.
  step(20);
  EXPECT_TRUE(timeline->contains(logo));
  step(1);
  EXPECT_FALSE(timeline->contains(logo));
  ASSERT_EQ(ys.size(), 21u);
  // From 480 to 320 in 20 units is 8 a step: render 0 shows 480, render 1 shows 472, render 20
  // shows 320.
  for (std::size_t e = 0; e < ys.size(); ++e) EXPECT_DOUBLE_EQ(ys[e], 480 - 8.0 * static_cast<double>(e));
  EXPECT_EQ(node->y, 320);
  EXPECT_EQ(node->alpha, 1);
  step(3);
  // Three more steps add no render once the tween has left the timeline.
  EXPECT_EQ(ys.size(), 21u);
}

TEST_F(TweenTest, TweenAppendedBetweenStepsRendersDurationTimesFromElapsedOne) {
  step(7);  // the screen has been running; a touch handler appends
  std::vector<double> ratios;
  std::vector<std::int64_t> elapsed;
  // Declared before it is made because the callback reads it through a reference when it runs.
  // Capturing the pointer by value would copy it while still null.
  std::shared_ptr<TweenLite> tween;
  tween = TweenLite::make(node, 5, {.to = {{"x", 50}}, .ease = Linear::easeNone,
                                    .onUpdate = [&] { ratios.push_back(tween->ratio()); }});
  timeline->append(tween);
  for (int i = 0; i < 5; ++i) {
    step(1);
    // The -1 marks a tween without an elapsed time yet, so a late start would show up as a wrong
    // entry instead of an access to an empty optional.
    elapsed.push_back(tween->elapseTime().value_or(-1));
  }
  step(3);
  ASSERT_EQ(ratios.size(), 5u);
  // Elapsed 1 to 5 over a duration of 5; no render at ratio 0 comes first, unlike for a tween
  // appended before the first step.
  const std::vector<double> expected = {0.2, 0.4, 0.6, 0.8, 1};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(ratios[i], expected[i]);
  EXPECT_EQ(elapsed, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(node->x, 50);
  EXPECT_TRUE(tween->isCompleted());
}

TEST_F(TweenTest, DefaultEaseIsQuadraticEaseOut) {
  step(1);
  std::vector<double> ratios;
  std::shared_ptr<TweenLite> tween;
  tween = TweenLite::make(node, 10, {.to = {{"x", 100}}, .onUpdate = [&] { ratios.push_back(tween->ratio()); }});
  timeline->append(tween);
  step(10);
  ASSERT_EQ(ratios.size(), 10u);
  // The ratio is 1 - (1 - t)², with t as elapsed over duration: t = 0.1 gives 1 - 0.81 = 0.19, and
  // t = 0.5 gives 0.75.
  EXPECT_DOUBLE_EQ(ratios[0], 0.19);
  EXPECT_DOUBLE_EQ(ratios[4], 0.75);
  EXPECT_EQ(ratios[9], 1);
  EXPECT_EQ(node->x, 100);
  EXPECT_DOUBLE_EQ(TweenLite::easeOut(1, 0, 1, 10), 0.19);
}

TEST_F(TweenTest, OffsetChainsTheSecondTweenOntoTheFirstsExactEnd) {
  step(2);
  int bRenders = 0;
  std::optional<double> bStartSeen;
  auto a = TweenLite::make(node, 25, {.to = {{"x", 100}, {"y", -40}}});
  auto b = TweenLite::make(node, 25, {.to = {{"x", 300}, {"y", 60}},
                                      .onInit = [&] { bStartSeen = node->x; },
                                      .onUpdate = [&] { ++bRenders; }});
  timeline->append(a);
  // An offset equal to the first tween's duration makes the second one's elapsed 0 fall in the
  // very step where the first reaches elapsed 25.
  timeline->append(b, 25);
  step(24);
  EXPECT_EQ(bRenders, 0);
  EXPECT_FALSE(b->initted());
  step(1);  // A's last step: A ends, then B starts from what A left
  EXPECT_FALSE(timeline->contains(a));
  ASSERT_TRUE(bStartSeen.has_value());
  EXPECT_EQ(*bStartSeen, 100);
  // The render at elapsed 0 writes the start values back, which is why x and y still show the
  // first tween's end.
  EXPECT_EQ(bRenders, 1);
  EXPECT_EQ(node->x, 100);
  EXPECT_EQ(node->y, -40);
  step(25);
  // One render at elapsed 0 and 25 more at elapsed 1 to 25.
  EXPECT_EQ(bRenders, 26);
  EXPECT_EQ(node->x, 300);
  EXPECT_EQ(node->y, 60);
}

TEST_F(TweenTest, KillTweensOfRunsOnlyTheLiveTweensOnCompleteAndKeepsValues) {
  int shortDone = 0, mediumDone = 0, longDone = 0;
  std::vector<Value> params;
  // Two tweens that end before the kill, at the second and third step; they show that an ended
  // tween does not get its onComplete a second time.
  timeline->append(TweenLite::make(node, 1, {.to = {{"y", 5}}, .onComplete = [&] { ++shortDone; }}));
  timeline->append(TweenLite::make(node, 2, {.to = {{"alpha", 0}}, .onComplete = [&] { ++mediumDone; }}));
  auto running = TweenLite::make(node, 10, {.to = {{"x", 100}},
                                            .onComplete = [&](const Value& v) {
                                              ++longDone;
                                              params.push_back(v);
                                            },
                                            .onCompleteParams = Value("card 7")});
  timeline->append(running);
  // The first step is elapsed 0, so the long tween stands at elapsed 3 of 10: its ratio is 1 -
  // 0.49 = 0.51 and x is about 51.
  step(4);
  ASSERT_EQ(shortDone + mediumDone, 2);
  const double xBefore = node->x;
  ASSERT_GT(xBefore, 0);
  ASSERT_LT(xBefore, 100);

  // Killing counts as completing for the callbacks, with the params handed over, but the end
  // values are not written: x stays where the last render left it.
  TweenLite::killTweensOf(node);
  EXPECT_EQ(longDone, 1);
  EXPECT_EQ(params, (std::vector<Value>{Value("card 7")}));
  EXPECT_EQ(shortDone + mediumDone, 2);
  EXPECT_EQ(count("!! find the tween, remove it"), 1u);
  EXPECT_FALSE(timeline->contains(running));
  EXPECT_EQ(node->x, xBefore);

  // Nothing is registered for the node any more, so a second call runs no callback and prints no
  // further find line.
  TweenLite::killTweensOf(node);
  step(10);
  EXPECT_EQ(longDone, 1);
  EXPECT_EQ(node->x, xBefore);
  EXPECT_EQ(count("!! find the tween, remove it"), 1u);
}

TEST_F(TweenTest, FrameTweenWritesWholeFramesForwardEndingOnTheLast) {
  auto clip = std::make_shared<TestNode>(14);
  step(1);
  timeline->append(TweenLite::make(clip, 15, {.to = {{"frame", 14}}}));
  step(16);
  // The last render writes the eased value and then the exact end value, hence 15 + 1. The 16th
  // step finds no tween left.
  ASSERT_EQ(clip->writes.size(), 16u);  // 15 renders, the last one writing twice
  double previous = 1;
  for (const auto& [name, value] : clip->writes) {
    EXPECT_EQ(name, "frame");
    EXPECT_EQ(value, std::floor(value));
    // Repeats are allowed, since near the end of the ease-out several renders floor to the same
    // frame.
    EXPECT_GE(value, previous);
    previous = value;
  }
  EXPECT_EQ(clip->writes.back().second, 14);
  EXPECT_EQ(clip->frame, 14);
}

TEST_F(TweenTest, ZeroDurationEndsAtItsFirstRender) {
  // Covers both first elapsed times: 0 on a timeline that has not stepped and 1 on one that has.
  // Either is at or past a duration of 0, so one render does everything.
  for (int stepsBefore : {0, 1}) {
    SCOPED_TRACE(stepsBefore);
    // Uses a timeline of its own for each case, because only a new one can still be before its
    // first step.
    auto line = Timeline::make();
    if (stepsBefore) step(1);
    int done = 0;
    std::vector<double> seen;
    auto tween = TweenLite::make(node, 0, {.to = {{"x", 42}},
                                           .onUpdate = [&] { seen.push_back(node->x); },
                                           .onComplete = [&] { ++done; }});
    line->append(tween);
    step(3);
    EXPECT_EQ(node->x, 42);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen, (std::vector<double>{42}));
    EXPECT_FALSE(line->contains(tween));
    line->destroy();
    // Back to the start value, or the second case would find x at 42 without having moved it.
    node->x = 0;
  }
}

TEST_F(TweenTest, DestroyDropsLiveTweensSilentlyAndIgnoresLaterAppends) {
  // Includes the fixture's timeline, which destroy() must take off: hence registered - 1 below.
  const std::size_t registered = engineUpdate().size();
  int done = 0, inits = 0;
  timeline->append(TweenLite::make(node, 10, {.to = {{"x", 10}}, .onComplete = [&] { ++done; }}));
  // Due at the fourth step, so after two steps this tween is still waiting and y is untouched.
  timeline->append(TweenLite::make(node, 10, {.to = {{"y", 10}}, .onComplete = [&] { ++done; }}), 3);
  step(2);
  const double x = node->x;
  timeline->destroy();
  EXPECT_TRUE(console.contains("Timeline: destroy, begin"));
  EXPECT_TRUE(console.contains("Timeline: destroy, end"));
  EXPECT_EQ(engineUpdate().size(), registered - 1);
  EXPECT_EQ(timeline->size(), 0u);

  // Appending to a destroyed timeline has no effect: not even onInit runs, and x keeps the value
  // it had at the destroy.
  auto late = TweenLite::make(node, 2, {.to = {{"x", 99}}, .onInit = [&] { ++inits; }, .onComplete = [&] { ++done; }});
  timeline->append(late);
  step(12);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(inits, 0);
  EXPECT_EQ(node->x, x);
  EXPECT_EQ(node->y, 0);
  timeline->killTween(late);  // not found, no failure
  // Unlike a kill on a live timeline, this runs no onComplete: the destroyed timeline has already
  // let its tweens go.
  TweenLite::killTweensOf(node);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, LaterTweenOfTheSamePropertyDecidesThenGoesOnAlone) {
  step(1);
  std::optional<double> bStart;
  std::vector<double> bWrites;
  auto a = TweenLite::make(node, 10, {.to = {{"x", 100}}});
  std::shared_ptr<TweenLite> b;
  b = TweenLite::make(node, 20, {.to = {{"x", -100}},
                                 .onInit = [&] { bStart = node->x; },
                                 .onUpdate = [&] { bWrites.push_back(node->x); }});
  // The order of the appends is the order of rendering. The first tween writes x and the second
  // overwrites it in the same step, so the second one's value is what remains.
  timeline->append(a);
  timeline->append(b);
  for (int frame = 1; frame <= 20; ++frame) {
    step(1);
    ASSERT_EQ(bWrites.size(), static_cast<std::size_t>(frame));
    EXPECT_EQ(node->x, bWrites.back()) << "frame " << frame;
    const double ratio = TweenLite::easeOut(frame, 0, 1, 20);
    // The start value is read once, so the first tween's writes do not disturb the second one's
    // path, neither while both run nor after frame 10.
    EXPECT_DOUBLE_EQ(node->x, *bStart + ratio * (-100 - *bStart)) << "frame " << frame;
  }
  EXPECT_DOUBLE_EQ(*bStart, 19);  // A wrote its first value just before B read its start
  EXPECT_EQ(node->x, -100);
}

TEST_F(TweenTest, CallbacksRunInOrderWithTheirParams) {
  std::vector<std::string> calls;
  // The name is copied into each handler because record's argument is gone by the time it runs;
  // the list is shared by reference and must outlive the tween.
  auto record = [&](std::string name) {
    return Handler([&calls, name](const Value& v) { calls.push_back(name + ":" + v.plain()); });
  };
  auto tween = TweenLite::make(node, 2, {.to = {{"x", 2}},
                                         .onInit = record("init"),
                                         .onInitParams = 1,
                                         .onStart = record("start"),
                                         .onStartParams = 2,
                                         .onUpdate = record("update"),
                                         .onUpdateParams = 3,
                                         .onComplete = record("complete")});
  timeline->append(tween);  // first rendered at elapsed 0
  step(4);
  // Elapsed 0 gives init and update, elapsed 1 gives start and update, elapsed 2 gives update and
  // complete. So onStart waits for the first render past 0 and precedes that render's onUpdate. A
  // callback without params receives nil.
  EXPECT_EQ(calls, (std::vector<std::string>{"init:1", "update:3", "start:2", "update:3", "update:3",
                                             "complete:nil"}));
  tween->triggerCompleteEvent();  // onComplete never runs twice
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(TweenTest, OnStartRunsOnceAlsoForATweenFirstRenderedPastItsStart) {
  step(1);
  int starts = 0;
  std::optional<double> xAtStart;
  // The first render is already at elapsed 1, with none at 0 before it; onStart must still come,
  // and ahead of the write.
  timeline->append(TweenLite::make(node, 3, {.to = {{"x", 30}}, .onStart = [&] {
                                               ++starts;
                                               xAtStart = node->x;
                                             }}));
  step(5);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(xAtStart, 0.0);  // before the first write
}

TEST_F(TweenTest, StartValuesAreReadAtTheFirstRenderOnce) {
  node->x = 10;
  // onInit changes alpha from 1 to 0.5. That 0.5 then serves as the start value shows that onInit
  // runs before the start values are read.
  auto tween = TweenLite::make(node, 4, {.to = {{"x", 20}, {"alpha", 0}}, .onInit = [&] { node->alpha = 0.5; }});
  step(1);
  // Offset 2 after the first step: the next step renders nothing, and the one after it is elapsed
  // 0.
  timeline->append(tween, 2);
  node->x = 12;  // changed after construction, before the first render
  step(1);
  EXPECT_EQ(node->reads, 0);
  EXPECT_TRUE(node->writes.empty());
  step(1);  // first render, at elapsed 0
  // One read for x and one for alpha; later renders work from the remembered values.
  EXPECT_EQ(node->reads, 2);
  EXPECT_EQ(node->x, 12);
  EXPECT_EQ(node->alpha, 0.5);
  node->writes.clear();
  step(4);
  EXPECT_EQ(node->reads, 2);
  EXPECT_EQ(node->writes.size(), 2u * 4 + 2);  // one write per property, two on the last render
  EXPECT_EQ(node->x, 20);
  EXPECT_EQ(node->alpha, 0);
}

TEST_F(TweenTest, ReservedNamesAreNeverTweened) {
  auto fields = std::make_shared<NumericFields>();
  TweenVars vars;
  for (std::string_view name : TweenLite::kReservedNames) {
    // Every reserved name exists on the target and is given a goal of 5, so a value still at 0 can
    // only mean that the name was skipped.
    fields->setProperty(name, 0);
    vars.to.emplace_back(std::string(name), 5);
  }
  fields->setProperty("runningCoin", 0);
  vars.to.emplace_back("runningCoin", 5);
  timeline->append(TweenLite::make(fields, 3, std::move(vars)));
  // Four steps for a duration of 3, as the timeline has not stepped yet and the first one is
  // elapsed 0.
  step(4);
  EXPECT_EQ(fields->get("runningCoin"), 5);
  for (std::string_view name : TweenLite::kReservedNames) EXPECT_EQ(fields->get(name), 0) << name;
  EXPECT_TRUE(console.contains("P:runningCoin"));
  // A reserved name is still printed like the others; it is just not moved.
  EXPECT_TRUE(console.contains("P:delay"));
  EXPECT_FALSE(TweenLite::isReservedName("x"));
}

TEST_F(TweenTest, CounterFieldCountsUpFromTheOldTotal) {
  auto screen = std::make_shared<NumericFields>(NumericFields{{"runningCoin", 1200}});
  std::vector<long long> shown;
  step(1);
  timeline->append(TweenLite::make(screen, 16, {.to = {{"runningCoin", 1500}}, .onUpdate = [&] {
                                                  // Floored as a counter would show it: the first
                                                  // render gives 1200 + 300 × 31/256, about 1236.3,
                                                  // shown as 1236.
                                                  shown.push_back(static_cast<long long>(std::floor(screen->get("runningCoin"))));
                                                }}));
  step(16);
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.front(), 1200);
  EXPECT_EQ(shown.back(), 1500);
}

TEST_F(TweenTest, ConsoleLinesOfTheLifecycle) {
  EXPECT_EQ(console.lines().at(0), "Timeline.ctor, begin");
  EXPECT_EQ(console.lines().at(1), "Timeline.ctor, end");
  auto tween = TweenLite::make(node, 1, {.to = {{"x", 1}}});
  timeline->append(tween);
  step(2);
  EXPECT_TRUE(console.contains("TweenLite:init, begin"));
  EXPECT_TRUE(console.contains("P:x"));
  console.clear();
  timeline->killTween(tween);  // already ended
  // A kill that finds nothing prints only its frame of two lines, without the find line in
  // between.
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Kill Tween in Timeline, begin", "Kill Tween in Timeline, end"}));
}

TEST_F(TweenTest, TweenWithoutTargetIsInert) {
  // The record is shared by the process, so only the change against this count says anything.
  const std::size_t tracked = TweenLite::trackedTargets();
  int calls = 0;
  auto tween = TweenLite::make(nullptr, 5, {.to = {{"x", 1}},
                                            .onInit = [&] { ++calls; },
                                            .onUpdate = [&] { ++calls; },
                                            .onComplete = [&] { ++calls; }});
  ASSERT_GE(console.lines().size(), 4u);
  const auto at = std::find(console.lines().begin(), console.lines().end(), "Cannot tween a nil object.");
  ASSERT_NE(at, console.lines().end());
  // Checks that there is a next line before it is read.
  ASSERT_NE(at + 1, console.lines().end());
  EXPECT_EQ(*(at + 1), "stack traceback:");
  EXPECT_TRUE(tween->inert());
  EXPECT_EQ(TweenLite::trackedTargets(), tracked);
  timeline->append(tween);
  step(8);
  // Appending, killing and triggering completion are all accepted for an inert tween, and none of
  // them reaches a callback.
  timeline->killTween(tween);
  tween->triggerCompleteEvent();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(timeline->contains(tween));
}

TEST_F(TweenTest, MissingPropertyIsReportedAndTheRestMoveOn) {
  step(1);
  int otherDone = 0, done = 0;
  timeline->append(TweenLite::make(node, 3, {.to = {{"nosuch", 5}, {"x", 9}}, .onComplete = [&] { ++done; }}));
  timeline->append(TweenLite::make(node, 3, {.to = {{"y", 4}}, .onComplete = [&] { ++otherDone; }}));
  step(3);
  EXPECT_TRUE(console.contains("_property_getter fail: nosuch"));
  // Reported once although the tween renders three times, and the tween still completes normally
  // with its other property.
  EXPECT_EQ(count("_property_getter fail: nosuch"), 1u);
  EXPECT_EQ(node->x, 9);
  EXPECT_EQ(node->y, 4);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenTest, ReleasedTargetDropsItsTweenQuietly) {
  auto dialog = std::make_shared<TestNode>();
  int dialogCalls = 0, otherDone = 0;
  step(1);
  // The callbacks capture only the counter. Capturing the dialog's pointer would keep it alive,
  // and the release below would not happen.
  auto popIn = TweenLite::make(dialog, 10, {.to = {{"alpha", 1}},
                                            .onUpdate = [&] { ++dialogCalls; },
                                            .onComplete = [&] { ++dialogCalls; }});
  timeline->append(popIn);
  timeline->append(TweenLite::make(node, 6, {.to = {{"x", 6}}, .onComplete = [&] { ++otherDone; }}));
  step(3);
  ASSERT_EQ(dialogCalls, 3);
  std::weak_ptr<TestNode> watch = dialog;
  dialog.reset();  // the dialog is closed during its pop-in
  // The tween is still on the timeline here, so it cannot be holding a strong reference to its
  // target.
  EXPECT_TRUE(watch.expired());
  step(6);
  // A tween whose target is gone is removed without onUpdate or onComplete, unlike one that is
  // killed.
  EXPECT_EQ(dialogCalls, 3);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(node->x, 6);
  EXPECT_FALSE(timeline->contains(popIn));
  EXPECT_EQ(timeline->size(), 0u);
}

TEST_F(TweenTest, AppendingTwiceIsRefused) {
  int renders = 0;
  auto tween = TweenLite::make(node, 4, {.to = {{"x", 4}}, .onUpdate = [&] { ++renders; }});
  timeline->append(tween);
  timeline->append(tween);
  EXPECT_TRUE(console.contains("Timeline:append, the tween was appended before"));
  step(2);
  // Two steps, two renders: the second append did not make the tween run twice a step.
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(timeline->size(), 1u);
}

TEST_F(TweenTest, RegistryForgetsTweensThatEndOrAreKilled) {
  const std::size_t tracked = TweenLite::trackedTargets();
  auto other = std::make_shared<TestNode>();
  timeline->append(TweenLite::make(node, 2, {.to = {{"x", 1}}}));
  timeline->append(TweenLite::make(other, 20, {.to = {{"x", 1}}}));
  EXPECT_EQ(TweenLite::trackedTargets(), tracked + 2);
  step(3);
  // The tween of duration 2 took elapsed 0, 1 and 2 and is finished, so its target is forgotten;
  // the other is still running.
  EXPECT_EQ(TweenLite::trackedTargets(), tracked + 1);
  TweenLite::killTweensOf(other);
  EXPECT_EQ(TweenLite::trackedTargets(), tracked);
}

// Callbacks that change the timeline while it steps.

TEST_F(TweenTest, TweensAppendedByACallbackRunInTheSameStep) {
  step(1);
  std::vector<std::int64_t> firstElapsed;
  std::vector<std::shared_ptr<TweenLite>> added;
  // The callback runs inside the step and appends to the list that is being walked, so the
  // timeline must pick up new entries before the step is over.
  auto trigger = TweenLite::make(node, 2, {.to = {{"x", 1}}, .onComplete = [&] {
                                             for (int offset : {0, 1, 2}) {
                                               auto t = TweenLite::make(node, 5, {.to = {{"y", 1}}});
                                               added.push_back(t);
                                               timeline->append(t, offset);
                                             }
                                           }});
  timeline->append(trigger);
  step(2);
  ASSERT_EQ(added.size(), 3u);
  // During a step an offset still counts from the step before it. Offset 0 is thus at elapsed 1 at
  // once, offset 1 at elapsed 0, and offset 2 has to wait for the next step.
  EXPECT_EQ(added[0]->elapseTime(), 1);
  EXPECT_EQ(added[1]->elapseTime(), 0);
  EXPECT_FALSE(added[2]->elapseTime().has_value());
  step(1);
  EXPECT_EQ(added[2]->elapseTime(), 0);
}

TEST_F(TweenTest, TweenKillingItselfInItsOwnOnCompleteRemovesOnlyItself) {
  step(1);
  int done = 0, laterRenders = 0;
  auto self = TweenLite::make(node, 2, {.to = {{"x", 2}}, .onComplete = [&] {
                                          ++done;
                                          // The tween is finishing when it kills itself, so the
                                          // kill must neither call this onComplete again nor
                                          // disturb the list for the tween behind it.
                                          TweenLite::killTweensOf(node);
                                        }});
  auto other = std::make_shared<TestNode>();
  auto later = TweenLite::make(other, 5, {.to = {{"x", 5}}, .onUpdate = [&] { ++laterRenders; }});
  timeline->append(self);
  timeline->append(later);
  step(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(laterRenders, 2);  // rendered in the very step in which the first one ended
  EXPECT_FALSE(timeline->contains(self));
  EXPECT_TRUE(timeline->contains(later));
  step(3);
  EXPECT_EQ(laterRenders, 5);
  EXPECT_EQ(other->x, 5);
}

TEST_F(TweenTest, TweenKilledDuringTheStepIsNotRenderedAgain) {
  step(1);
  // Declared ahead of the killer, whose callback reaches both through references.
  std::shared_ptr<TweenLite> victim, earlier;
  int victimRenders = 0, victimDone = 0, killerRenders = 0, lastRenders = 0, earlierDone = 0;
  auto a = std::make_shared<TestNode>(), b = std::make_shared<TestNode>(), c = std::make_shared<TestNode>();
  earlier = TweenLite::make(c, 10, {.to = {{"x", 10}}, .onComplete = [&] { ++earlierDone; }});
  auto killer = TweenLite::make(a, 10, {.to = {{"x", 10}}, .onUpdate = [&] {
                                          // In the third step one victim lies behind the killer in
                                          // the list and the other before it, so the removals
                                          // happen on both sides of the current position.
                                          if (++killerRenders == 3) {
                                            timeline->killTween(victim);   // later in the list
                                            timeline->killTween(earlier);  // already rendered
                                          }
                                        }});
  victim = TweenLite::make(b, 10, {.to = {{"x", 10}},
                                   .onUpdate = [&] { ++victimRenders; },
                                   .onComplete = [&] { ++victimDone; }});
  auto last = TweenLite::make(a, 10, {.to = {{"y", 10}}, .onUpdate = [&] { ++lastRenders; }});
  timeline->append(earlier);
  timeline->append(killer);
  timeline->append(victim);
  timeline->append(last);
  step(3);
  // Killed before its turn in the third step, so only the first two steps rendered it.
  EXPECT_EQ(victimRenders, 2);
  EXPECT_EQ(victimDone, 1);
  EXPECT_EQ(earlierDone, 1);
  // Three renders in three steps: the removals did not make the walk skip the last tween.
  EXPECT_EQ(lastRenders, 3);
  const double bx = b->x;
  step(10);
  EXPECT_EQ(victimRenders, 2);
  EXPECT_EQ(victimDone, 1);
  EXPECT_EQ(b->x, bx);
  EXPECT_EQ(lastRenders, 10);
  EXPECT_EQ(a->x, 10);
}

TEST_F(TweenTest, TweenKilledByItsOwnOnUpdateWritesNothingMore) {
  step(1);
  std::shared_ptr<TweenLite> tween;
  int done = 0;
  // With duration 1 the first render is also the last. The kill comes between the eased write and
  // the write of the end value, and has to stop the second.
  tween = TweenLite::make(node, 1, {.to = {{"x", 8}},
                                    .onUpdate = [&] { timeline->killTween(tween); },
                                    .onComplete = [&] { ++done; }});
  timeline->append(tween);
  node->writes.clear();
  step(2);
  // The one render wrote the eased value once; the end values were never written again.
  EXPECT_EQ(node->writes.size(), 1u);
  // The kill already ran onComplete, and the interrupted final render must not run it again.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(timeline->contains(tween));
}

TEST_F(TweenTest, DestroyingTheTimelineMidStepEndsTheStep) {
  step(1);
  int destroyerRenders = 0, afterRenders = 0, done = 0;
  auto destroyer = TweenLite::make(node, 5, {.to = {{"x", 5}}, .onUpdate = [&] {
                                               // The second tween would be next in this step; after
                                               // the destroy the walk must stop before reaching it.
                                               if (++destroyerRenders == 2) timeline->destroy();
                                             },
                                             .onComplete = [&] { ++done; }});
  auto other = std::make_shared<TestNode>();
  timeline->append(destroyer);
  timeline->append(TweenLite::make(other, 5, {.to = {{"x", 5}},
                                                                      .onUpdate = [&] { ++afterRenders; },
                                                                      .onComplete = [&] { ++done; }}));
  step(8);
  EXPECT_TRUE(timeline->destroyed());
  EXPECT_EQ(destroyerRenders, 2);
  EXPECT_EQ(afterRenders, 1);  // rendered in the first step only
  EXPECT_EQ(done, 0);
  EXPECT_EQ(timeline->size(), 0u);
}

TEST_F(TweenTest, OwnerReleasingTheTimelineMidStepIsSafe) {
  step(1);
  int renders = 0;
  // A weak reference, so the test can see the timeline go without keeping it alive itself.
  std::weak_ptr<Timeline> watch = timeline;
  timeline->append(TweenLite::make(node, 5, {.to = {{"x", 5}}, .onUpdate = [&] {
                                               ++renders;
                                               // Drops the fixture's reference while the timeline
                                               // is stepping; it has to stay alive until that step
                                               // is done, as the tween after this one is still
                                               // rendered.
                                               timeline.reset();  // the screen lets go without destroy
                                             }}));
  timeline->append(TweenLite::make(node, 5, {.to = {{"y", 5}}, .onUpdate = [&] { ++renders; }}));
  step(3);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(renders, 2);  // that step finished; the released timeline never stepped again
}

TEST_F(TweenTest, KillTweensOfKeepsTweensMadeByTheKilledOnesOnComplete) {
  step(1);
  std::shared_ptr<TweenLite> replacement;
  int replacementDone = 0;
  timeline->append(TweenLite::make(node, 10, {.to = {{"x", 10}}, .onComplete = [&] {
                                                // Keeps the first replacement: a second one would
                                                // overwrite the pointer that the checks below use.
                                                if (replacement) return;
                                                replacement = TweenLite::make(node, 10, {.to = {{"x", -10}},
                                                                                         .onComplete = [&] { ++replacementDone; }});
                                                timeline->append(replacement);
                                              }}));
  step(2);
  // Kills only the tweens that were there when the call began. Taking in new ones as well would
  // end the replacement the moment it was made.
  TweenLite::killTweensOf(node);
  ASSERT_TRUE(replacement);
  EXPECT_TRUE(timeline->contains(replacement));
  // Now the replacement is an ordinary live tween and is killed like any other.
  TweenLite::killTweensOf(node);
  EXPECT_EQ(replacementDone, 1);
  EXPECT_FALSE(timeline->contains(replacement));
}

// The same paths on the display layer's own nodes.

TEST_F(TweenTest, PopsInADisplayNodeAndRunsAClipToItsLastFrame) {
  auto panel = Node::create();
  panel->setAlpha(0);
  panel->setScale(0);
  auto data = std::make_shared<ClipData>();
  data->frames.resize(15);
  auto clip = std::make_shared<SpriteObject>();
  clip->setClipData(data);
  clip->setFrame(1);
  std::vector<int> shownFrames;
  step(1);
  timeline->append(TweenLite::make(panel, 10, {.to = {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}},
                                               .ease = Linear::easeOut}));
  timeline->append(TweenLite::make(clip, 15, {.to = {{"frame", 14}},
                                              .onUpdate = [&] { shownFrames.push_back(clip->currentFrame()); }}));
  step(5);
  // Five of ten steps with a linear ease, halfway from 0 to 1.
  EXPECT_DOUBLE_EQ(*panel->getProperty("alpha"), 0.5);
  EXPECT_DOUBLE_EQ(*panel->getProperty("scaleY"), 0.5);
  step(10);
  EXPECT_EQ(*panel->getProperty("alpha"), 1);
  EXPECT_EQ(*panel->getProperty("scaleX"), 1);
  EXPECT_EQ(*panel->getProperty("scaleY"), 1);
  ASSERT_EQ(shownFrames.size(), 15u);
  EXPECT_TRUE(std::is_sorted(shownFrames.begin(), shownFrames.end()));
  EXPECT_EQ(shownFrames.back(), 14);
  // The panel ended five steps earlier, and the clip ends in this 15th step, which leaves the
  // timeline empty.
  EXPECT_EQ(clip->currentFrame(), 14);
  EXPECT_EQ(timeline->size(), 0u);
}


TEST_F(TweenTest, QuietFramesLastUntilTheFirstTweenIsDueAndEndWithTheLast) {
  constexpr std::int64_t kForever = FrameUpdate::kQuietForever;
  // Tells how many coming steps have nothing to render; with no tween at all there is no end to
  // them.
  EXPECT_EQ(timeline->quietFrames(), kForever) << "no tween";
  step(3);
  // Two tweens waiting for their start: the earlier one decides.
  int starts = 0;
  timeline->append(TweenLite::make(node, 4, {.to = {{"x", 8}}, .onStart = [&] { ++starts; }}), 9);
  timeline->append(TweenLite::make(node, 2, {.to = {{"y", 8}}, .onStart = [&] { ++starts; }}), 6);
  // An offset counts from the latest step: the tween 6 after it renders in the 6th step.
  std::int64_t promised = timeline->quietFrames();
  // The tween with offset 6 comes first, so five steps are quiet and the sixth renders; the one
  // with offset 9 does not matter yet.
  EXPECT_EQ(promised, 5);
  // The promise holds: those steps render nothing, and the step after them does.
  for (; promised > 0; --promised) {
    step();
    // The promise shrinks by one with each quiet step, down to 0 when the next step has work.
    EXPECT_EQ(timeline->quietFrames(), promised - 1);
  }
  EXPECT_TRUE(node->writes.empty());
  step();
  EXPECT_FALSE(node->writes.empty()) << "its start values read and written";
  EXPECT_EQ(timeline->quietFrames(), 0) << "a tween under way";
  step();
  // Only the tween past elapsed 0 has started; its earlier render at elapsed 0 did not count as a
  // start.
  EXPECT_EQ(starts, 1);
  step(20);
  EXPECT_EQ(node->x, 8);
  EXPECT_EQ(timeline->quietFrames(), kForever) << "both ended";
  // Left waiting on purpose: after the destroy it must no longer limit the quiet frames.
  timeline->append(TweenLite::make(node, 4, {.to = {{"x", 0}}}), 100);
  timeline->destroy();
  EXPECT_EQ(timeline->quietFrames(), kForever) << "destroyed";
}

}  // namespace
}  // namespace bw
