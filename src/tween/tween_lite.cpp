#include "tween/tween_lite.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "core/console.h"
#include "core/support.h"
#include "tween/timeline.h"

namespace bw {
namespace {

bool sameOwner(const std::weak_ptr<PropertyTarget>& a, const std::weak_ptr<PropertyTarget>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// Remembers, per target, the tweens made for it that have not ended yet, so that
// killTweensOf can find them. Everything is held weakly: the registry keeps neither a
// target nor a tween alive, and it forgets a tween as soon as it ends, is killed or dropped.
class Registry {
 public:
  using Tweens = std::vector<std::weak_ptr<TweenLite>>;

  void add(const PropertyTarget* key, const std::weak_ptr<PropertyTarget>& target,
           std::weak_ptr<TweenLite> tween) {
    Entry& entry = entries_[key];
    if (entry.target.expired() || !sameOwner(entry.target, target)) {
      // A new object at the address of a released one: its old tweens are not its own.
      entry.target = target;
      entry.tweens.clear();
    } else {
      std::erase_if(entry.tweens, [](const auto& t) { return t.expired(); });
    }
    entry.tweens.push_back(std::move(tween));
    if (entries_.size() >= sweepAt_) sweep();
  }

  // Removes and returns the target's tweens, in the order in which they were made.
  Tweens take(const PropertyTarget* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    Entry entry = std::move(it->second);
    entries_.erase(it);
    if (entry.target.expired()) return {};
    return std::move(entry.tweens);
  }

  void forget(const PropertyTarget* key, const TweenLite* tween) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    std::erase_if(it->second.tweens, [tween](const auto& t) {
      auto live = t.lock();
      return !live || live.get() == tween;
    });
    if (it->second.tweens.empty()) entries_.erase(it);
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<PropertyTarget> target;
    Tweens tweens;
  };

  // Drops the entries of released targets and of tweens that were let go without running;
  // the threshold doubles so that the cost stays constant per registration.
  void sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      Entry& entry = it->second;
      std::erase_if(entry.tweens, [](const auto& t) { return t.expired(); });
      it = entry.target.expired() || entry.tweens.empty() ? entries_.erase(it) : std::next(it);
    }
    sweepAt_ = std::max<std::size_t>(kMinSweep, entries_.size() * 2);
  }

