/*
 * Runs timed changes and callbacks on a node. An action is started on its node, then step() is fed
 * each frame's seconds until done() holds, and hands back the time it did not use. That leftover
 * lets Sequence and Repeat go on to their next piece within the same frame. Intervals turn time
 * into progress and pass it through an ease to apply(), while quietSteps() runs the same sums
 * ahead to count the frames that would change nothing. The free functions at the end build the
 * objects.
 */
#include "display/actions.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"

namespace bw {
namespace {

// Frame times are sums of 1/30 or 1/60; allow for their rounding when a length is reached.
constexpr double kTimeEpsilon = 1e-7;

// Base of the actions with a fixed length. begin() runs at each start, so subclasses take their
// starting values there; apply() gets the eased progress.
class IntervalAction : public Action {
 public:
  IntervalAction(double seconds, Ease e) : duration_(std::max(0.0, seconds)), ease_(e ? e : ease::linear) {}
  void start(Node& target) override {
    Action::start(target);
    elapsed_ = 0;
    begin();
  }
  double step(double elapsed) override {
    if (done_) return elapsed;
    elapsed_ += elapsed;
    // The end is applied as exactly 1, past the ease, so rounding cannot leave the node short of
    // its target. With a length of 0.2 s and two steps of 0.15 s, the second returns 0.1. A zero
    // length ends here too, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
      apply(1.0);
      done_ = true;
      return std::max(0.0, elapsed_ - duration_);
    }
    apply(ease_(elapsed_ / duration_));
    return 0;
  }
  double duration() const override { return duration_; }

 protected:
  // The steps of `elapsed` seconds that pass before this interval ends (the step that
  // ends it not counted), worked out with the same sums as step() makes.
  std::int64_t stepsBeforeTheEnd(double elapsed) const {
    if (done_ || !(elapsed > 0)) return 0;
    // Bounds the loop for very long intervals; the count may then come out too low, but not too
    // high.
    constexpr std::int64_t kCap = 1 << 20;
    double t = elapsed_;
    std::int64_t steps = 0;
    while (steps < kCap) {
      t += elapsed;
      if (t + kTimeEpsilon >= duration_) break;
      ++steps;
    }
    return steps;
  }
  virtual void begin() {}
  virtual void apply(double progress) = 0;

 private:
  double duration_;
  double elapsed_ = 0;
  Ease ease_;
};

class PropertiesTo final : public IntervalAction {
 public:
  PropertiesTo(double seconds, std::vector<std::pair<std::string, double>> targets, Ease e)
      : IntervalAction(seconds, e), targets_(std::move(targets)) {}

 protected:
  void begin() override {
    from_.clear();
    for (auto& [name, to] : targets_) {
      auto now = target_->getProperty(name);
      if (!now) {
        console::log("display: action on " + target_->name() + " has no property " + name);
        console::traceback();
      }
      // A missing property starts at its own target, so both ends are equal. The entry is still
      // pushed, as apply() pairs from_ with targets_ by index.
      from_.push_back(now.value_or(to));
    }
  }
  void apply(double p) override {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      target_->setProperty(targets_[i].first, from_[i] + (targets_[i].second - from_[i]) * p);
    }
  }

 private:
  std::vector<std::pair<std::string, double>> targets_;
  std::vector<double> from_;
};

// Moves relative to the place held at the start, so repeated passes add up: two passes of 10 end
// 20 away.
class MoveBy final : public IntervalAction {
 public:
  MoveBy(double seconds, double dx, double dy) : IntervalAction(seconds, ease::linear), dx_(dx), dy_(dy) {}

 protected:
  void begin() override { from_ = target_->position(); }
  void apply(double p) override { target_->setPosition(from_.x + dx_ * p, from_.y + dy_ * p); }

 private:
  double dx_, dy_;
  Point from_;
};

class Delay final : public IntervalAction {
 public:
  explicit Delay(double seconds) : IntervalAction(seconds, ease::linear) {}
  std::int64_t quietSteps(double elapsed) const override { return stepsBeforeTheEnd(elapsed); }

