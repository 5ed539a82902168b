#include "kit/reward_video.h"

#include <memory>
#include <string>

#include "core/console.h"
#include "display/actions.h"
#include "display/display.h"
#include "display/label.h"
#include "kit/dialogs.h"
#include "kit/screen.h"
#include "kit/text_child.h"
#include "kit/timing.h"

namespace bw {

void playRewardVideoStandIn(std::function<void()> done) {
  Screen* screen = Screen::current();
  if (!screen) {
    console::log("reward video: no screen is on show");
    return;
  }
  NodePtr panel = display::newSprite("RewardVideo");
  // No onBack: a video plays to its end.
  const CoverStack::Id id = screen->covers().open({.parent = screen->root(), .panel = panel});
  popIn(panel, screen->timeline());
  auto count = textChild(*panel, "count");
  count->setString(std::to_string(Timing::REWARD_VIDEO_SECONDS));
  console::log("reward video: playing");
  std::vector<ActionPtr> steps;
  for (int left = Timing::REWARD_VIDEO_SECONDS - 1; left >= 0; --left) {
    steps.push_back(delay(1.0));
    std::weak_ptr<TextNode> label = count;
    if (left > 0) {
      steps.push_back(callFunc([label, left] {
        if (auto l = label.lock()) l->setString(std::to_string(left));
      }));
    }
  }
  // The panel is off its parent once the screen was left (its stack closed it): then the
  // video was abandoned and credits nothing.
  std::weak_ptr<Node> weakPanel = panel;
  steps.push_back(callFunc([screen, id, weakPanel, done] {
    auto shown = weakPanel.lock();
    if (!shown || !shown->parent() || Screen::current() != screen) return;
    screen->covers().close(id);
    console::log("reward video: watched");
    if (done) done();
  }));
  panel->runAction(sequence(std::move(steps)));
}

}  // namespace bw