  static constexpr std::size_t kMinSweep = 64;
  std::unordered_map<const PropertyTarget*, Entry> entries_;
  std::size_t sweepAt_ = kMinSweep;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

TweenLite::TweenLite(std::shared_ptr<PropertyTarget> target, int duration, TweenVars vars)
    : target_(target), registryKey_(target.get()), duration_(duration), vars_(std::move(vars)) {}

TweenLite::TweenPtr TweenLite::make(std::shared_ptr<PropertyTarget> target, int duration,
                                    TweenVars vars) {
  if (duration < 0) {
    console::log("TweenLite: negative duration " + std::to_string(duration) + ", using 0");
    console::traceback();
    duration = 0;
  }
  TweenPtr tween(new TweenLite(target, duration, std::move(vars)));
  if (!target) {
    console::log("Cannot tween a nil object.");
    console::traceback();
    tween->state_ = State::Inert;
    return tween;
  }
  registry().add(target.get(), target, tween);
  return tween;
}

void TweenLite::killTweensOf(const PropertyTarget* target) {
  if (!target) return;
  // The entry is taken first: tweens made for the target by the onComplete handlers run
  // below start a fresh entry and stay killable.
  for (const auto& weak : registry().take(target)) {
    TweenPtr tween = weak.lock();
    if (!tween) continue;
    if (auto timeline = tween->timeline()) timeline->killTween(tween);
  }
}

double TweenLite::easeOut(double t, double /*b*/, double /*c*/, double d) {
  const double u = 1 - t / d;
  return 1 - u * u;
}

bool TweenLite::isReservedName(std::string_view name) {
  return std::find(kReservedNames.begin(), kReservedNames.end(), name) != kReservedNames.end();
}

std::size_t TweenLite::trackedTargets() { return registry().size(); }

void TweenLite::init(PropertyTarget& target) {
  console::log("TweenLite:init, begin");
  if (vars_.onInit) {
    execute_handler(*vars_.onInit, vars_.onInitParams);
    if (!live()) return;
  }
  if (vars_.ease) ease_ = vars_.ease;
  // Not a structured binding: clang before 16 cannot capture one in the lambda below.
  for (const auto& entry : vars_.to) {
    const std::string& name = entry.first;
    const double end = entry.second;
    console::log("P:" + name);
    if (isReservedName(name)) continue;
    auto same = std::find_if(props_.begin(), props_.end(),
                             [&](const PropTween& p) { return p.property == name; });
    if (same != props_.end()) {
      same->change = end - same->start;
      continue;
    }
    // A name the target lacks is reported by the getter and left out; the rest still move.
    if (auto start = _property_getter(target, name)) props_.push_back({name, *start, end - *start});
  }
  // The other entries of the record, as they would be listed with the properties.
  auto entry = [](const char* name, bool present) {
    if (present) console::log(std::string("P:") + name);
  };
  entry("ease", vars_.ease != nullptr);
  entry("onInit", vars_.onInit.has_value());
  entry("onInitParams", !vars_.onInitParams.isNil());
  entry("onStart", vars_.onStart.has_value());
  entry("onStartParams", !vars_.onStartParams.isNil());
  entry("onUpdate", vars_.onUpdate.has_value());
  entry("onUpdateParams", !vars_.onUpdateParams.isNil());
  entry("onComplete", vars_.onComplete.has_value());
  entry("onCompleteParams", !vars_.onCompleteParams.isNil());
  hasUpdate_ = vars_.onUpdate.has_value();
  initted_ = true;
}

void TweenLite::writeProperties(PropertyTarget& target, double ratio) {
  for (const PropTween& p : props_) _property_setter(target, p.property, p.start + ratio * p.change);
}

void TweenLite::renderTime(std::int64_t time) {
  if (state_ != State::Appended) return;
  const std::int64_t elapsed = time - startTime_;
  if (elapsed < 0) return;
  if (rendered_ && elapsed == prevTime_) return;
  // Held for the whole render: a callback releasing the target cannot pull it away mid-write.
  std::shared_ptr<PropertyTarget> target = target_.lock();
  if (!target) {
    console::log("TweenLite: target released, tween dropped");
    finish(State::Dropped);
    return;
  }
  if (!initted_) {
    init(*target);
    if (!live()) return;
  }
  const bool completes = elapsed >= duration_;
  // The ease is only asked inside the tween's span, so a duration of 0 never divides by 0.
  ratio_ = completes ? 1.0 : ease_(static_cast<double>(elapsed), 0, 1, duration_);
  // The render that moves the tween off its start: the one after a render at 0, or the
  // first render when that is already past 0 (a tween appended between two steps).
  if (vars_.onStart && elapsed > 0 && (!rendered_ || prevTime_ == 0)) {
    execute_handler(*vars_.onStart, vars_.onStartParams);
    if (!live()) return;
  }
  writeProperties(*target, ratio_);
  if (hasUpdate_) {
    execute_handler(*vars_.onUpdate, vars_.onUpdateParams);
    if (!live()) return;
  }
  prevTime_ = elapsed;
  elapseTime_ = elapsed;
  rendered_ = true;
  if (completes) {
    for (const PropTween& p : props_) _property_setter(*target, p.property, p.start + p.change);
    finish(State::Ended);
    triggerCompleteEvent();
  }
}

void TweenLite::triggerCompleteEvent() {
  if (state_ == State::Inert || completeFired_ || !vars_.onComplete) return;
  completeFired_ = true;
  execute_handler(*vars_.onComplete, vars_.onCompleteParams);
}

void TweenLite::finish(State how) {
  if (state_ != State::Appended && state_ != State::Constructed) return;
  state_ = how;
  registry().forget(registryKey_, this);
}

}  // namespace bw
