// Clips (frames, sequences, the "sprite" end event) and timed actions on frame time.
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/frame_update.h"
#include "display/actions.h"
#include "display/sprite_object.h"
#include "display/stage.h"

namespace bw {
namespace {

// Steps the shared engine update by 1/30 s at a time, which moves clips by a frame and actions by
// time, so 3 steps are 0.1 s.
void frames(int n) {
  for (int i = 0; i < n; ++i) engineUpdate().step(1.0 / 30);
}

// A clip of 10 frames: "shine" is frames 2..4 (three frames), "play" frames 5..9.
SpriteObjectPtr starClip() {
  auto data = std::make_shared<ClipData>();
  data->name = "Star";
  data->frames.resize(10);
  data->frames[2].label = "shine_start";
  data->frames[5].label = "idle";
  // Both ends of a sequence are included: {2, 4} shows frames 2, 3 and 4.
  data->sequences["shine"] = {2, 4};
  data->sequences["play"] = {5, 9};
  auto clip = std::make_shared<SpriteObject>();
  clip->setClipData(data);
  return clip;
}

struct EndCounter {
  std::vector<std::string> ends;
  void listen(SpriteObject& clip) {
    // The listener keeps a pointer to this counter, so the counter must neither move nor be
    // destroyed while the clip can still send events.
    clip.addEventListener("sprite", [this](const Event& e) { ends.push_back(e.sequence); });
  }
};

TEST(Clip, SequenceRunsOneFramePerFrameAndLoopsWithAnEndEventEachPass) {
  auto clip = starClip();
  EndCounter counter;
  counter.listen(*clip);
  // play() shows the first frame at once, without a step. Two steps then reach frame 4, and only
  // the third ends the pass.
  clip->play("shine");
  EXPECT_EQ(clip->currentFrame(), 2);
  frames(2);
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_TRUE(counter.ends.empty());
  frames(1);  // the third frame has been shown: the pass ends
  EXPECT_EQ(counter.ends, (std::vector<std::string>{"shine"}));
  EXPECT_EQ(clip->currentFrame(), 2);  // and starts again
  frames(3);
  EXPECT_EQ(counter.ends.size(), 2u);
  clip->stop();
  frames(5);
  EXPECT_EQ(counter.ends.size(), 2u);
}

TEST(Clip, StopAtLastFrameHoldsAndTheListenerMayChainAnotherSequence) {
  auto clip = starClip();
  clip->stopAtLastFrame = true;
  EndCounter counter;
  counter.listen(*clip);
  clip->play("shine");
  // Far more steps than the pass needs, to show that the clip holds frame 4 and reports its end
  // once.
  frames(10);
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(counter.ends.size(), 1u);

  // As the result popup's star show does: at the end of "shine", stop listening, play "play".
  auto chained = starClip();
  // Captured by reference because a copied pointer would make the clip own itself through its own
  // listener and never be released.
  chained->addEventListener("sprite", [&chained](const Event&) {
    chained->removeEventListener("sprite");
    chained->play("play");
  });
  chained->play("shine");
  // The third step ends the pass and calls the listener. The sequence started there must win over
  // the usual loop back to frame 2.
  frames(3);
  EXPECT_EQ(chained->currentSequence(), "play");
  EXPECT_EQ(chained->currentFrame(), 5);
  EXPECT_TRUE(chained->isPlaying());
}

TEST(Clip, DestroyWhileFinishedRemovesItselfOnceTheSequenceEnds) {
  auto stage = std::make_shared<Stage>();
  auto clip = starClip();
  clip->destroyWhileFinished = true;
  EndCounter counter;
  counter.listen(*clip);
  stage->addChild(clip);
  // A weak pointer watches the clip without keeping it alive, so expiry proves that the stage's
  // reference was the last one.
  std::weak_ptr<SpriteObject> watch = clip;
  clip->play("shine");
  clip.reset();  // only the stage holds it
  frames(2);
  EXPECT_EQ(stage->childCount(), 1u);
  frames(1);
  EXPECT_EQ(stage->childCount(), 0u);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(counter.ends.size(), 1u);
}

TEST(Clip, LabelsFramesAndMissingNames) {
  auto clip = starClip();
  EXPECT_EQ(clip->totalFrames(), 10);
  EXPECT_EQ(clip->frameIndexByLabel("idle"), 5);
  clip->gotoAndStop("shine_start");
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_FALSE(clip->isPlaying());
  clip->gotoAndPlay("idle");  // runs to the clip's end and loops from there
  // Five steps go through 6, 7, 8 and 9 and back to 5, the labelled frame.
  frames(5);
  EXPECT_EQ(clip->currentFrame(), 5);
  // A frame past the end is held to the last one, here 9 of 0..9.
  clip->setFrame(99);
  EXPECT_EQ(clip->currentFrame(), 9);

  console::Capture out;
  EXPECT_EQ(clip->frameIndexByLabel("nope"), -1);
  clip->play("nope");
  EXPECT_TRUE(out.contains("display: no frame label named \"nope\" in Star"));
  EXPECT_TRUE(out.contains("display: no sequence named \"nope\" in Star"));
}

TEST(Clip, FramesSetSlotsUnlessTheSlotImageWasReplaced) {
  auto data = std::make_shared<ClipData>();
  data->frames.resize(2);
  SlotState hidden, shown;
  hidden.visible = false;
  shown.x = 7.0;
  shown.visible = true;
  data->frames[0].slots.push_back({"symbol", hidden});
  data->frames[1].slots.push_back({"symbol", shown});
  auto clip = std::make_shared<SpriteObject>();
  auto symbol = std::make_shared<Sprite>();
  symbol->setName("symbol");
  clip->addChild(symbol);
  // Setting the data applies frame 0 at once, matching the slot to the child by its name; the
  // symbol is hidden before any step.
  clip->setClipData(data);
  EXPECT_FALSE(symbol->visible());
  clip->setFrame(1);
  EXPECT_TRUE(symbol->visible());
  EXPECT_EQ(symbol->x(), 7);
  EXPECT_TRUE(clip->cascadeColorEnabled());  // a tint of the clip tints its slots
}

TEST(Actions, SequenceTimingOnFrameTimeLikeTheToast) {
  auto stage = std::make_shared<Stage>();
  auto toast = Node::create();
  toast->setPosition(400, 480);
  stage->addChild(toast);
  int done = 0;
  // The parts add up to 0.2 + 1 + 0.1 = 1.3 s, or 39 steps, which the calls below take as 3 + 3 +
  // 32 + 1.
  toast->runAction(sequence({moveTo(0.2, 400, 333), delay(1), moveTo(0.1, 400, 480), callFunc([&](Node& n) {
                               ++done;
                               n.removeFromParent();
                             })}));
  // Only the stage owns the toast after the reset, so this plain pointer is valid until the last
  // step removes the node and must not be used after it.
  Node* raw = toast.get();
  toast.reset();
  frames(3);
  EXPECT_NEAR(raw->y(), 480 - 147.0 / 2, 1e-9);  // half way down after 0.1 s
  frames(3);
  EXPECT_EQ(raw->y(), 333);
  frames(32);  // 1.27 s
  EXPECT_EQ(done, 0);
  EXPECT_EQ(stage->childCount(), 1u);
  frames(1);  // 1.3 s: gone
  EXPECT_EQ(done, 1);
  EXPECT_EQ(stage->childCount(), 0u);
}

TEST(Actions, ScaleToRepeatAndStopping) {
  auto n = Node::create();
  n->setScale(0);
  n->runAction(scaleTo(0.1, 1));
  frames(1);
  // 0.1 s is three steps, so one step brings the scale from 0 to a third.
  EXPECT_NEAR(n->scaleX(), 1.0 / 3, 1e-9);
  frames(2);
  EXPECT_EQ(n->scaleX(), 1);
  EXPECT_EQ(n->runningActions(), 0u);

  int passes = 0;
  // A count of 0 repeats until stopped. Nine steps are 0.3 s, which is three passes of 0.1 s.
  n->runAction(repeat(sequence({delay(0.1), callFunc([&] { ++passes; })}), 0));
  frames(9);
  EXPECT_EQ(passes, 3);
  n->stopAllActions();
  frames(9);
  EXPECT_EQ(passes, 3);

  // An action whose node is released stops with it.
  int calls = 0;
  auto gone = Node::create();
  gone->runAction(sequence({delay(0.1), callFunc([&] { ++calls; })}));
  // The running action must not keep its node alive; otherwise the callback would still come after
  // 0.1 s.
  gone.reset();
  frames(5);
  EXPECT_EQ(calls, 0);
}

TEST(Actions, NodesStepAgainOnceTheEngineUpdateWasReset) {
  auto n = Node::create();
  n->runAction(moveTo(1, 100, 0));
  engineUpdate().reset();  // as tests and shutdown do
  // The reset dropped the display layer from the engine update, so these steps reach no node.
  frames(5);
  EXPECT_EQ(n->x(), 0);
  n->runAction(delay(5));  // any new work brings the display layer back
  // The move kept its place while nothing stepped it: the five lost steps do not count, and 30
  // more make up its full second.
  frames(30);
  EXPECT_EQ(n->x(), 100);
}

}  // namespace
}  // namespace bw
