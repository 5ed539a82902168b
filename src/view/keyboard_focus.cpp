#include "view/keyboard_focus.h"

#include <cmath>
#include <limits>

#include "view/game_view.h"

namespace bw {

namespace {
constexpr int kRingZ = 5;  // above the card layer, below the selection total
}  // namespace

KeyboardFocus::KeyboardFocus(GameView& view) : view_(view) {
  ring_ = Sprite::create("cards/focus_ring.png");
  ring_->setName("focusRing");
  ring_->setVisible(false);
  if (BoardView* board = view_.boardView()) {
    ring_->setScale(view_.game().gamedata->cardScale);
    board->addChild(ring_, kRingZ);
  }
}

KeyboardFocus::~KeyboardFocus() {
  if (ring_) ring_->removeFromParent();
}

std::optional<Point> KeyboardFocus::centreOf(int id) const {
  BoardView* board = view_.boardView();
  if (!board) return std::nullopt;
  const double scale = view_.game().gamedata->cardScale;
  const double halfW = CardView::CARD_WIDTH * scale / 2, halfH = CardView::CARD_HEIGHT * scale / 2;
  if (id == kDeck) {
    const auto& deck = board->deckController();
    // While cards are dealt the deck takes no taps, but the ring stays on it.
    if (!deck || deck->getNumberOfCardsInDeck() == 0) return std::nullopt;
    const Point p = deck->pilePosition();
    return Point{p.x + halfW, p.y - halfH};
  }
  CardViewPtr card = board->getCardOnBoardFromId(id);
  if (!card || card->removing || !card->is_selectable || !card->isEnabled()) return std::nullopt;
  return Point{card->x() + halfW, card->y() - halfH};
}

std::vector<KeyboardFocus::Candidate> KeyboardFocus::candidates() const {
  std::vector<Candidate> out;
  BoardView* board = view_.boardView();
  if (!board) return out;
  for (const auto& [id, card] : board->cardsOnBoard()) {
    if (auto c = centreOf(id)) out.push_back({id, *c});
  }
  if (auto c = centreOf(kDeck)) out.push_back({kDeck, *c});
  return out;
}

void KeyboardFocus::move(double dx, double dy) {
  const std::vector<Candidate> all = candidates();
  if (all.empty()) return;
  const std::optional<Point> from = target_ ? centreOf(*target_) : std::nullopt;
  if (!from) {
    // The first press (or the target went): the target nearest to where the ring was.
    const Candidate* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const Candidate& c : all) {
      const double d = std::hypot(c.centre.x - last_.x, c.centre.y - last_.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = &c;
      }
    }
    target_ = best->id;
    return;
  }
  // The nearest target ahead in the key's direction; one off to the side counts as
  // farther, so the ring keeps to its row or column when it can.
  const Candidate* best = nullptr;
  double bestCost = std::numeric_limits<double>::max();
  for (const Candidate& c : all) {
    if (c.id == *target_) continue;
    const double ax = c.centre.x - from->x, ay = c.centre.y - from->y;
    const double ahead = ax * dx + ay * dy;
    if (ahead <= 1) continue;
    const double aside = std::abs(ax * dy - ay * dx);
    const double cost = ahead + 2.5 * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = &c;
    }
  }
  if (best) target_ = best->id;
}

bool KeyboardFocus::handle(GameKey key) {
  BoardView* board = view_.boardView();
  if (!board) return false;
  switch (key) {
    case GameKey::Left: move(-1, 0); break;
    case GameKey::Right: move(1, 0); break;
    case GameKey::Up: move(0, 1); break;
    case GameKey::Down: move(0, -1); break;
    case GameKey::Deal:
      if (board->deckTakesTaps()) board->onDeckIsClicked();
      return true;
    case GameKey::Activate:
      if (!target_ || !centreOf(*target_)) {
        move(0, 0);
        break;
      }
      if (*target_ == kDeck) {
        if (board->deckTakesTaps()) board->onDeckIsClicked();
      } else {
        board->onCardIsClicked(board->getCardOnBoardFromId(*target_));
      }
      break;
    case GameKey::Pause:
      return false;
  }
  active_ = true;
  place();
  return true;
}

void KeyboardFocus::focusOn(int target) {
  target_ = target;
  active_ = true;
  place();
}

void KeyboardFocus::follow() {
  if (!active_) return;
  if (target_ && !centreOf(*target_)) move(0, 0);
  place();
}

bool KeyboardFocus::settled() const {
  if (!active_) return true;
  if (target_ && !centreOf(*target_)) return candidates().empty() && !ring_->visible();
  const std::optional<Point> at = target_ ? centreOf(*target_) : std::nullopt;
  if (ring_->visible() != at.has_value()) return false;
  return !at || (ring_->position().x == at->x && ring_->position().y == at->y);
}

void KeyboardFocus::place() {
  const std::optional<Point> at = target_ ? centreOf(*target_) : std::nullopt;
  ring_->setVisible(active_ && at.has_value());
  if (!at) return;
  last_ = *at;
  ring_->setPosition(*at);
}

void KeyboardFocus::hide() {
  active_ = false;
  ring_->setVisible(false);
}

bool KeyboardFocus::shown() const { return ring_->visible(); }

}  // namespace bw
