#pragma once
// Timed actions of the display layer: scale to, move to, fade to, any numeric properties
// to, delay, call back, sequence and repeat. They run on frame time: each engine frame
// steps a node's actions by the frame's elapsed seconds (see Node::runAction). A sequence
// hands the time left over by a finished step to the next one, so a sequence of 0.2 s and
// 1 s steps ends after exactly 1.2 s of frames.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/node.h"

namespace bw {

class Action {
 public:
  virtual ~Action() = default;
  // (Re)starts the action on its node; called by Node::runAction and by composite actions.
  virtual void start(Node& target);
  // Advances by `elapsed` seconds; returns the part of it left over once the action is done.
  virtual double step(double elapsed) = 0;
  bool done() const { return done_; }
  // Total length in seconds (a repeat-forever reports the length of one pass).
  virtual double duration() const = 0;
  // How many of the coming steps of `elapsed` seconds each would change nothing but the
  // action's own count of time (a delay that is not yet over): 0 by default, as a step of
  // a moving action changes its node.
  virtual std::int64_t quietSteps(double /*elapsed*/) const { return 0; }

 protected:
  Node* target_ = nullptr;
  bool done_ = false;
};

// Easing curve of an interval: maps progress 0..1 to eased progress.
using Ease = double (*)(double);
namespace ease {
double linear(double t);
double in(double t);     // quadratic
double out(double t);    // quadratic
double inOut(double t);  // quadratic
double backOut(double t);
double bounceOut(double t);
double sineInOut(double t);
// "linear", "in", "out", "inOut", "backOut", "bounceOut", "sineInOut"; null when unknown.
Ease byName(std::string_view name);
}  // namespace ease

// Moves named numeric properties of the node (x, y, alpha, scaleX, scaleY, scale, frame,
// or any a subclass adds) from their values at the start to the given ones.
ActionPtr propertiesTo(double seconds, std::vector<std::pair<std::string, double>> targets, Ease e = ease::linear);
ActionPtr scaleTo(double seconds, double sx, double sy);
ActionPtr scaleTo(double seconds, double s);
ActionPtr moveTo(double seconds, double x, double y);
ActionPtr moveBy(double seconds, double dx, double dy);
ActionPtr delay(double seconds);
// Runs the function once, with the node the action runs on.
ActionPtr callFunc(std::function<void()> fn);
ActionPtr callFunc(std::function<void(Node&)> fn);
ActionPtr sequence(std::vector<ActionPtr> actions);
// times == 0 repeats forever.
ActionPtr repeat(ActionPtr action, int times);
// Plays the action in steps of 1/fps seconds: its node changes only on the frames where a
// step begins, and the frames between are quiet (a looping decoration at a clip's pace
// wakes fps times a second, not at every frame).
ActionPtr stepped(ActionPtr action, double fps);

}  // namespace bw
