#pragma once
// A tween moves named numeric properties of one target from the values they hold at its
// first render to given end values, over a whole number of frames, along an easing curve.
// It does nothing until it is appended to a Timeline, which renders it once per frame.
//
//   auto pop = TweenLite::make(panel, 10, {.to = {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}},
//                                          .ease = Linear::easeOut,
//                                          .onComplete = handler(this, &Dialog::shown)});
//   timeline->append(pop);
//
// The target is held weakly: a target released while its tween is live drops the tween
// quietly (no more writes, no callbacks) and the other tweens go on.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/handler.h"
#include "core/property_target.h"
#include "core/value.h"
#include "tween/ease.h"

namespace bw {

class Timeline;

// What a tween does: end values by property name, the ease, and the callbacks. Each
// callback gets the matching Params value (nil when not given) as its one argument.
struct TweenVars {
  // End values of the properties to move. A name listed twice keeps its last value.
  std::vector<std::pair<std::string, double>> to{};
  // Null: the tween's own quadratic ease-out, TweenLite::easeOut.
  EaseFunction ease = nullptr;
  // Once, at the first render, before the start values are read.
  std::optional<Handler> onInit{};
  Value onInitParams{};
  // At the render that moves the tween off its start, before the properties are written.
  std::optional<Handler> onStart{};
  Value onStartParams{};
  // After the properties are written, at every render including the last.
  std::optional<Handler> onUpdate{};
  Value onUpdateParams{};
  // Once, after the exact end values are written; also when the tween is killed.
  std::optional<Handler> onComplete{};
  Value onCompleteParams{};
};

// One moving property of a tween, read at the tween's first render.
struct PropTween {
  std::string property;
  double start = 0;
  double change = 0;  // end value minus start
};

class TweenLite {
 public:
  using TweenPtr = std::shared_ptr<TweenLite>;

  // Makes a tween of `duration` whole frames and enters it in the target registry. Without
  // a target it prints "Cannot tween a nil object." and a stack trace, and the tween is
  // inert: never rendered, never registered, no callback.
  static TweenPtr make(std::shared_ptr<PropertyTarget> target, int duration, TweenVars vars);

  // Kills every live tween made for the target since the last call for it (each one's
  // onComplete runs; its properties keep their latest values) and forgets them.
  static void killTweensOf(const PropertyTarget* target);
  static void killTweensOf(const std::shared_ptr<PropertyTarget>& target) { killTweensOf(target.get()); }

  // The default ease: 1 - (1 - t/d)^2. It ignores b and c; tweens always pass 0 and 1.
  static double easeOut(double t, double b, double c, double d);

  // The entries of the vars record that are never tweened as properties. Only ease and the
  // onInit/onStart/onUpdate/onComplete callbacks with their Params have an effect; a
  // property given under any of these names is ignored.
  static constexpr std::array<std::string_view, 34> kReservedNames = {
      "data", "delay", "ease", "easeParams", "immediateRender", "onComplete",
      "onCompleteListener", "onCompleteParams", "onInit", "onInitParams", "onRepeat",
      "onRepeatListener", "onRepeatParams", "onReverseComplete", "onReverseCompleteListener",
      "onReverseCompleteParams", "onStart", "onStartListener", "onStartParams", "onUpdate",
      "onUpdateListener", "onUpdateParams", "orientToBezier", "overwrite", "paused",
      "proxiedEase", "repeatDelay", "repeatV", "runBackwards", "startAt", "timeScale",
      "timeline", "useFrames", "yoyo"};
  static bool isReservedName(std::string_view name);

  // Targets that the registry currently remembers tweens for.
  static std::size_t trackedTargets();

  // Renders the tween at a timeline time (elapsed = time - startTime). Called by the step
  // of its timeline; a second render at the same elapsed time does nothing.
  void renderTime(std::int64_t time);

  // True when the latest render reached the duration.
  bool isCompleted() const { return rendered_ && elapseTime_ >= duration_; }

  // Runs onComplete with onCompleteParams, if there is one. A tween's onComplete runs at
  // most once, whether it ends, is killed, or this is called again.
  void triggerCompleteEvent();

  int duration() const { return duration_; }
  const TweenVars& vars() const { return vars_; }
  std::int64_t startTime() const { return startTime_; }
  bool initted() const { return initted_; }
  double ratio() const { return ratio_; }
  // Elapsed time of the latest render; nullopt before the first one.
  std::optional<std::int64_t> elapseTime() const {
    return rendered_ ? std::optional<std::int64_t>(elapseTime_) : std::nullopt;
  }
  bool inert() const { return state_ == State::Inert; }
  // Appended and neither ended, killed nor dropped.
  bool live() const { return state_ == State::Appended; }
  std::shared_ptr<PropertyTarget> target() const { return target_.lock(); }
  std::shared_ptr<Timeline> timeline() const { return timeline_.lock(); }

  TweenLite(const TweenLite&) = delete;
  TweenLite& operator=(const TweenLite&) = delete;

 private:
  friend class Timeline;
  enum class State { Inert, Constructed, Appended, Ended, Killed, Dropped };

  TweenLite(std::shared_ptr<PropertyTarget> target, int duration, TweenVars vars);
  void init(PropertyTarget& target);
  void writeProperties(PropertyTarget& target, double ratio);
  // Leaves the running states: no more renders, forgotten by the registry.
  void finish(State how);

  State state_ = State::Constructed;
  std::weak_ptr<PropertyTarget> target_;
  const PropertyTarget* registryKey_ = nullptr;
  int duration_ = 0;
  TweenVars vars_;
  EaseFunction ease_ = &TweenLite::easeOut;
  std::int64_t startTime_ = 0;
  std::weak_ptr<Timeline> timeline_;
  bool initted_ = false;
  bool hasUpdate_ = false;
  bool rendered_ = false;
  bool completeFired_ = false;
  std::int64_t prevTime_ = 0;
  std::int64_t elapseTime_ = 0;
  double ratio_ = 0;
  std::vector<PropTween> props_;
};

}  // namespace bw
