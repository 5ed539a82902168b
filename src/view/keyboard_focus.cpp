/*
 * Keeps one target id (a card, the deck or a charm) and draws a ring around it. Keys go through
 * handle(), which changes the target or taps it, then calls place() to show the right ring and
 * remember its position. centreOf() decides what can be a target at all: it gives no point for
 * whatever can't be focused now, and movement, drawing and tapping all ask it afresh. follow()
 * does the same upkeep without a key, since cards move and go away between presses.
 */
#include "view/keyboard_focus.h"

#include "kit/announce.h"
#include "locales/strings.h"


#include <algorithm>

#include "view/charms.h"
#include "view/game_view.h"

namespace bw {

namespace {
constexpr int kRingZ = 5;  // above the card layer, below the selection total
}  // namespace

KeyboardFocus::KeyboardFocus(GameView& view) : view_(view) {
  ring_ = Sprite::create("cards/focus_ring.png");
  ring_->setName("focusRing");
  ring_->setVisible(false);
  // With no board the ring gets no parent but still exists, so the other methods can use ring_
  // without a null check.
  if (BoardView* board = view_.boardView()) {
    ring_->setScale(view_.game().gamedata->cardScale);
    board->addChild(ring_, kRingZ);
  }
}

// The board holds the ring as a child too, so it has to be taken out here or it would outlive this
// object on the board.
KeyboardFocus::~KeyboardFocus() {
  if (ring_) ring_->removeFromParent();
}

std::optional<Point> KeyboardFocus::centreOf(int id) const {
  BoardView* board = view_.boardView();
  if (!board) return std::nullopt;
  // Charm ids count downwards: charm 1 is -11 and charm 3 is -13, which charmIndex() turns back
  // with -11 + 1 + 13 = 3.
  if (isCharm(id)) {
    Charms* charms = view_.charms();
    const ButtonPtr button = charms ? charms->button(charmIndex(id)) : nullptr;
    if (!button || !button->isOnStage() || !button->visible()) return std::nullopt;
    return stageCentreOf(*button);
  }
  // A card's position is its top left corner and y grows upwards, so the centre lies half a width
  // to the right and half a height down.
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
  // A card on its way out may still be on the board, hence the test of removing besides the
  // covered and disabled ones.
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
  for (int i = 1; i <= Charms::kCount; ++i) {
    if (auto c = centreOf(kCharm1 + 1 - i)) out.push_back({kCharm1 + 1 - i, *c});
  }
  return out;
}

// The direction counts only while the present target still has a centre. Otherwise dx and dy are
// ignored, which is why other methods call move(0, 0) to pick a fresh target.
void KeyboardFocus::move(double dx, double dy) {
  const std::vector<Candidate> all = candidates();
  if (all.empty()) return;
  std::vector<FocusCandidate> places;
  for (const Candidate& c : all) places.push_back({c.id, c.centre});
  const std::optional<Point> from = target_ ? centreOf(*target_) : std::nullopt;
  // The first press (or the target went): the target nearest to where the ring was.
  if (!from) {
    target_ = nearestTo(places, last_);
    return;
  }
  // With nothing ahead in that direction the target stays as it was.
  if (auto ahead = nearestAhead(places, *from, target_, dx, dy)) target_ = ahead;
}

void KeyboardFocus::step(int by) {
  std::vector<Candidate> all = candidates();
  if (all.empty()) return;
  if (!target_ || !centreOf(*target_)) return move(0, 0);
  // Left to right, and from the top down within a column.
  std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
    // Larger y first, because y grows upwards.
    return a.centre.x != b.centre.x ? a.centre.x < b.centre.x : a.centre.y > b.centre.y;
  });
  const auto at = std::find_if(all.begin(), all.end(), [this](const Candidate& c) { return c.id == *target_; });
  const auto n = static_cast<int>(all.size());
  const int index = static_cast<int>(at - all.begin());
  // The second + n handles stepping back from the first place: with 5 places, index 0 and by -1,
  // -1 % 5 is -1, and (-1 + 5) % 5 gives 4, the last one.
  target_ = all[static_cast<std::size_t>(((index + by) % n + n) % n)].id;
}

