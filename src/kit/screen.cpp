#include "kit/screen.h"

#include "kit/announce.h"

#include <algorithm>
#include <utility>

#include "core/console.h"
#include "services/assets.h"
#include "display/display.h"

namespace bw {
namespace {
Screen* currentScreen = nullptr;
std::function<void()>& nextStart() {
  static std::function<void()> work;
  return work;
}
}  // namespace

Screen::Screen(std::string name, std::string layout)
    : name_(std::move(name)),
      layout_(std::move(layout)),
      ownTasks_([this] { return frameIndex_; }),
      tasks_(&ownTasks_) {}

Screen::~Screen() {
  // A screen dropped without stop and destroy (a reset state machine, a test) still lets
  // go of what is registered elsewhere.
  covers_.closeAll();
  if (timeline_) timeline_->destroy();
  if (root_) root_->removeFromParent();
  if (currentScreen == this) currentScreen = nullptr;
}

Screen* Screen::current() { return currentScreen; }

Timeline& Screen::timeline() {
  // Before start (or after stop) a screen still gets a timeline, so a tween appended then
  // is kept quietly instead of crashing; stop destroys it with the rest.
  if (!timeline_) timeline_ = Timeline::make();
  return *timeline_;
}

void Screen::start() {
  started_ = true;
  currentScreen = this;
  frameIndex_ = 0;
  if (!timeline_ || timeline_->destroyed()) timeline_ = Timeline::make();
  root_ = Sprite::create();
  root_->setName(name_);
  if (!layout_.empty() && !assets::find("layouts/" + layout_ + ".json")) {
    // Without its layout a screen has nothing to wire: one clear line instead of a report
    // for every node the build would look for, and an empty screen.
    console::log(name_ + ": the layout " + layout_ + " is missing from the asset folder " + assets::root().string() +
                 "; the screen stays empty");
    show();
    return;
  }
  if (!layout_.empty()) display::newSprite(root_, layout_);
  // Said first: the dialogs the screen opens as it builds are said after it.
  announce::screen(name_);
  build();
  show();
  if (auto work = std::exchange(nextStart(), nullptr)) work();
}

void Screen::atNextStart(std::function<void()> work) { nextStart() = std::move(work); }

void Screen::show() {
  if (root_ && !root_->parent()) display::currentStage()->addChild(root_);
}

bool Screen::stop() {
  onStop();
  covers_.closeAll();
  tasks_->clear();
  if (timeline_) timeline_->destroy();
  return true;
}

void Screen::destroy() {
  covers_.closeAll();
  if (root_) root_->removeFromParent();
  root_.reset();
  if (currentScreen == this) currentScreen = nullptr;
}

void Screen::tick(long long frameIndex) {
  frameIndex_ = frameIndex;
  // A borrowed list (the game's) is run by its owner, at its own place in the tick.
  if (tasks_ == &ownTasks_) tasks_->update();
  onTick(frameIndex);
}

std::int64_t Screen::quietTicks() const {
  std::int64_t quiet = idleTicks();
  if (quiet <= 0) return 0;
  // A list that belongs to someone else runs on their clock: idleTicks() answers for it.
  if (tasks_ != &ownTasks_) return quiet;
  // The next tick is frameIndex_ + 1; a task due at tick T runs in it, the ones before are
  // quiet.
  if (const auto due = ownTasks_.nextDue()) quiet = std::min<std::int64_t>(quiet, std::max(0LL, *due - frameIndex_ - 1));
  return quiet;
}

bool Screen::back() { return covers_.back() || onBack(); }

bool Screen::key(GameKey key) { return covers_.key(key) || onKey(key); }

}  // namespace bw