 protected:
  void apply(double) override {}
};

class CallFunc final : public Action {
 public:
  explicit CallFunc(std::function<void(Node&)> fn) : fn_(std::move(fn)) {}
  double step(double elapsed) override {
    if (done_) return elapsed;
    // Marked done before the call, so a start() made from inside the function is not undone
    // afterwards.
    done_ = true;
    if (fn_ && target_) fn_(*target_);
    return elapsed;
  }
  double duration() const override { return 0; }

 private:
  std::function<void(Node&)> fn_;
};

class Sequence final : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
    // Null entries are dropped here, so the methods below can call each action unchecked.
    std::erase(actions_, nullptr);
  }
  void start(Node& target) override {
    Action::start(target);
    index_ = 0;
    if (actions_.empty()) {
      done_ = true;
      return;
    }
    actions_[0]->start(target);
  }
  double step(double elapsed) override {
    if (done_) return elapsed;
    while (index_ < actions_.size()) {
      elapsed = actions_[index_]->step(elapsed);
      // Even with 0 seconds left the next action gets a step, so a callFunc after a delay fires in
      // the frame that ends the delay.
      if (!actions_[index_]->done()) return 0;
      // Started only when its turn comes, so it reads the property values that the actions before
      // it left behind.
      if (++index_ < actions_.size()) actions_[index_]->start(*target_);
    }
    done_ = true;
    return elapsed;
  }
  double duration() const override {
    double total = 0;
    for (auto& a : actions_) total += a->duration();
    return total;
  }
  std::int64_t quietSteps(double elapsed) const override {
    // Only the running action counts, and the frame that ends it is not included, so no later
    // action begins within the counted frames.
    return done_ || index_ >= actions_.size() ? 0 : actions_[index_]->quietSteps(elapsed);
  }

 private:
  std::vector<ActionPtr> actions_;
  std::size_t index_ = 0;
};

// An action that runs another one under a rule of its own (repeated, in steps). Starting
// it starts the inner action; with none, it is done at once.
class Wrapping : public Action {
 public:
  explicit Wrapping(ActionPtr action) : action_(std::move(action)) {}
  void start(Node& target) override {
    Action::start(target);
    restart();
    // Being done from the start keeps step() in the subclasses from reaching the null action_.
    if (!action_) {
      done_ = true;
      return;
    }
    action_->start(target);
  }
  double duration() const override { return action_ ? action_->duration() : 0; }

 protected:
  // Resets the wrapper's own state at each start.
  virtual void restart() = 0;
  ActionPtr action_;
};

class Repeat final : public Wrapping {
 public:
  Repeat(ActionPtr action, int times) : Wrapping(std::move(action)), times_(times) {}
  double step(double elapsed) override {
    if (done_) return elapsed;
    // An empty pass would spin forever within one frame: such a loop makes one pass a frame.
    const bool instant = action_->duration() <= kTimeEpsilon;
    for (;;) {
      elapsed = action_->step(elapsed);
      if (!action_->done()) return 0;
      ++pass_;
      if (times_ > 0 && pass_ >= times_) {
        done_ = true;
        return elapsed;
      }
      action_->start(*target_);
      // The next pass is already started and takes the rest of the frame: with passes of 0.1 s, a
      // frame of 0.25 s finishes two and puts 0.05 s into the third.
      if (instant || elapsed <= 0) return 0;
    }
  }
  double duration() const override { return action_ ? action_->duration() * std::max(1, times_) : 0; }
  std::int64_t quietSteps(double elapsed) const override { return done_ || !action_ ? 0 : action_->quietSteps(elapsed); }

 private:
  void restart() override { pass_ = 0; }
  int times_;
  int pass_ = 0;
};

