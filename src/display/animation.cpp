/*
 * Turns the data of an animation into one action, ready to run on a node.
 */
#include "display/animation.h"

namespace bw {

ActionPtr makeAnimationAction(const Animation& animation) {
  std::vector<ActionPtr> steps;
  for (const auto& s : animation.steps) {
    // A step with `by` ignores its `to` list and its ease; one with neither is a pause.
    if (s.by) {
      steps.push_back(moveBy(s.seconds, s.by->x, s.by->y));
    } else if (s.to.empty()) {
      steps.push_back(delay(s.seconds));
    } else {
      Ease e = ease::byName(s.ease);
      steps.push_back(propertiesTo(s.seconds, s.to, e ? e : ease::linear));
    }
  }
  ActionPtr pass = sequence(std::move(steps));
  ActionPtr played = animation.times == 1 ? pass : repeat(pass, animation.times);
  return animation.fps > 0 ? stepped(played, animation.fps) : played;
}

}  // namespace bw
