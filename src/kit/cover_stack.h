#pragma once
// The covers and modal dialogs of one screen, newest on top. A dialog that covers the
// screen opens here: its cover goes on top of the parent it names, then the panel above
// the cover. Closing takes away exactly that cover and that panel, once; closing twice,
// or closing after the screen was left, does nothing. The back key goes to the newest
// dialog first: it runs what the dialog's own close or cancel button runs. The keyboard
// goes to it too: Enter or Space presses its main button (the first of its buttons), the
// arrows and Tab move the focus ring over its buttons (kit/focus_ring.h).
//
//   auto id = screen.covers().open({.parent = root, .panel = panel,
//                                   .onBack = [=] { closeButtonPressed(); }});
//   ... closeBtn: screen.covers().close(id); ...
//
// When the screen is left, closeAll() removes every cover and panel still open without
// running their callbacks: nothing of a dialog outlives its screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/button.h"
#include "display/key_input.h"
#include "display/node.h"
#include "display/total_cover.h"
#include "kit/focus_ring.h"

namespace bw {

class CoverStack {
 public:
  using Id = std::uint64_t;

  struct Dialog {
    NodePtr parent{};                         // where the cover and the panel go
    NodePtr panel{};                          // the dialog (null: a bare cover)
    std::string coverName = kTotalCoverName;  // "" for a dialog without a cover
    // The back key on this dialog; without one the key is taken and nothing happens.
    std::function<void()> onBack{};
    // Not modal (a toast): the back key passes it by.
    bool modal = true;
    // Its buttons for the keyboard, the main one (what Enter presses) first.
    std::vector<ButtonPtr> buttons{};
    // Its texts are said aloud as it opens (kit/announce.h); a dialog that fills them in
    // after opening says them itself.
    bool announce = true;
  };

  CoverStack() = default;
  ~CoverStack();
  CoverStack(const CoverStack&) = delete;
  CoverStack& operator=(const CoverStack&) = delete;

  // Puts the cover on top of the parent, then the panel (unless it already has a parent)
  // above it. Returns the dialog's id (0, reported, without a parent).
  Id open(Dialog dialog);
  // Takes the dialog's cover and panel away; false when it is not open (closed already).
  bool close(Id id);
  bool isOpen(Id id) const;
  // The back key: runs the newest modal dialog's onBack; false when no modal dialog is open.
  bool back();
  // A key while a modal dialog is open: Enter, Space, the arrows and Tab go to its buttons
  // (and are taken even when it has none: the dialog holds the screen). False for other
  // keys, and when no modal dialog is open.
  bool key(GameKey key);
  // Removes every open dialog, newest first, running nothing.
  void closeAll();

  std::size_t size() const { return open_.size(); }
  bool empty() const { return open_.empty(); }
  // Open dialogs whose cover or panel is no longer where it was put (for checks).
  std::size_t detached() const;
  // Whether the node is the cover or the panel of an open dialog (for checks).
  bool holds(const Node* node) const;

 private:
  struct Entry {
    Id id;
    Dialog dialog;
    NodePtr cover;
    std::shared_ptr<ButtonFocus> focus{};  // made at the first key
  };
  void takeOff(Entry& entry);

  std::vector<Entry> open_;
  Id next_ = 1;
};

}  // namespace bw
