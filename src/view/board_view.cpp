/*
 * Moves card views from the pile to the hand places and the formation, and takes them off after a
 * match, a burn or a hammer strike. takeFromPile enters a view in cardsOnBoardById, timeline
 * tweens carry it about, and takeOffBoard drops it from the table and the card layer together.
 * Steps that must wait for an animation go through later. Views marked removing are passed over
 * when cards are opened, settled or matched. initDeck has to run first, because it makes the pile
 * and card layer that takeFromPile needs.
 */
#include "view/board_view.h"

#include <algorithm>
#include <set>

#include "cards/card_ids.h"
#include "core/console.h"
#include "data/state.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "display/display.h"
#include "services/random.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"
#include "tween/easing/bounce.h"
#include "kit/timing.h"

namespace bw {

namespace {
// Drawing order in the card layer (see restingZ).
constexpr int kHandZ = 1000;
constexpr int kMovingZ = 2000;
constexpr int kLeavingZ = 3000;
}  // namespace

BoardView::BoardView(const GameData& data, BoardViewHost& host) : gameview(host), gamedata(data) {
  setName("boardview");
  deck_base = Sprite::create("DeckBase.png");
  deck_base->setName("deckBase");
  deck_base->setAnchor(0, 1);
  deck_base->setPosition(gamedata.deckX, gamedata.deckY);
  addChild(deck_base);
}

BoardView::~BoardView() = default;

// Runs f after the given ticks unless the board has gone by then. Callers capture a bare this, so
// the token is tested before f runs; alive_ is the only strong reference and dies with the board.
template <class F>
void BoardView::later(long long ticks, F f) {
  gameview.taskList().add(ticks, [token = std::weak_ptr<int>(alive_), f = std::move(f)] {
    if (!token.expired()) f();
  });
}

int BoardView::randomInRange(int n) { return random().integer(-n, n); }

// Rows and columns count from 1, so the formation's start values lie one spacing before the first
// card: row 1, column 1 lands at start plus one spacing each way.
Point BoardView::formationPosition(int row, int col) const {
  return {gamedata.formationStartX + col * gamedata.formationColSpacing,
          gamedata.formationStartY + row * gamedata.formationRowSpacing};
}

Point BoardView::handPosition(int hand) const {
  return {hand == 1 ? gamedata.deckSlot1X : gamedata.deckSlot2X, gamedata.deckY};
}

// Row 2, column 3 gives 43 and row 3, column 1 gives 61, so the lower row lies on top. This holds
// up to 20 columns; column 21 would tie with column 1 of the next row.
int BoardView::restingZ(int row, int col) { return row * 20 + col; }

void BoardView::settle(const CardViewPtr& card, int z) {
  if (cardSprite && card->parent() == cardSprite.get()) card->setZOrder(z);
}

// The handler holds the board and the card weakly, so a move that ends after either is gone does
// nothing. A card marked removing keeps its raised place and isn't dropped behind others while it
// leaves.
Handler BoardView::settleWhenThere(const CardViewPtr& card, int z, bool plate) {
  std::weak_ptr<Node> self = weak_from_this();
  std::weak_ptr<Node> weakCard = card;
  return Handler([self, weakCard, z, plate] {
    auto board = std::static_pointer_cast<BoardView>(self.lock());
    auto c = std::static_pointer_cast<CardView>(weakCard.lock());
    if (!board || !c || c->removing) return;
    if (plate) c->showBase();
    board->settle(c, z);
  });
}

// --- the deck --------------------------------------------------------------------------

void BoardView::initDeck(const CardListPtr& deck) {
  if (deck_controller) deck_controller->removeFromParent();
  std::weak_ptr<Node> self = weak_from_this();
  deck_controller = std::make_shared<DeckController>(
      deck, gamedata, gameview.timelinePtr(), [self](const CardViewPtr& card) {
        // The card's tap travels as a cardIsClicked message through the game.
        if (auto board = std::static_pointer_cast<BoardView>(self.lock())) {
          board->gameview.game().sendMessage(
              Message(MsgTypes::cardIsClicked, Table::make({{"card", Value::fromObject(card)}})));
        }
      });
  deck_controller->addHitSpriteCallbacks({}, {}, [self] {
    if (auto board = std::static_pointer_cast<BoardView>(self.lock())) board->onDeckIsClicked();
  });
  deck_controller->disableInteraction();
  // Drawn between the deck base and the card layer.
  addChildAt(deck_controller, getChildIndex(deck_base) + 1);
  cardsOnBoardById.clear();
  cardsOnBoardCount_ = 0;
  // Made once and reused by later decks; each new pile is inserted just above the deck base and so
  // stays under this layer.
  if (!cardSprite) {
    cardSprite = Node::create();
    cardSprite->setName("cards");
    addChild(cardSprite);
  }
  hideDeckBase();
  // The pile drops into place.
  deck_controller->setAlpha(0);
  deck_controller->setScale(1.4);
  gameview.timelinePtr()->append(TweenLite::make(
      deck_controller, Timing::DECK_BRING_IN_FRAMES,
      {.to = {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}}, .ease = Bounce::easeOut}));
}

