#pragma once
// Keyboard focus, shared by every screen: the ring around what the keyboard is on, the
// choice of where an arrow key takes it, and the focus over a set of buttons.
//
// FocusRing is the game screen's focus ring drawn around a button: the same bright double
// ring as the one around a card, in three slices (focus/ring_left.png, ring_mid.png,
// ring_right.png) that make a pill as wide as the button (a circle round a round one). It
// is put beside its button, in the button's parent, so it moves and scales with the panel
// or the map the button is on.
//
// ButtonFocus moves a FocusRing over buttons: the arrow keys to the nearest button in their
// direction, Tab and Shift+Tab to the next and previous in the list's order; Enter or
// Space presses the button the ring is on, or, while no ring shows, the main button (a
// dialog's, the title's start). The ring shows from the first key that moves it.
#include <functional>
#include <optional>
#include <vector>

#include "display/button.h"
#include "display/geometry.h"
#include "display/key_input.h"
#include "display/node.h"

namespace bw {

class FocusRing {
 public:
  FocusRing();
  ~FocusRing();
  FocusRing(const FocusRing&) = delete;
  FocusRing& operator=(const FocusRing&) = delete;

  // Around the node's box, in the node's parent (above its siblings).
  void showOn(const Node& target);
  void hide();
  bool shown() const;
  const NodePtr& node() const { return ring_; }

 private:
  NodePtr ring_;
  NodePtr left_, mid_, right_;
};

// Something the keyboard can be on, by id, at a place on the stage.
struct FocusCandidate {
  int id = 0;
  Point centre;
};
// The candidate nearest to `from` ahead in the direction (dx, dy), `current` left out; one
// off to the side counts as farther, so the ring keeps to its row or column when it can.
std::optional<int> nearestAhead(const std::vector<FocusCandidate>& all, Point from, std::optional<int> current,
                                double dx, double dy);
// The candidate nearest to a point.
std::optional<int> nearestTo(const std::vector<FocusCandidate>& all, Point at);
// The centre of a node's box on the stage.
Point stageCentreOf(const Node& node);

struct ButtonFocusOptions {
  // The buttons out of sight count too (the map's level buttons in episodes scrolled away
  // are there to scroll to); otherwise hidden ones are passed over.
  bool hiddenToo = false;
  // Enter while no ring shows presses the main button (a dialog's, the title's start);
  // otherwise it puts the ring on it first (the map's newest level).
  bool enterPressesMain = true;
};

class ButtonFocus {
 public:
  using Buttons = std::function<std::vector<ButtonPtr>()>;
  using MainButton = std::function<ButtonPtr()>;

  using Options = ButtonFocusOptions;
  // `buttons`: the buttons the ring may go to, in Tab order (disabled ones and those off
  // the stage are passed over). `main`: where the ring starts, and what Enter presses while
  // no ring shows.
  explicit ButtonFocus(Buttons buttons, MainButton main = {}, Options options = {});
  ~ButtonFocus();
  ButtonFocus(const ButtonFocus&) = delete;
  ButtonFocus& operator=(const ButtonFocus&) = delete;

  // Arrows, Tab and Shift+Tab move the ring, Enter or Space presses; true when used.
  bool handle(GameKey key);
  // Puts the ring on the button (shown from then on).
  void focus(const ButtonPtr& button);
  void hide();
  // The button the ring is on, while it shows.
  ButtonPtr focused() const;
  // Told of every button the ring goes to (the map scrolls it into view).
  std::function<void(const ButtonPtr&)> onFocus;

 private:
  std::vector<ButtonPtr> usable() const;
  void move(double dx, double dy);
  void step(int by);

  Buttons buttons_;
  MainButton main_;
  Options options_;
  std::weak_ptr<Button> focused_;
  FocusRing ring_;
  Point last_{400, 240};
};

}  // namespace bw
