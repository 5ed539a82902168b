#include "core/state_machine.h"

#include <string>

#include "core/console.h"

namespace bw {

void StateMachine::setBuilder(int gameState, ScreenBuilder builder) {
  if (builder) {
    builders_[gameState] = std::move(builder);
  } else {
    builders_.erase(gameState);
  }
}

void StateMachine::changeState(int gameState) {
  auto it = builders_.find(gameState);
  if (it == builders_.end()) {
    console::log("changeState: no screen state for value " + std::to_string(gameState));
    console::traceback();
    pending_.reset();
    return;
  }
  // Copy the builder: building may register builders and so change the map.
  ScreenBuilder build = it->second;
  pending_ = build();
}

void StateMachine::frame() {
  // The frame's number: the engine update's count, or, for a machine driven by hand, the
  // number of this call.
  const std::uint64_t now = attachedTo_ ? attachedTo_->frames() : ++handFrames_;
  if (pending_ && current_) {
    std::shared_ptr<ScreenState> leaving = current_;
    if (!leaving->stop()) return;
    // A request cancelled during stop leaves the current screen in place.
    if (pending_) leaving->destroy();
  }
  if (pending_) {
    current_ = std::move(pending_);
    pending_.reset();
    std::shared_ptr<ScreenState> entering = current_;
    entering->start();
    startedAt_ = now;
  }
  if (current_) {
    frameIndex_ = static_cast<long long>(now - startedAt_);
    std::shared_ptr<ScreenState> screen = current_;
    screen->tick(frameIndex_);
  }
}

void StateMachine::follow() {
  if (!current_) return;
  std::shared_ptr<ScreenState> screen = current_;
  screen->follow();
}

void StateMachine::attach(FrameUpdate& update) {
  if (attachedTo_) return;
  attachedTo_ = &update;
  driverId_ = update.add(FramePhase::Screens, [this](double) { frame(); }, [this] { return quietFrames(); });
  // Whether a follow would change anything is the screen's answer above (quietTicks).
  followId_ = update.add(FramePhase::Follow, [this](double) { follow(); }, [] { return FrameUpdate::kQuietForever; });
}

std::int64_t StateMachine::quietFrames() const {
  if (pending_) return 0;
  return current_ ? current_->quietTicks() : FrameUpdate::kQuietForever;
}

void StateMachine::detach() {
  if (!attachedTo_) return;
  attachedTo_->remove(driverId_);
  attachedTo_->remove(followId_);
  attachedTo_ = nullptr;
  driverId_ = 0;
  followId_ = 0;
}

void StateMachine::reset() {
  detach();
  current_.reset();
  pending_.reset();
  frameIndex_ = 0;
  startedAt_ = 0;
  handFrames_ = 0;
}

StateMachine& stateMachine() {
  // Never destroyed: tearing the screens down at exit would run their destructors after the
  // services they use (engine update, store, stage) may already be gone. Everything a
  // screen saves is written through at once, so nothing is lost by not destroying them.
  static StateMachine* const machine = new StateMachine();
  return *machine;
}

}  // namespace bw
