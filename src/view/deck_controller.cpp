/*
 * Keeps the deck pile in parallel lists whose back is the top of the pile and whose front is the
 * bottom. Dealing takes views and positions from the back, while the rules' list and the view's
 * copy of it keep their cards. Extra cards go in at the front of every list. After each change the
 * top two views are put on display again, with the edge graphic below them.
 */
#include "view/deck_controller.h"

#include "services/random.h"

namespace bw {

namespace {
double cardW(const GameData& d) { return CardView::CARD_WIDTH * d.cardScale; }
double cardH(const GameData& d) { return CardView::CARD_HEIGHT * d.cardScale; }
}  // namespace

// A null deck list is replaced by an empty one, so origindeck can be used without a test.
DeckController::DeckController(CardListPtr deckList, const GameData& data, std::shared_ptr<Timeline> timeline,
                               CardView::TapHandler onCardTap)
    : origindeck(deckList ? std::move(deckList) : std::make_shared<CardList>()),
      gamedata(data),
      timeline_(std::move(timeline)),
      onCardTap_(std::move(onCardTap)) {
  setName("deck");
  // Centred on the pile: the node's box is one card as it lies on the board.
  setContentSize(cardW(gamedata), cardH(gamedata));
  setAnchor(0.5, 0.5);
  // y grows upward, so the centre lies half a card below the top edge. At card scale 1 a pile at
  // (100, 300) has its centre at (141, 230).
  setPosition(gamedata.deckX + cardW(gamedata) / 2, gamedata.deckY - cardH(gamedata) / 2);
  pileEdge_ = Sprite::create("cards/pile_edge.png");
  pileEdge_->setName("pileEdge");
  pileEdge_->setAnchor(0, 1);
  pileEdge_->setPosition(0, cardH(gamedata));
  pileEdge_->setScale(gamedata.cardScale);
  addChild(pileEdge_, -1);
  for (const CardPtr& card : *origindeck) {
    // The view's copy gets clones, so the card objects in `deck` are not the ones the rules hold.
    deck.push_back(card->clone());
    cardPositions.push_back({0, 0});
    cardViews.push_back(makeCardView(*deck.back()));
  }
  showTopTwoCards();
  hitSprite_ = Node::create();
  hitSprite_->setName("deckHit");
  hitSprite_->setContentSize(cardW(gamedata), cardH(gamedata));
  hitSprite_->setAnchor(0, 1);
  hitSprite_->setPosition(0, cardH(gamedata));
  addChild(hitSprite_, 1);
  disableInteraction();
}

CardViewPtr DeckController::makeCardView(const Card& card) {
  CardViewPtr view = CardView::Create(card, gamedata, timeline_, onCardTap_);
  // Its top-left corner on the pile's.
  view->setPosition(0, cardH(gamedata));
  return view;
}

void DeckController::updatePileEdge() { pileEdge_->setVisible(cardViews.size() >= 2); }

// Views already on display are left alone, so repeated calls add nothing twice.
void DeckController::showTopTwoCards() {
  const std::size_t n = cardViews.size();
  if (n > 1 && cardViews[n - 2]->parent() != this) {
    // Below the top card when that one is on display already.
    const int top = getChildIndex(cardViews[n - 1]);
    if (top >= 0) {
      // Taking the top card's index pushes that card up by one: with the top at index 1, the
      // second card goes to 1 and the top to 2.
      addChildAt(cardViews[n - 2], top);
    } else {
      // Neither card is on display yet: the second goes in first, so that the top card, added
      // after it, is drawn over it.
      addChild(cardViews[n - 2], 0);
    }
  }
  if (n > 0 && cardViews[n - 1]->parent() != this) addChild(cardViews[n - 1], 0);
  updatePileEdge();
}

void DeckController::addAllDecksCardsToView() {
  // Runs from the top card down, each one slipped in just above the edge graphic and so beneath
  // those before it. With A, B, C from the bottom, C goes in first and A last, which leaves A
  // lowest.
  for (auto it = cardViews.rbegin(); it != cardViews.rend(); ++it) {
    if ((*it)->parent() != this) addChildAt(*it, getChildIndex(pileEdge_) + 1);
  }
}

// Shortens only cardViews; popNextPosition() shortens its own list, so one call of each per dealt
// card keeps the two in step.
CardViewPtr DeckController::popNextCard() {
  if (cardViews.empty()) return nullptr;
  CardViewPtr top = cardViews.back();
  cardViews.pop_back();
  top->removeFromParent();
  hitSprite_->setPosition(0, cardH(gamedata));
  showTopTwoCards();
  return top;
}

Point DeckController::popNextPosition() {
  if (cardPositions.empty()) return {0, 0};
  Point p = cardPositions.back();
  cardPositions.pop_back();
  return p;
}

CardViewPtr DeckController::getTopCardView() const { return cardViews.empty() ? nullptr : cardViews.back(); }

int DeckController::getIdOfTopCard() const { return cardViews.empty() ? -1 : cardViews.back()->id; }

// The touch area's visibility is the only record of whether the deck takes touches;
// interactionEnabled() reads it back.
void DeckController::enableInteraction() { hitSprite_->setVisible(true); }

void DeckController::disableInteraction() { hitSprite_->setVisible(false); }

bool DeckController::interactionEnabled() const { return hitSprite_->visible(); }

void DeckController::addHitSpriteCallbacks(std::function<void()> /*rollOver*/, std::function<void()> /*rollOut*/,
                                           std::function<void()> click) {
  NodePtr hit = hitSprite_;
  // A raw pointer, because the node owns this listener: a shared pointer captured in it would keep
  // the node alive for good.
  Node* raw = hit.get();
  hitSprite_->addEventListener(
      "touch",
      [raw, click = std::move(click)](const Event& e) {
        if (e.phase != TouchPhase::Ended || !click) return;
        if (!raw->hitTest(e.location)) return;  // slid off the pile before lifting
        click();
      },
      true);
}

void DeckController::createExtraCards(int count) {
  // Dealing does not shrink `deck`, so cards can be drawn even when the pile has run out. Each
  // extra card joins the draw: from 10 cards the first pick is 0 to 9, the next 0 to 10.
  for (int i = 0; i < count && !deck.empty(); ++i) {
    const int pick = random().integer(0, static_cast<int>(deck.size()) - 1);
    const Card& source = *deck[static_cast<std::size_t>(pick)];
    // Ids run on over repeated use: five cards get 1000 to 1004, the next five 1005 to 1009.
    const int id = nextExtraId++;
    // A card never dealt: no place, no flags.
    CardPtr forRules = Card::make(source.facevalue, source.suit, id);
    origindeck->insert(origindeck->begin(), forRules);
    deck.insert(deck.begin(), forRules->clone());
    cardPositions.insert(cardPositions.begin(), Point{0, 0});
    cardViews.insert(cardViews.begin(), makeCardView(*forRules));
  }
  // Needed when fewer than two cards were left, as new ones then belong to the top two. On an
  // empty pile the first card made ends on top.
  showTopTwoCards();
}

}  // namespace bw