// Puts the pile's next view on the card layer, at the spot it had in the pile, and enters it under
// the id. Returns null before initDeck or when the pile is empty, so callers test the result.
CardViewPtr BoardView::takeFromPile(int id) {
  if (!deck_controller || !cardSprite) return nullptr;
  CardViewPtr card = deck_controller->popNextCard();
  const Point offset = deck_controller->popNextPosition();
  if (!card) {
    console::log("BoardView: the pile is empty, no card view for id " + std::to_string(id));
    return nullptr;
  }
  if (auto old = cardsOnBoardById.find(id); old != cardsOnBoardById.end() && old->second) {
    // Ids are unique on a board; a second card under one id replaces the first's entry.
    console::log("BoardView: id " + std::to_string(id) + " is on the board already");
    takeOffBoard(id);
  }
  card->setPosition(gamedata.deckX + offset.x, gamedata.deckY + offset.y);
  card->setId(id);
  card->setName("card" + std::to_string(id));
  cardSprite->addChild(card, kMovingZ);
  cardsOnBoardById[id] = card;
  ++cardsOnBoardCount_;
  return card;
}

// The view and its graphic clip are separate tween targets, so both are cleared. The local pointer
// keeps the view alive while the layer and the table let go of it. An id already taken off is
// ignored, so a second delayed call changes nothing.
void BoardView::takeOffBoard(int id) {
  auto it = cardsOnBoardById.find(id);
  if (it == cardsOnBoardById.end() || !it->second) return;
  CardViewPtr card = it->second;
  if (!cardSprite || card->parent() != cardSprite.get()) return;
  TweenLite::killTweensOf(card.get());
  card->killAllTweens();
  card->setEnabled(false);
  cardSprite->removeChild(card);
  cardsOnBoardById.erase(it);
  --cardsOnBoardCount_;
}

void BoardView::initLayout(const CardLayout& layout, int /*round*/) {
  for (int row = 1; row <= layout.rows(); ++row) {
    for (int col = 1; col <= layout.columns(row); ++col) {
      const CardPtr card = layout.cardAt(row, col);
      // Id 0 marks an empty place and uses up no card from the pile.
      if (!card || card->id == 0) continue;
      CardViewPtr view = takeFromPile(card->id);
      if (!view) continue;
      view->setPosition(formationPosition(row, col));
      view->showBase();
      view->turnFaceUp();
      settle(view, restingZ(row, col));
    }
  }
}

// Only a move to the first hand place draws a view from the pile; the other destinations need one
// already on the board and do nothing without it.
void BoardView::moveCard(int id, const std::string& /*from*/, const std::string& to, int row, int col) {
  auto& timeline = *gameview.timelinePtr();
  if (to == MsgTypes::NAME_HAND1) {
    CardViewPtr card = takeFromPile(id);
    if (!card) return;
    card->hideBase();
    const Point p = handPosition(1);
    timeline.append(TweenLite::make(card, Timing::CARD_DEAL_FRAMES,
                                    {.to = {{"x", p.x}, {"y", p.y}},
                                     .onComplete = settleWhenThere(card, kHandZ)}));
    later(Timing::HAND_FLIP_DELAY_TICKS, [card] { card->flip(); });
    // The id is looked up again when the time comes, so a card taken off or marked removing in the
    // meantime isn't opened to taps.
    later(Timing::HAND_ENABLE_DELAY_TICKS, [this, id] {
      if (CardViewPtr c = getCardOnBoardFromId(id); c && !c->removing) enableCardView(c);
    });
    return;
  }
  CardViewPtr card = getCardOnBoardFromId(id);
  if (!card) return;
  if (to == MsgTypes::NAME_HAND2) {
    const Point p = handPosition(2);
    timeline.append(TweenLite::make(card, Timing::CARD_DEAL_FRAMES, {.to = {{"x", p.x}, {"y", p.y}}}));
  } else if (to == MsgTypes::NAME_FORMATION) {
    const Point p = formationPosition(row, col);
    const int z = restingZ(row, col);
    // Lifted above the grid for the flight; the handler then drops it to its resting place and
    // shows the plate hidden at the deal.
    card->setZOrder(kMovingZ);
    timeline.append(TweenLite::make(card, Timing::CARD_DEAL_FRAMES,
                                    {.to = {{"x", p.x}, {"y", p.y}}, .onComplete = settleWhenThere(card, z, true)}));
  } else if (to == MsgTypes::NAME_BURN) {
    flyOff(card);
    later(Timing::CARD_BURN_FRAMES, [this, id] { takeOffBoard(id); });
  }
}

