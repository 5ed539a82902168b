#pragma once
// Named animations that layouts carry ("OnButton", "buttonIdle"), run by name with
// transition::action. An animation is a list of steps played one after the other, once,
// a number of times, or forever.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/actions.h"

namespace bw {

struct AnimationStep {
  double seconds = 0;
  std::string ease = "linear";
  // Properties moved to these values over the step ("x", "y", "alpha", "scaleX", ...).
  std::vector<std::pair<std::string, double>> to;
  std::optional<Point> by;  // a relative move instead
};

struct Animation {
  std::vector<AnimationStep> steps;
  int times = 1;  // 0 = forever
  // Above 0: played in steps of 1/fps seconds, the frames between quiet (stepped()).
  double fps = 0;
};

struct AnimationSet {
  std::map<std::string, Animation, std::less<>> byName;
};

// The action that plays an animation on a node.
ActionPtr makeAnimationAction(const Animation& animation);

}  // namespace bw