bool KeyboardFocus::handle(GameKey key) {
  BoardView* board = view_.boardView();
  if (!board) return false;
  switch (key) {
    case GameKey::Left: move(-1, 0); break;
    case GameKey::Right: move(1, 0); break;
    case GameKey::Up: move(0, 1); break;
    case GameKey::Down: move(0, -1); break;
    case GameKey::Next: step(1); break;
    case GameKey::Previous: step(-1); break;
    // Dealing returns at once: the key counts as used even when the deck takes no tap, and the
    // ring is neither shown nor moved.
    case GameKey::Deal:
      if (board->deckTakesTaps()) board->onDeckIsClicked();
      return true;
    case GameKey::Activate:
      // With no usable target this press only brings up the ring; it takes a second one to tap.
      if (!target_ || !centreOf(*target_)) {
        move(0, 0);
        break;
      }
      if (isCharm(*target_)) {
        // The button needs no null check, as centreOf() has just found it on stage and visible.
        if (Charms* charms = view_.charms()) charms->button(charmIndex(*target_))->activate();
      } else if (*target_ == kDeck) {
        if (board->deckTakesTaps()) board->onDeckIsClicked();
      } else {
        board->onCardIsClicked(board->getCardOnBoardFromId(*target_));
      }
      break;
    default:
      return false;
  }
  active_ = true;
  place();
  // Speech comes after place(), which tells the charms where the focus is, and sayTarget() reads
  // the tooltip they then show.
  if (key != GameKey::Activate) sayTarget();
  return true;
}

void KeyboardFocus::sayTarget() const {
  if (!announce::speaking() || !target_) return;
  BoardView* board = view_.boardView();
  if (!board) return;
  if (isCharm(*target_)) {
    // Its tooltip says it: name, and price, thaw or armed.
    if (Charms* charms = view_.charms(); charms && charms->tip()) announce::say(announce::dialogText(*charms->tip()), true);
  } else if (*target_ == kDeck) {
    announce::sayKey("SPEAK_DECK", {static_cast<double>(board->getAllCardsInDeck().size())}, true);
  } else if (CardViewPtr card = board->getCardOnBoardFromId(*target_)) {
    announce::say(cardText(*card), true);
  }
}

std::string KeyboardFocus::cardText(const CardView& card) {
  // Selected is tested first, so a card that is both selected and selectable is spoken as
  // selected.
  const char* state = card.isSelected() ? "SPEAK_SELECTED" : card.is_selectable ? "SPEAK_OPEN" : "SPEAK_COVERED";
  return strings::replace("SPEAK_CARD", {strings::replace("SPEAK_RANK_" + std::to_string(card.faceValue)),
                                         strings::replace("SPEAK_SUIT_" + std::to_string(card.suit)),
                                         strings::replace(state)});
}

// The target is not checked here. If it has no centre, place() shows no ring and the next follow()
// moves to the target nearest the last known position.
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
  // With the target gone, follow() would choose another one, unless there is none left; then only
  // a ring still on show would need changing.
  if (target_ && !centreOf(*target_)) return candidates().empty() && !ring_->visible();
  const std::optional<Point> at = target_ ? centreOf(*target_) : std::nullopt;
  if (ring_->visible() != at.has_value()) return false;
  return !at || (ring_->position().x == at->x && ring_->position().y == at->y);
}

// At most one of the two rings shows: the button ring on a charm, ring_ on a card or the deck.
void KeyboardFocus::place() {
  const std::optional<Point> at = target_ ? centreOf(*target_) : std::nullopt;
  const bool onCharm = at && isCharm(*target_);
  ring_->setVisible(active_ && at.has_value() && !onCharm);
  if (active_ && onCharm) {
    buttonRing_.showOn(*view_.charms()->button(charmIndex(*target_)));
  } else {
    buttonRing_.hide();
  }
  // The charm the ring is on says its name and price.
  if (Charms* charms = view_.charms()) charms->focusOn(active_ && onCharm ? charmIndex(*target_) : 0);
  // Leaving before last_ is written keeps the place of a vanished target, from which move() looks
  // for the nearest one left.
  if (!at) return;
  last_ = *at;
  if (!onCharm) ring_->setPosition(*at);
}

// target_ and last_ are kept, so the next arrow key goes on from the old target if it is still
// there.
void KeyboardFocus::hide() {
  active_ = false;
  ring_->setVisible(false);
  buttonRing_.hide();
  if (Charms* charms = view_.charms()) charms->focusOn(0);
}

bool KeyboardFocus::shown() const { return ring_->visible() || buttonRing_.shown(); }

}  // namespace bw
