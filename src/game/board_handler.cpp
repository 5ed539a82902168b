/*
 * Holds one game's deck and applies each change of the board to the layout. Cards leave the deck
 * from its back end, either straight into free slots during the initial fill or, in play, through
 * hand place 1, then hand place 2, then the grid. The queries walk the whole formation and filter
 * it by the selectable and selected flags, so they are only as fresh as the last updateOpenCards.
 * Dealing changes the layout first and sends its messages afterwards.
 */
#include "game/board_handler.h"

#include "cards/card_ids.h"
#include "core/console.h"
#include "core/list_helpers.h"
#include "game/find_permutation.h"
#include "services/random.h"

namespace bw {

namespace {
constexpr int kTarget = kMatchTarget;

// Row and col are in every message; a move that does not end in the grid carries those of a
// default GridCell.
Message moveMessage(const CardPtr& card, std::string_view from, std::string_view to, GridCell cell = {}) {
  return Message(MsgTypes::moveCard, Table::make({{"card", Value::fromObject(card)},
                                                  {"from", from},
                                                  {"to", to},
                                                  {"row", cell.row},
                                                  {"col", cell.col}}));
}
}  // namespace

BoardHandler::BoardHandler(CardLayoutPtr layout_, int level, Send send)
    : layout(std::move(layout_)), send_(std::move(send)) {
  if (!layout) layout = std::make_shared<CardLayout>(*CardLayout::makeFormation(CardLayout::FALLBACK_LAYOUT));
  buildDeck(level);
  sendUpdateOpenCards();
}

// With no send function set, messages are dropped and the board still changes.
void BoardHandler::send(const Message& message) const {
  if (send_) send_(message);
}

void BoardHandler::buildDeck(int level) {
  if (level == 1) {
    State::USE_HARDCODED_DECK = true;
    const auto faces = text::splitNumbers(CardLayout::GetHardcodedDeck(), ",");
    int k = 0;
    // Cards are taken from the back, so the last face listed is dealt first.
    for (double face : faces) deck->push_back(Card::make(static_cast<int>(face), SuitEnum::Spades, ++k));
    return;
  }
  // The flag outlives a game, so it must be reset here; left true after level 1, it would cut the
  // next fill short at NumberToDeal.
  State::USE_HARDCODED_DECK = false;
  for (int suit = 1; suit <= SuitEnum::NUM_SUITS; ++suit) {
    for (int face = 1; face <= FaceValueEnum::NUM_FACEVALUES; ++face) deck->push_back(Card::make(face, suit));
  }
  shuffleDeck();
}

void BoardHandler::shuffleDeck() {
  // A is the deck taken off from the top; each draw moves a random element of A to B; the
  // deck is then B taken off from its end.
  CardList a(deck->rbegin(), deck->rend());
  deck->clear();
  CardList b;
  b.reserve(a.size());
  while (!a.empty()) {
    // The draw counts from 1, hence r - 1 below. With deck 1,2,3 (3 on top) a is 3,2,1; draws
    // 2,1,1 give b 2,3,1 and the deck 1,3,2, so the first card drawn ends on top.
    const int r = random().integer(1, static_cast<int>(a.size()));
    console::log("deck random: " + std::to_string(r));
    b.push_back(a[static_cast<std::size_t>(r - 1)]);
    a.erase(a.begin() + (r - 1));
  }
  deck->assign(b.rbegin(), b.rend());
}

// Sends nothing itself. The refresh here matters when the fill placed no card, as the loop
// otherwise refreshes after each one.
void BoardHandler::initLayout() {
  fillAllSlots();
  layout->updateOpenCards();
}

void BoardHandler::fillAllSlots() {
  int count = 0;
  while (layout->slotsAreFree() && !deck->empty()) {
    CardPtr card = deck->back();
    deck->pop_back();
    layout->insertCardIntoNextFreeSlot(card);
    layout->updateOpenCards();
    ++count;
    // Checked after the insertion, so the count includes the card just placed; the rest of the
    // deck stays for dealCard.
    if (State::USE_HARDCODED_DECK && count >= CardLayout::NumberToDeal) break;
  }
}

void BoardHandler::dealCard() {
  if (deck->empty()) {
    console::log("dealCard Trying to deal from empty deck");
    return;
  }
  CardPtr dealt = deck->back();
  deck->pop_back();

  struct Move {
    CardPtr card;
    std::string_view from, to;
    GridCell cell;
  };
  std::vector<Move> moves;  // front to back: out of hand 2, hand 1 to hand 2, deck to hand 1
  const CardPtr h1 = layout->getHand1();
  const CardPtr h2 = layout->getHand2();
  // With hand 1 empty, a card in hand 2 stays where it is and only the deck card moves.
  if (h1) {
    if (h2) {
      // The cell is noted for the message, while the insertion below looks for its slot again;
      // nothing may change the grid in between, or the two could differ.
      const GridCell slot = layout->findNextFreeSlot();
      if (slot.valid()) {
        moves.push_back({h2, MsgTypes::NAME_HAND2, MsgTypes::NAME_FORMATION, slot});
      } else {
        moves.push_back({h2, MsgTypes::NAME_HAND2, MsgTypes::NAME_BURN, {}});
      }
    }
    moves.push_back({h1, MsgTypes::NAME_HAND1, MsgTypes::NAME_HAND2, {}});
  }
  moves.push_back({dealt, MsgTypes::NAME_DECK, MsgTypes::NAME_HAND1, {}});

  bool intoGrid = false;
  // The order matters: hand 2 is emptied before hand 1's card enters it, and hand 1 before the
  // dealt card does.
  for (const Move& m : moves) {
    if (m.to == MsgTypes::NAME_BURN) {
      layout->nullHand2();
      m.card->destroy();
    } else if (m.to == MsgTypes::NAME_FORMATION) {
      layout->nullHand2();
      layout->insertCardIntoNextFreeSlot(m.card);
      intoGrid = true;
    } else if (m.to == MsgTypes::NAME_HAND2) {
      layout->nullHand1();
      layout->setHand2(m.card);
    } else {
      layout->setHand1(m.card);
    }
  }

  unselectAllCards();
  sendUnselectAllCards();
  // Sent once all moves are done, so a receiver that reads the layout sees the final board.
  for (const Move& m : moves) send(moveMessage(m.card, m.from, m.to, m.cell));
  if (intoGrid) {
    updateOpenCards();
    sendUpdateOpenCards();
  }
}

// The deck is not searched, so the id of an undealt card gives null.
CardPtr BoardHandler::getCardFromId(std::optional<int> id) const {
  if (!id) {
    console::log("BoardHandler:getCardFromId: no id given");
    console::traceback();
    return nullptr;
  }
  for (const auto& card : layout->getWholeFormation()) {
    if (card->id == *id) return card;
  }
  return nullptr;
}

bool BoardHandler::cardIsClickable(int id) const {
  auto card = getCardFromId(id);
  return card && card->selectable;
}

void BoardHandler::setCardSelected(int id, bool flag) {
  if (auto card = getCardFromId(id)) card->selected = flag;
}

void BoardHandler::unselectAllCards() {
  for (const auto& card : layout->getWholeFormation()) card->selected = false;
}

void BoardHandler::sendUnselectAllCards() { send(Message(MsgTypes::unselectAllCards)); }

std::string BoardHandler::getAllSelectedCardIds() const {
  CardList selected;
  for (const auto& card : layout->getWholeFormation()) {
    if (card->selected) selected.push_back(card);
  }
  return cardIds::join(selected);
}

void BoardHandler::updateOpenCards() { layout->updateOpenCards(); }

std::string BoardHandler::getAllOpenCardIds() const {
  CardList open;
  for (const auto& card : layout->getWholeFormation()) {
    if (card->selectable) open.push_back(card);
  }
  return cardIds::join(open);
}

void BoardHandler::sendUpdateOpenCards() {
  send(Message(MsgTypes::updateOpenCards, Table::make({{"openCardIds", getAllOpenCardIds()}})));
}

std::vector<int> BoardHandler::getOpenPointValues() const {
  std::vector<int> values;
  for (const auto& card : layout->getWholeFormation()) {
    if (card->selectable) values.push_back(card->pointvalue);
  }
  return values;
}

// Ids the layout cannot remove are left out of the result. Open cards are not recomputed and
// nothing is sent; that is left to the caller.
std::string BoardHandler::removeCardsFromId(std::string_view ids) {
  std::vector<int> removed;
  for (int id : cardIds::parse(ids)) {
    if (layout->removeCardUsingId(id)) removed.push_back(id);
  }
  return cardIds::join(removed);
}

std::string BoardHandler::removeCardsFromId(int id) { return removeCardsFromId(std::to_string(id)); }

CardList BoardHandler::getHandCards() const {
  CardList hand;
  if (layout->getHand1()) hand.push_back(layout->getHand1());
  if (layout->getHand2()) hand.push_back(layout->getHand2());
  return hand;
}

bool BoardHandler::confirmPossibleMove() const {
  if (!deck->empty()) return true;
  // Each open card counts once: 4 and 7 make 11, while a lone pair of 5s does not.
  return FindPermutation::DoIt(getOpenPointValues(), kTarget);
}

void BoardHandler::shuffleCards(RerollView& view) {
  for (const auto& card : layout->getWholeFormation()) {
    if (!view.hasCardView(card->id)) continue;
    // Suit is drawn before face, and skipped cards draw nothing; changing either gives other cards
    // for the same seed.
    const int suit = random().integer(1, SuitEnum::NUM_SUITS);
    const int face = random().integer(1, FaceValueEnum::NUM_FACEVALUES);
    card->update(suit, face);
    view.cardRerolled(*card);
  }
}

}  // namespace bw
