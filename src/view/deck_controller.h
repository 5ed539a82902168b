#pragma once
// The deck pile on the game screen: one face-down card view per card of the rules' deck,
// the top two on display, the touch area through which the player asks for the next card,
// and the extra cards of the extra-cards charm, put under the pile with ids from 1000.
//
// The pile's place is (deckX, deckY) of the game data, the top-left corner of its cards;
// the node itself is centred on the pile, so that it drops into place around its middle.
#include <functional>
#include <memory>
#include <vector>

#include "cards/card.h"
#include "data/game_data.h"
#include "display/geometry.h"
#include "display/sprite.h"
#include "view/card_view.h"

namespace bw {

class DeckController : public Sprite {
 public:
  static constexpr int kFirstExtraId = 1000;

  // Makes a card view for every card of the deck list (shared with the rules, not copied),
  // shows the top two, and starts with the touch area hidden.
  DeckController(CardListPtr deck, const GameData& gamedata, std::shared_ptr<Timeline> timeline,
                 CardView::TapHandler onCardTap);

  // Takes the top card view off the pile (and off the display), shows the new top two, and
  // returns it; null when the pile is empty.
  CardViewPtr popNextCard();
  // The offset of the card just popped (always (0, 0): the pile is one stack).
  Point popNextPosition();
  CardViewPtr getTopCardView() const;
  int getNumberOfCardsInDeck() const { return static_cast<int>(cardViews.size()); }
  // The pile's card views, bottom first.
  const std::vector<CardViewPtr>& getAllCardsInDeck() const { return cardViews; }
  // The id of the top card view, -1 when the pile is empty.
  int getIdOfTopCard() const;
  void showTopTwoCards();
  // Every card view of the pile on display (the clearance bonus flies them all off).
  void addAllDecksCardsToView();

  void enableInteraction();
  void disableInteraction();
  bool interactionEnabled() const;
  // The click handler runs when a touch on the touch area ends there.
  void addHitSpriteCallbacks(std::function<void()> rollOver, std::function<void()> rollOut,
                             std::function<void()> click);

  // The extra-cards charm: `count` copies of cards drawn from the level's deck go under
  // the pile and under the rules' deck, with new ids from 1000 on.
  void createExtraCards(int count);

  // Where a card of the pile lies in the board's space (its top-left corner).
  Point pilePosition() const { return {gamedata.deckX, gamedata.deckY}; }
  const NodePtr& hitSprite() const { return hitSprite_; }
  // The rules' deck list and the view's own copy (every card the level started with, and
  // the extra cards).
  const CardListPtr& originDeck() const { return origindeck; }
  const CardList& deckCopy() const { return deck; }

 private:
  CardViewPtr makeCardView(const Card& card);
  void updatePileEdge();

  CardListPtr origindeck;
  GameData gamedata;
  CardList deck;
  std::vector<Point> cardPositions;
  std::vector<CardViewPtr> cardViews;
  NodePtr hitSprite_;
  SpritePtr pileEdge_;  // the stacked edges under the pile while it holds two cards or more
  int nextExtraId = kFirstExtraId;
  std::shared_ptr<Timeline> timeline_;
  CardView::TapHandler onCardTap_;
};

using DeckControllerPtr = std::shared_ptr<DeckController>;

}  // namespace bw