// Saves up frame time and gives it to the inner action in whole periods. At 10 fps with frames of
// 1/30 s, two frames pass quietly and the third hands on 0.1 s. With fps at 0 or below the period
// is 0, and each frame goes straight through.
class Stepped final : public Wrapping {
 public:
  Stepped(ActionPtr action, double fps) : Wrapping(std::move(action)), period_(fps > 0 ? 1.0 / fps : 0) {}
  double step(double elapsed) override {
    if (done_) return elapsed;
    pending_ += elapsed;
    if (pending_ + kTimeEpsilon < period_) return 0;
    // Whole steps only; the rest waits for the next one.
    const double run = period_ > 0 ? std::floor((pending_ + kTimeEpsilon) / period_) * period_ : pending_;
    pending_ = std::max(0.0, pending_ - run);
    const double left = action_->step(run);
    if (!action_->done()) return 0;
    done_ = true;
    // Both the time the inner action left unused and the part period still saved go back to the
    // caller.
    return left + pending_;
  }
  std::int64_t quietSteps(double elapsed) const override {
    if (done_ || !action_ || !(elapsed > 0)) return 0;
    // The frames before the one in which the next step begins, with step()'s sums.
    constexpr std::int64_t kCap = 1 << 20;
    double t = pending_;
    std::int64_t steps = 0;
    while (steps < kCap) {
      t += elapsed;
      if (t + kTimeEpsilon >= period_) break;
      ++steps;
    }
    return steps;
  }

 private:
  void restart() override { pending_ = 0; }
  double period_;
  double pending_ = 0;
};

}  // namespace

// An action holds one target and its own progress, so one object serves one node at a time.
// Overrides call this first, since what they start next may read target_.
void Action::start(Node& target) {
  target_ = &target;
  done_ = false;
}

namespace ease {
double linear(double t) { return t; }
double in(double t) { return t * t; }
double out(double t) { return t * (2 - t); }
double inOut(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
// Runs past 1 before it settles, so the node overshoots and comes back: t = 0.5 gives about 1.09,
// t = 1 gives 1.
double backOut(double t) {
  constexpr double s = 1.70158;
  double u = t - 1;
  return u * u * ((s + 1) * u + s) + 1;
}
// Four parabolas that meet at 1, with dips to 0.75, 0.9375 and 0.984375 between the touches.
double bounceOut(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}
double sineInOut(double t) { return -0.5 * (std::cos(M_PI * t) - 1); }

Ease byName(std::string_view name) {
  if (name == "linear" || name.empty()) return linear;
  if (name == "in") return in;
  if (name == "out") return out;
  if (name == "inOut") return inOut;
  if (name == "backOut") return backOut;
  if (name == "bounceOut") return bounceOut;
  if (name == "sineInOut") return sineInOut;
  return nullptr;
}
}  // namespace ease

ActionPtr propertiesTo(double seconds, std::vector<std::pair<std::string, double>> targets, Ease e) {
  return std::make_shared<PropertiesTo>(seconds, std::move(targets), e);
}
ActionPtr scaleTo(double seconds, double sx, double sy) {
  return propertiesTo(seconds, {{"scaleX", sx}, {"scaleY", sy}});
}
ActionPtr scaleTo(double seconds, double s) { return scaleTo(seconds, s, s); }
ActionPtr moveTo(double seconds, double x, double y) { return propertiesTo(seconds, {{"x", x}, {"y", y}}); }
ActionPtr moveBy(double seconds, double dx, double dy) { return std::make_shared<MoveBy>(seconds, dx, dy); }
ActionPtr delay(double seconds) { return std::make_shared<Delay>(seconds); }
// The wrapper built here is never empty itself, so fn has to be tested inside it.
ActionPtr callFunc(std::function<void()> fn) {
  return std::make_shared<CallFunc>([fn = std::move(fn)](Node&) {
    if (fn) fn();
  });
}
ActionPtr callFunc(std::function<void(Node&)> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_shared<Sequence>(std::move(actions)); }
ActionPtr repeat(ActionPtr action, int times) { return std::make_shared<Repeat>(std::move(action), times); }
ActionPtr stepped(ActionPtr action, double fps) { return std::make_shared<Stepped>(std::move(action), fps); }

}  // namespace bw
