/*
 * Moves the keyboard's focus over a changing set of buttons and draws the ring that shows it. On a
 * move, ButtonFocus asks its callback for the buttons afresh, drops those that cannot be used,
 * turns the rest into stage points and lets the nearest-point functions choose; focus() then
 * records the choice, places the ring and reports it. The ring's visibility is part of the state:
 * while it is hidden nothing counts as focused, and the next key starts again from the main button
 * or the last place.
 */
#include "kit/focus_ring.h"

#include "kit/announce.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/sprite.h"

namespace bw {

namespace {
// The ring's slices are drawn around a button 48 points high, 64 with the glow; a cap is
// half that wide, the middle strip 4 points.
constexpr double kRingHeight = 64, kRingBody = 48, kCapWidth = 32, kMidWidth = 4;
constexpr int kRingZ = 1000;  // above the button's siblings
}  // namespace

FocusRing::FocusRing() {
  ring_ = Node::create();
  ring_->setName("focusRing");
  ring_->setAnchor(0.5, 0.5);
  ring_->setVisible(false);
  left_ = Sprite::create("focus/ring_left.png");
  mid_ = Sprite::create("focus/ring_mid.png");
  right_ = Sprite::create("focus/ring_right.png");
  // Anchored at the left edge and middle height, so the slices can be laid end to end by their x
  // alone.
  for (const NodePtr& part : {left_, mid_, right_}) {
    part->setAnchor(0, 0.5);
    ring_->addChild(part);
  }
}

// The ring is a child of the button's parent, not of this object, so it would stay on screen if it
// were not taken off here.
FocusRing::~FocusRing() {
  if (ring_) ring_->removeFromParent();
}

void FocusRing::showOn(const Node& target) {
  Node* parent = target.parent();
  if (!parent) {
    hide();
    return;
  }
  if (ring_->parent() != parent) {
    ring_->removeFromParent();
    parent->addChild(ring_, kRingZ);
  }
  // The target's box in its parent; a box taller than wide gets a circle.
  const Rect box = target.boundingBox();
  // A height of at least 1 keeps the scale above zero, and a width of at least the height keeps
  // the two caps from overlapping.
  const double height = std::max(box.height, 1.0);
  const double width = std::max(box.width, height);
  const double scale = height / kRingBody;
  const double cap = kCapWidth * scale;
  // The glow adds 8 points on each side at scale 1. A button 148 by 48 gives caps of 32 and a
  // middle of 148 + 16 - 64 = 100; one of 48 by 48 gives 0, so the caps meet in a circle.
  const double mid = std::max(0.0, width + (kRingHeight - kRingBody) * scale - 2 * cap);
  ring_->setPosition(box.x + box.width / 2, box.y + box.height / 2);
  ring_->setContentSize(2 * cap + mid, kRingHeight * scale);
  const double y = kRingHeight * scale / 2;
  left_->setScale(scale);
  left_->setPosition(0, y);
  // Only the middle is stretched in width (100 / 4 = 25 times in that example); the caps scale
  // evenly and keep their curve.
  mid_->setScaleX(mid / kMidWidth);
  mid_->setScaleY(scale);
  mid_->setPosition(cap, y);
  mid_->setVisible(mid > 0);
  right_->setScale(scale);
  right_->setPosition(cap + mid, y);
  ring_->setVisible(true);
}

void FocusRing::hide() { ring_->setVisible(false); }

// The visible flag alone is not enough, since a ring taken off its parent can still have it set.
bool FocusRing::shown() const { return ring_->visible() && ring_->parent(); }

// With a unit direction, `ahead` is the distance along it and `aside` the distance across. Going
// right, a button at (100, 0) costs 100 and one at (40, 30) costs 40 + 75 = 115, so the farther
// one in the row wins. On a tie the earlier one stays; direction (0, 0) finds nothing.
std::optional<int> nearestAhead(const std::vector<FocusCandidate>& all, Point from, std::optional<int> current,
                                double dx, double dy) {
  std::optional<int> best;
  double bestCost = std::numeric_limits<double>::max();
  for (const FocusCandidate& c : all) {
    if (current && c.id == *current) continue;
    const double ax = c.centre.x - from.x, ay = c.centre.y - from.y;
    const double ahead = ax * dx + ay * dy;
    if (ahead <= 1) continue;
    const double aside = std::abs(ax * dy - ay * dx);
    const double cost = ahead + 2.5 * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = c.id;
    }
  }
  return best;
}

