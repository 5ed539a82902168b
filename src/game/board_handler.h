#pragma once
// The deck and every change to the board of one game, made through its CardLayout:
// building and shuffling the deck, the initial fill, dealing through the two hand places
// into the formation (or off the table), selection flags, removal of matched cards by id,
// the lists of open and selected cards, whether a move is still possible, and the board
// side of the re-roll charm. Each change is reported as a Message through the send
// function it is given (the engine's sendMessage).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "data/card_layout.h"
#include "messaging/message.h"

namespace bw {

namespace State {
// Set by the board handler for every game: true on level 1, which uses the fixed deck.
inline bool USE_HARDCODED_DECK = false;
}  // namespace State

// What the re-roll needs from the board view: which cards have a card view, and what to
// show once a card has new face values (the puff clip, the new symbol).
class RerollView {
 public:
  virtual ~RerollView() = default;
  virtual bool hasCardView(int id) const = 0;
  virtual void cardRerolled(const Card& card) = 0;
};

class BoardHandler {
 public:
  using Send = std::function<void(const Message&)>;

  // Builds the deck of the level (the fixed two-card deck on level 1, else the full deck
  // shuffled with random()) and sends updateOpenCards.
  BoardHandler(CardLayoutPtr layout, int level, Send send);

  // The initial fill: cards off the top of the deck into the slots, top row first.
  void initLayout();
  // The deck list itself; its last element is the top. Shared with the deck view, which
  // may insert cards at its front (the bottom).
  const CardListPtr& getDeck() const { return deck; }
  const CardLayoutPtr& getLayout() const { return layout; }

  // Deals the top card to hand place 1, pushing hand place 1 to 2 and hand place 2 into
  // the topmost free slot (or off the table when the grid is full). Sends
  // unselectAllCards, one moveCard per move and, after a move into the grid,
  // updateOpenCards. An empty deck changes and sends nothing.
  void dealCard();

  // The first card with the id in whole-formation order, or null. An absent id prints a
  // stack trace.
  CardPtr getCardFromId(std::optional<int> id) const;
  bool cardIsClickable(int id) const;
  void setCardSelected(int id, bool flag);
  void unselectAllCards();
  void sendUnselectAllCards();
  std::string getAllSelectedCardIds() const;
  static bool isHandCard(const Card& card) { return card.inHandPlace(); }

  void updateOpenCards();
  // Ids of the open cards, hand and selected cards included.
  std::string getAllOpenCardIds() const;
  void sendUpdateOpenCards();
  // Point values of the open cards in whole-formation order.
  std::vector<int> getOpenPointValues() const;

  // Removes the listed ids in order; returns the ids found and removed ("" for none).
  std::string removeCardsFromId(std::string_view ids);
  std::string removeCardsFromId(int id);

  int getNumberOfCardsInFormation() const { return layout->getNumberOfCardsInFormation(); }
  int getNumberOfCardsInDeck() const { return static_cast<int>(deck->size()); }
  // Hand place 1's card, then hand place 2's, each when present.
  CardList getHandCards() const;
  // Yes while the deck holds a card; otherwise whether some group of open cards makes 11.
  bool confirmPossibleMove() const;

  // The re-roll: every board card that has a card view gets a random suit, then face
  // value. The deck, the flags and the selection stay; nothing is sent.
  void shuffleCards(RerollView& view);

 private:
  void buildDeck(int level);
  void shuffleDeck();
  void fillAllSlots();
  void send(const Message& message) const;

  CardListPtr deck = std::make_shared<CardList>();
  CardLayoutPtr layout;
  Send send_;
};

}  // namespace bw
