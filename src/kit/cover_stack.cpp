/*
 * Keeps the open dialogs of a screen in a vector, oldest first, and adds or removes their nodes on
 * the parent. An entry owns its cover and shares its panel, from open until close or closeAll
 * takes it out. Back and keyboard input search from the end for the newest modal entry and stop
 * there, so older dialogs get nothing while it is open.
 */
#include "kit/cover_stack.h"

#include "kit/announce.h"

#include <algorithm>

#include "core/console.h"

namespace bw {

// The parents hold their own references to the nodes, so dropping the entries alone would leave
// covers on the screen.
CoverStack::~CoverStack() { closeAll(); }

CoverStack::Id CoverStack::open(Dialog dialog) {
  if (!dialog.parent) {
    console::log("CoverStack: a dialog needs a parent to open on");
    console::traceback();
    return 0;
  }
  // Ids count up from 1 and are not reused, so 0 can mean failure and an old id cannot close a
  // newer dialog.
  Entry entry{next_++, std::move(dialog), nullptr};
  if (!entry.dialog.coverName.empty()) {
    entry.cover = makeTotalCover(entry.dialog.coverName);
    addOnTop(entry.dialog.parent, entry.cover);
  }
  // The panel is added after the cover, which puts it above and keeps it touchable; one that
  // already has a parent stays where it is.
  if (entry.dialog.panel && !entry.dialog.panel->parent()) addOnTop(entry.dialog.parent, entry.dialog.panel);
  // A player who cannot see it hears what it says.
  if (entry.dialog.panel && entry.dialog.modal && entry.dialog.announce) announce::dialog(*entry.dialog.panel);
  open_.push_back(std::move(entry));
  return open_.back().id;
}

void CoverStack::takeOff(Entry& entry) {
  if (entry.cover) entry.cover->removeFromParent();
  if (entry.dialog.panel) entry.dialog.panel->removeFromParent();
}

bool CoverStack::close(Id id) {
  auto it = std::find_if(open_.begin(), open_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == open_.end()) return false;
  // The entry leaves the list before its nodes are removed, so a nested close with the same id
  // finds nothing and returns false.
  Entry entry = std::move(*it);
  open_.erase(it);
  takeOff(entry);
  return true;
}

bool CoverStack::isOpen(Id id) const {
  return std::any_of(open_.begin(), open_.end(), [id](const Entry& e) { return e.id == id; });
}

bool CoverStack::back() {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    // With a toast opened over a question, the toast is skipped and the question's handler runs.
    if (!it->dialog.modal) continue;
    // A copy: the handler usually closes the dialog, which erases the entry.
    std::function<void()> onBack = it->dialog.onBack;
    if (onBack) onBack();
    return true;
  }
  return false;
}

bool CoverStack::key(GameKey key) {
  const bool forDialogs = key == GameKey::Activate || key == GameKey::Left || key == GameKey::Right ||
                          key == GameKey::Up || key == GameKey::Down || key == GameKey::Next ||
                          key == GameKey::Previous;
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if (!it->dialog.modal) continue;
    if (!forDialogs) return false;
    if (it->dialog.buttons.empty()) return true;
    if (!it->focus) {
      // Weak references, so a focus object that outlives its entry does not keep the buttons
      // alive.
      std::vector<std::weak_ptr<Button>> buttons(it->dialog.buttons.begin(), it->dialog.buttons.end());
      auto all = [buttons] {
        std::vector<ButtonPtr> out;
        for (const auto& b : buttons)
          if (auto shown = b.lock()) out.push_back(shown);
        return out;
      };
      std::weak_ptr<Button> main = it->dialog.buttons.front();
      it->focus = std::make_shared<ButtonFocus>(all, [main] { return main.lock(); });
    }
    // A copy: pressing a button usually closes the dialog, which erases the entry.
    std::shared_ptr<ButtonFocus> focus = it->focus;
    return focus->handle(key);
  }
  return false;
}

void CoverStack::closeAll() {
  // Newest first, and one at a time, so a panel's removal cannot touch an entry twice.
  while (!open_.empty()) {
    Entry entry = std::move(open_.back());
    open_.pop_back();
    takeOff(entry);
  }
}

bool CoverStack::holds(const Node* node) const {
  return std::any_of(open_.begin(), open_.end(),
                     [node](const Entry& e) { return e.cover.get() == node || e.dialog.panel.get() == node; });
}

std::size_t CoverStack::detached() const {
  return static_cast<std::size_t>(std::count_if(open_.begin(), open_.end(), [](const Entry& e) {
    // The cover must still be on the dialog's own parent, but the panel may have come with a
    // different one, so for it any parent will do.
    const bool coverGone = e.cover && e.cover->parent() != e.dialog.parent.get();
    const bool panelGone = e.dialog.panel && !e.dialog.panel->parent();
    return coverGone || panelGone;
  }));
}

}  // namespace bw
