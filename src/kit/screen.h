#pragma once
// The life every screen shares, written once. A screen state derives from Screen and
// writes only its build() and its handlers; the base gives it:
//   root()      its node (an empty sprite), on the stage from start to destroy, with the
//               screen's layout (if it names one) loaded onto it;
//   timeline()  its Timeline, made in start and destroyed in stop;
//   tasks()     its task list, clocked by the screen's frame index, cleared in stop;
//   covers()    its stack of covers and modal dialogs, all closed in stop;
//   frameIndex() the index of its latest tick.
//
// start: timeline, task list, layout onto root(), build(), then root() onto the stage
// (unless build put it there already, where the screen's order of work needs it).
// stop: onStop() (work that still needs the screen, such as saving a scroll offset), then
// the dialogs, the tasks and the timeline go. destroy: root() leaves the stage.
// The back key goes to the newest modal dialog of covers(), then to onBack(), then to the
// program's default (closing the game).
//
// Adding a screen: one class on this base in its own file, one layout file, and one line
// in app/screen_builders.cpp (see docs/architecture.md).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/screen_state.h"
#include "core/task_manager.h"
#include "display/key_input.h"
#include "display/node.h"
#include "display/sprite.h"
#include "tween/timeline.h"
#include "kit/cover_stack.h"

namespace bw {

class Screen : public ScreenState {
 public:
  // `name` names the root node (and the screen in console lines); `layout` is the layout
  // loaded onto it at start, or "" for none.
  explicit Screen(std::string name, std::string layout = {});
  // Work for the next screen that starts, run once right after its build (what one screen
  // leaves the next to open, such as the statistics after a watched replay).
  static void atNextStart(std::function<void()> work);
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void start() override;
  bool stop() override;
  void destroy() override;
  // Stores the index, runs the due tasks (unless the list is borrowed: its owner runs
  // it), then onTick().
  void tick(long long frameIndex) override;
  // Ticks to come with no task of its own due and an idle onTick (by idleTicks()).
  std::int64_t quietTicks() const final;
  bool back() override;
  // A key of the desktop player: the newest dialog first (Enter presses its main button,
  // the arrows and Tab move over its buttons), then onKey. True when used.
  bool key(GameKey key);
  // A key of the desktop player (arrows, Tab, Space/Enter, D, P, Page Up/Down, Home, End)
  // that no dialog took; true when used.
  virtual bool onKey(GameKey /*key*/) { return false; }
  // The mouse wheel (notches, up positive) while no dialog is open; true when used.
  virtual bool onWheel(double /*notches*/) { return false; }
  // The mouse pointer over the window (none: it left the window).
  virtual void onPointer(std::optional<Point> /*at*/) {}
  // The program closes now (the window manager's close, SIGTERM): what must be written
  // before it ends.
  virtual void onQuit() {}
  // The window lost the focus or was minimised.
  virtual void onFocusLost() {}
  // The language changed while the screen is on show (kit/language_switch.h): labels
  // naming a text key are done already; the screen sets the texts it filled in itself.
  virtual void onLanguageChanged() {}
  // A dialog that stops play while it is open (the options panel) opened (true) or closed
  // (false): the game screen holds its clock meanwhile.
  virtual void holdForDialog(bool /*held*/) {}

  const std::string& name() const { return name_; }
  const SpritePtr& root() const { return root_; }
  Timeline& timeline();
  const std::shared_ptr<Timeline>& timelinePtr() const { return timeline_; }
  TaskManager& tasks() { return *tasks_; }
  CoverStack& covers() { return covers_; }
  const CoverStack& covers() const { return covers_; }
  long long frameIndex() const { return frameIndex_; }
  bool started() const { return started_; }

  // The screen between its start and its destroy (the one the shared dialogs open on),
  // or null.
  static Screen* current();

 protected:
  // Builds the screen's display and wires its handlers; runs in start().
  virtual void build() = 0;
  virtual void onTick(long long /*frameIndex*/) {}
  // How many of the coming ticks onTick would do nothing in (FrameUpdate::kQuietForever:
  // none it would act in). A screen whose onTick works every tick, or that cannot tell,
  // says 0, the default, and is ticked every frame. A screen on a borrowed task list (see
  // useTaskList) counts that list's tasks in its answer.
  virtual std::int64_t idleTicks() const { return 0; }
  // Runs first in stop(), while the screen is whole.
  virtual void onStop() {}
  // The back key when no dialog of the screen takes it; true when used.
  virtual bool onBack() { return false; }
  // Puts root() on the stage now (once).
  void show();
  // A screen whose task list belongs to someone else (the game's): from then on tasks()
  // is that list, which the owner runs and clears.
  void useTaskList(TaskManager& tasks) { tasks_ = &tasks; }

 private:
  std::string name_;
  std::string layout_;
  SpritePtr root_;
  std::shared_ptr<Timeline> timeline_;
  TaskManager ownTasks_;
  TaskManager* tasks_;
  CoverStack covers_;
  long long frameIndex_ = 0;
  bool started_ = false;
};

}  // namespace bw