std::optional<int> nearestTo(const std::vector<FocusCandidate>& all, Point at) {
  std::optional<int> best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const FocusCandidate& c : all) {
    const double d = std::hypot(c.centre.x - at.x, c.centre.y - at.y);
    if (d < bestDistance) {
      bestDistance = d;
      best = c.id;
    }
  }
  return best;
}

// Mapped through the node's ancestors, so buttons under different parents can be compared.
Point stageCentreOf(const Node& node) {
  const Size s = node.contentSize();
  return node.nodeToWorld().apply(Point{s.width / 2, s.height / 2});
}

ButtonFocus::ButtonFocus(Buttons buttons, MainButton main, Options options)
    : buttons_(std::move(buttons)), main_(std::move(main)), options_(options) {}

ButtonFocus::~ButtonFocus() = default;

std::vector<ButtonPtr> ButtonFocus::usable() const {
  std::vector<ButtonPtr> out;
  if (!buttons_) return out;
  for (const ButtonPtr& b : buttons_()) {
    if (!b || !b->isEnabled() || !b->isOnStage()) continue;
    bool shown = true;
    // A button keeps its own visible flag when a panel above it is hidden, so the ancestors are
    // checked too. With hiddenToo the loop never runs and `shown` stays true.
    for (const Node* n = b.get(); n && !options_.hiddenToo; n = n->parent()) shown = shown && n->visible();
    if (shown) out.push_back(b);
  }
  return out;
}

ButtonPtr ButtonFocus::focused() const {
  ButtonPtr b = focused_.lock();
  return b && ring_.shown() ? b : nullptr;
}

void ButtonFocus::focus(const ButtonPtr& button) {
  if (!button) return;
  focused_ = button;
  ring_.showOn(*button);
  last_ = stageCentreOf(*button);
  if (onFocus) onFocus(button);
  announce::button(*button);
}

// focused_ and last_ are kept, so a later move can start near the old place.
void ButtonFocus::hide() { ring_.hide(); }

void ButtonFocus::move(double dx, double dy) {
  const std::vector<ButtonPtr> all = usable();
  if (all.empty()) return;
  std::vector<FocusCandidate> candidates;
  for (std::size_t i = 0; i < all.size(); ++i) candidates.push_back({static_cast<int>(i), stageCentreOf(*all[i])});
  const ButtonPtr current = focused();
  const auto at = current ? std::find(all.begin(), all.end(), current) : all.end();
  if (at == all.end()) {
    // The first key (or the button went): the main button, else the one nearest to where
    // the ring was.
    const ButtonPtr main = main_ ? main_() : nullptr;
    // The main button must be among the usable ones, or the ring could land on a disabled or
    // hidden one.
    if (main && std::find(all.begin(), all.end(), main) != all.end()) return focus(main);
    if (auto id = nearestTo(candidates, last_)) focus(all[static_cast<std::size_t>(*id)]);
    return;
  }
  // A candidate's id is its index in `all`. With nothing ahead the ring stays where it is; arrows
  // do not wrap round.
  const int index = static_cast<int>(at - all.begin());
  if (auto id = nearestAhead(candidates, candidates[static_cast<std::size_t>(index)].centre, index, dx, dy)) {
    focus(all[static_cast<std::size_t>(*id)]);
  }
}

void ButtonFocus::step(int by) {
  const std::vector<ButtonPtr> all = usable();
  if (all.empty()) return;
  const ButtonPtr current = focused();
  const auto at = current ? std::find(all.begin(), all.end(), current) : all.end();
  // Without a current button the first Tab only places the ring, whichever way it was going.
  if (at == all.end()) return move(0, 0);
  const auto n = static_cast<int>(all.size());
  const int index = static_cast<int>(at - all.begin());
  // % keeps the sign in C++, so n is added before the second one: from index 0 of 3, a step of -1
  // gives -1, then 2, the last button.
  focus(all[static_cast<std::size_t>(((index + by) % n + n) % n)]);
}

bool ButtonFocus::handle(GameKey key) {
  switch (key) {
    case GameKey::Left: move(-1, 0); return true;
    case GameKey::Right: move(1, 0); return true;
    case GameKey::Up: move(0, 1); return true;
    case GameKey::Down: move(0, -1); return true;
    case GameKey::Next: step(1); return true;
    case GameKey::Previous: step(-1); return true;
    case GameKey::Activate: {
      if (ButtonPtr on = focused(); on && on->isEnabled()) {
        on->activate();
        return true;
      }
      const ButtonPtr main = main_ ? main_() : nullptr;
      if (options_.enterPressesMain && main && main->activate()) return true;
      // Nothing to press yet: the first Enter shows the ring.
      move(0, 0);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace bw