// Earlier tweens are killed first, since a move still running would pull x and y against the
// flight to kBurnTarget.
void BoardView::flyOff(const CardViewPtr& card) {
  TweenLite::killTweensOf(card.get());
  card->setZOrder(kLeavingZ);
  gameview.timelinePtr()->append(TweenLite::make(
      card, Timing::CARD_BURN_FRAMES, {.to = {{"alpha", 0}, {"x", kBurnTarget.x}, {"y", kBurnTarget.y}}}));
}

// --- selection and the hammer ----------------------------------------------------------

void BoardView::selectCard(int id) {
  CardViewPtr card = getCardOnBoardFromId(id);
  if (!card) return;
  if (gameview.game().handlerType == "hammer") {
    strikeWithHammer(card);
    return;
  }
  card->onSelectCard();
}

void BoardView::deselectCard(int id) {
  CardViewPtr card = getCardOnBoardFromId(id);
  if (!card) return;
  if (gameview.game().handlerType == "hammer") {
    strikeWithHammer(card);
    return;
  }
  card->onDeselectCard();
}

// Marking the card removing keeps enableOrDisableCards from touching it during the flight. Setting
// handlerType back to none limits the hammer to one strike. The rules lose the card only when
// destroyHammeredCard runs afterwards.
void BoardView::strikeWithHammer(const CardViewPtr& card) {
  gameview.playEffect(SoundMaster::FX_HAMMER);
  card->hideBase();
  card->setEnabled(false);
  card->removing = true;
  flyOff(card);
  const int id = card->id;
  later(Timing::CARD_BURN_FRAMES, [this, id] { destroyHammeredCard(id); });
  gameview.game().handlerType = "none";
}

// The view goes first, then the rules' card. The open cards are worked out after
// removeCardsFromId, so that they reflect the gap, and are sent last. Without an engine or a board
// handler only the view is removed.
void BoardView::destroyHammeredCard(int id) {
  takeOffBoard(id);
  Game& game = gameview.game();
  if (!game.gameEngine) return;
  GameEngine& engine = *game.gameEngine;
  BoardHandler* board = engine.board_handler();
  if (!board) return;
  board->removeCardsFromId(id);
  engine.setGameMode(State::MODE_DEALING);
  board->updateOpenCards();
  board->sendUpdateOpenCards();
}

void BoardView::deselectAllCards() {
  for (const auto& [id, card] : cardsOnBoardById) {
    if (card && card->isSelected()) card->onDeselectCard();
  }
}

// --- open and closed cards -------------------------------------------------------------

void BoardView::enableCardView(const CardViewPtr& card) {
  card->toggleSymbol(true);
  card->setBaseFrame(1);
  if (!card->is_selectable) {
    card->is_selectable = true;
    card->setEnabled(true);
  }
}

void BoardView::disableCardView(const CardViewPtr& card) {
  card->toggleSymbol(false);
  disableCardView2(card);
}

// Closes a card without changing its tint, so matched cards leave in the colour they had.
void BoardView::disableCardView2(const CardViewPtr& card) {
  card->setBaseFrame(2);
  card->onDeselectCard();
  if (card->is_selectable) {
    card->is_selectable = false;
    card->setEnabled(false);
  }
}

// Listed cards open and the rest close: with 3, 5 and 7 on the board and only 3 and 7 listed, 5 is
// greyed and loses its selection. A listed card that is selected stays as it is. Cards being
// removed are skipped, because closing them would cut their animation short.
void BoardView::enableOrDisableCards(const std::string& openIds) {
  const std::vector<int> list = cardIds::parse(openIds);
  const std::set<int> open(list.begin(), list.end());
  for (const auto& [id, card] : cardsOnBoardById) {
    if (!card || card->removing) continue;
    if (open.count(id)) {
      if (!card->isSelected()) enableCardView(card);
    } else {
      disableCardView(card);
    }
  }
}

void BoardView::enableBoard() {
  enabled = true;
  enableDeck();
}

void BoardView::disableBoard() {
  enabled = false;
  disableDeck();
}

// Switches only the pile's touch area; while enabled is false, onDeckIsClicked still drops the
// tap.
void BoardView::enableDeck() {
  if (deck_controller) deck_controller->enableInteraction();
}

void BoardView::disableDeck() {
  if (deck_controller) deck_controller->disableInteraction();
}

bool BoardView::deckTakesTaps() const {
  return enabled && deck_controller && deck_controller->interactionEnabled();
}

void BoardView::removeAllClickAreas() {
  disableDeck();
  for (const auto& [id, card] : cardsOnBoardById) {
    if (card) card->setEnabled(false);
  }
}

void BoardView::hideDeckBase() { deck_base->setVisible(false); }

void BoardView::showDeckBase() { deck_base->setVisible(true); }

// --- matches ---------------------------------------------------------------------------

void BoardView::removeMatchedCards(const std::string& ids) {
  for (int id : cardIds::parse(ids)) {
    CardViewPtr card = getCardOnBoardFromId(id);
    if (!card || card->removing) continue;
    // Has to precede removeAfterMatch: it calls onDeselectCard, which kills the clip's tweens and
    // would stop the removal animation at once.
    disableCardView2(card);
    card->removing = true;
    card->removeAfterMatch(Timing::CARD_REMOVE_FRAMES);
    later(Timing::CARD_TAKE_OFF_TICKS, [this, id] { takeOffBoard(id); });
    card->hideBase();
  }
}

// --- lookups and taps ------------------------------------------------------------------

CardViewPtr BoardView::getCardOnBoardFromId(int id) const {
  auto it = cardsOnBoardById.find(id);
  return it == cardsOnBoardById.end() ? nullptr : it->second;
}

int BoardView::getIdOfTopCardOnDeck() const { return deck_controller ? deck_controller->getIdOfTopCard() : -1; }

std::vector<CardViewPtr> BoardView::getAllCardsInDeck() const {
  return deck_controller ? deck_controller->getAllCardsInDeck() : std::vector<CardViewPtr>{};
}

void BoardView::showTopTwoCards() {
  if (deck_controller) deck_controller->showTopTwoCards();
}

void BoardView::addAllDecksCardsToView() {
  if (deck_controller) deck_controller->addAllDecksCardsToView();
}

void BoardView::onCardIsClicked(const CardViewPtr& card) {
  if (!card || card->flipping || !enabled) return;
  gameview.onCardIsClicked(card);
}

void BoardView::onDeckIsClicked() {
  if (!enabled) return;
  gameview.onDeckIsClicked();
  // The host queues the tap as a command, so the pile still holds the card about to be dealt; a
  // count of 1 means this tap takes the last one.
  if (deck_controller && deck_controller->getNumberOfCardsInDeck() == 1) hideDeckBase();
}

bool BoardView::hasCardView(int id) const { return getCardOnBoardFromId(id) != nullptr; }

// Covers the change of face with a cloud puff that rides on the view as its child. forceSymbol
// leaves the tint alone, so a covered card stays grey with its new face.
void BoardView::cardRerolled(const Card& card) {
  CardViewPtr view = getCardOnBoardFromId(card.id);
  if (!view) return;
  NodePtr puff = display::newSprite("CloudPuff");
  auto clip = std::dynamic_pointer_cast<SpriteObject>(puff);
  puff->setPosition(40, -80);
  view->addChild(puff);
  if (clip) {
    clip->setSequence("normal");
    clip->gotoAndStop(0);
  }
  view->forceSymbol(card.suit, card.facevalue);
  std::weak_ptr<Node> weakPuff = puff;
  gameview.timelinePtr()->append(TweenLite::make(puff, Timing::CLOUD_PUFF_FRAMES,
                                                 {.to = {{"frame", 14}}, .onComplete = Handler([weakPuff] {
                                                    if (auto p = weakPuff.lock()) p->removeFromParent();
                                                  })}));
}

}  // namespace bw
