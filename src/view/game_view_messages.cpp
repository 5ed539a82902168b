// The game screen's side of the rules' messages: one listener per message type, and what
// each of the messages that change the board, the clock or the result does on the screen.
#include "view/game_view.h"

#include <algorithm>
#include <cmath>

#include "kit/announce.h"
#include "core/list_helpers.h"
#include "game/game_engine.h"
#include "progress/hand_over.h"
#include "locales/strings.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"
#include "tween/easing/linear.h"
#include "view/demo_player.h"
#include "view/replay_player.h"
#include "kit/dialogs.h"
#include "view/keyboard_focus.h"
#include "kit/timing.h"

namespace bw {

// Wraps each handler in the same guard. The lambda holds a weak token of alive_, not the view, and
// tests it first because reading destroyed_ goes through this, which is no longer valid once the
// view is gone. destroyed_ covers the time between destroy() and the destructor, when the token
// still lives but the screen is already off the stage.
template <class F>
void GameView::listen(const MsgType& type, F onPayload) {
  game_->addMessageListener(type, [this, token = std::weak_ptr<int>(alive_), onPayload](const Value& payload) {
    if (token.expired() || destroyed_) return;
    onPayload(payload);
  });
}

namespace {
const Value& field(const Value& payload, const char* name) {
  // Static, so that the reference returned for a payload that is no table still points at
  // something after the call.
  static const Value nil;
  TablePtr t = payload.asTable();
  return t ? t->get(name) : nil;
}
}  // namespace

// Runs in the constructor, before build() starts the game, because gameStarted itself is what
// leads to init(). The board handlers test boardview, so a message that comes before init() is
// dropped.
void GameView::registerListeners() {
  listen(MsgTypes::gameStarted, [this](const Value&) { init(); });
  listen(MsgTypes::newLayout, [this](const Value& p) { onNewLayout(p); });
  listen(MsgTypes::newDeck, [this](const Value& p) { onNewDeck(p); });
  listen(MsgTypes::selectCard, [this](const Value& p) {
    if (!boardview) return;
    boardview->selectCard(static_cast<int>(field(p, "id").asInt(-1)));
    // The selection must change first: refreshSelectionTotal() adds up the cards now marked
    // selected, updates the label and returns the sum, so the spoken and the shown totals agree.
    // With cards worth 4 and 3 selected it says 7 of 11.
    announce::sayKey("SPEAK_TOTAL", {refreshSelectionTotal(), 11});
  });
  listen(MsgTypes::deselectCard, [this](const Value& p) {
    if (!boardview) return;
    boardview->deselectCard(static_cast<int>(std::floor(field(p, "id").asNumber(-1))));
    announce::sayKey("SPEAK_TOTAL", {refreshSelectionTotal(), 11});
  });
  listen(MsgTypes::unselectAllCards, [this](const Value&) {
    if (!boardview) return;
    boardview->deselectAllCards();
    refreshSelectionTotal();
  });
  listen(MsgTypes::enableInput, [this](const Value& p) {
    if (!boardview) return;
    // From here on openPause() and holdForDialog() may hold the engine, and dealt cards are
    // spoken.
    playBegun_ = true;
    boardview->enableBoard();
    // Without a payload there is no list of open cards to apply, so the cards stay as
    // enableBoard() left them.
    if (!p.isNil()) boardview->enableOrDisableCards(field(p, "openCardIds").asString());
    refreshSelectionTotal();
  });
  listen(MsgTypes::disableInput, [this](const Value&) {
    if (boardview) boardview->disableBoard();
  });
  listen(MsgTypes::disableDeck, [this](const Value&) {
    if (boardview) boardview->disableDeck();
  });
  listen(MsgTypes::updateOpenCards, [this](const Value& p) {
    if (!boardview) return;
    boardview->enableOrDisableCards(field(p, "openCardIds").asString());
    refreshSelectionTotal();
  });
  listen(MsgTypes::removeCardsWithId, [this](const Value& p) { onRemoveCards(p); });
  listen(MsgTypes::moveCard, [this](const Value& p) { onMoveCard(p); });
  listen(MsgTypes::winRound, [this](const Value& p) { onWinRound(p); });
  listen(MsgTypes::loseRound, [this](const Value&) {
    if (!boardview) return;
    setDecided();
    playEffect(SoundMaster::LEVEL_FAIL);
  });
  listen(MsgTypes::updateTicksLeft, [this](const Value& p) { onTicksLeft(p); });
  listen(MsgTypes::gameOver, [this](const Value&) {
    if (!boardview) return;
    setDecided();
    boardview->removeAllClickAreas();
  });
  listen(MsgTypes::cardIsClicked, [this](const Value& p) {
    if (boardview) boardview->onCardIsClicked(field(p, "card").object<CardView>());
  });
  listen(MsgTypes::selectRefused, [this](const Value& p) {
    if (!boardview) return;
    if (CardViewPtr card = boardview->getCardOnBoardFromId(static_cast<int>(field(p, "id").asInt(-1)))) card->shake();
    flashSelectionTotal();
    // Refreshing after the flash keeps the red, since it sets the text and visibility but not the
    // colour. The tapped card is not selected here: with 8 selected and a 5 refused, the total
    // stays 8.
    announce::sayKey("SPEAK_TOTAL_REFUSED", {refreshSelectionTotal(), 11});
  });
  // The time-match bonus has nothing to show.
  listen(MsgTypes::updateTimeBonus, [](const Value&) {});
}

// --- the rules' messages ---------------------------------------------------------------

void GameView::showDeckCount() {
  // Only the shown number is held at zero; the field keeps its own value.
  if (backdrop_controller) backdrop_controller->setDeckCount(std::max(0, cardsRemainingInDeck_));
}

void GameView::onNewDeck(const Value& payload) {
  if (!boardview) return;
  CardListPtr deck = field(payload, "deck").object<CardList>();
  if (!deck) deck = std::make_shared<CardList>();
  // Counts the whole deck, the cards about to be laid out included; onNewLayout() takes those off.
  // A deck of 52 and a layout of 28 leave 24, so newDeck has to come before newLayout.
  cardsRemainingInDeck_ = static_cast<int>(deck->size());
  showDeckCount();
  boardview->initDeck(deck);
}

void GameView::onNewLayout(const Value& payload) {
  if (!boardview) return;
  auto layout = field(payload, "layout").object<CardLayout>();
  cardsRemainingInDeck_ -= static_cast<int>(field(payload, "layoutSize").asInt(0));
  showDeckCount();
  // Needs no test of its own: init() makes the backdrop controller before the board view, so a
  // board view means there is one.
  backdrop_controller->setRound(static_cast<int>(field(payload, "round").asInt(1)));
  if (layout) boardview->initLayout(*layout, static_cast<int>(field(payload, "round").asInt(1)));
}

void GameView::onMoveCard(const Value& payload) {
  if (!boardview) return;
  auto card = field(payload, "card").object<Card>();
  if (!card) return;
  const std::string from = field(payload, "from").asString();
  boardview->moveCard(card->id, from, field(payload, "to").asString(), static_cast<int>(field(payload, "row").asInt(-1)),
                      static_cast<int>(field(payload, "col").asInt(-1)));
  // Only a card drawn from the deck lowers the count; moves between other places leave it alone.
  if (from == MsgTypes::NAME_DECK) {
    --cardsRemainingInDeck_;
    showDeckCount();
    if (cardsRemainingInDeck_ <= 0) boardview->disableDeck();
    // A deal the player asked for is heard: which card came.
    if (playBegun_) {
      announce::sayKey("SPEAK_DEALT", {strings::replace("SPEAK_RANK_" + std::to_string(card->facevalue)),
                                       strings::replace("SPEAK_SUIT_" + std::to_string(card->suit))});
    }
  }
  refreshSelectionTotal();
}

void GameView::onRemoveCards(const Value& payload) {
  if (!boardview) return;
  const std::string ids = field(payload, "ids").asString();
  const std::string scores = field(payload, "scores").asString();
  const int bonus = static_cast<int>(field(payload, "bonus").asInt(0));
  const int jewel = static_cast<int>(field(payload, "jewel").asInt(0));
  const int highestRow = static_cast<int>(field(payload, "highestRow").asInt(0));
  boardview->createCardScorePops(ids, scores, jewel, bonus);
  boardview->removeMatchedCards(ids);
  // Rows 1 to 8 have a sound of their own; anything else, a missing row read as 0 included, plays
  // MATCH_9.
  playEffect(highestRow >= 1 && highestRow <= 8 ? SoundMaster::matchEffect(highestRow) : SoundMaster::MATCH_9);
  int total = bonus;
  // The scores come as one comma-separated text, one number after another. "10,20" with a bonus of
  // 5 gives 35, which is both counted up on the display and spoken.
  for (double s : text::splitNumbers(scores, ",")) total += static_cast<int>(s);
  increaseScore(total, jewel);
  refreshSelectionTotal();
  announce::sayKey("SPEAK_MATCH", {total});
}

void GameView::onTicksLeft(const Value& payload) {
  if (!backdrop_controller) return;
  const int seconds = static_cast<int>(field(payload, "secondsLeft").asInt(0));
  // Lets through only a change of the whole second, so a repeated reading cannot sound a warning
  // twice. As the field starts at 0, a first reading of 0 does nothing either.
  if (seconds == secondsLeft_) return;
  secondsLeft_ = seconds;
  if (seconds == 6) backdrop_controller->animateClock();
  // The clock's warnings are heard in words too.
  if (seconds == 6) announce::sayKey("SPEAK_SECONDS_LEFT", {seconds});
  if (seconds > 0 && seconds < 6) announce::say(std::to_string(seconds));
  // Counting down: 7 only updates the read-out; 6 starts the clock animation and the warning
  // sound; 5 to 1 repeat the sound; 0 stops the animation and plays TIME_UP instead.
  if (seconds <= 6) {
    if (seconds <= 0) {
      backdrop_controller->stopAnimateClock();
      playEffect(SoundMaster::TIME_UP);
    } else {
      playEffect(SoundMaster::TIME_WARNING);
    }
  }
  updateTime(seconds, seconds <= 6);
}

void GameView::onWinRound(const Value& payload) {
  if (!boardview) return;
  setDecided();
  won_ = true;
  // The win's records are written now, not when its popup shows: the results are final
  // (the clearance bonus is in), and the wait before the popup may be cut short. A daily
  // deal leaves the level's own records alone.
  if (!recorded_ && game_->gameEngine && game_->daily().empty()) {
    const ResultsVO results = game_->gameEngine->getResults();
    // The kept outcome is handed to the result popup, and it stops onQuit() from recording the
    // same win again.
    if (results.wonGame) recorded_ = progress::recordResult(game_->keyValueStore(), game_->level(), results);
  }
  const int bonus = static_cast<int>(field(payload, "bonus").asInt(0));
  if (bonus > 0) {
    auto deck = field(payload, "cardsInDeck").object<CardList>();
    auto hand = field(payload, "cardsInHand").object<CardList>();
    const int n = deck ? static_cast<int>(deck->size()) : 0;
    // The pile's card views from the top down.
    std::vector<CardViewPtr> pile = boardview->getAllCardsInDeck();
    std::reverse(pile.begin(), pile.end());
    std::weak_ptr<int> token = alive_;
    // Bounded by both the rules' deck and the card views, so a difference in size cannot read past
    // the pile.
    for (int k = 1; k <= n && k <= static_cast<int>(pile.size()); ++k) {
      CardViewPtr card = pile[static_cast<std::size_t>(k - 1)];
      // The sounds go round from 1 to 9. With n = 12, the tenth card (k = 10) leaves 2 in the deck
      // and plays effect 1 again.
      const int left = n - k, effect = ((k - 1) % 9) + 1;
      tasks().add(Timing::BONUS_FIRST_DELAY_TICKS + k * Timing::BONUS_SPACING_TICKS, [this, token, card, left, effect] {
        if (!token.expired()) flyDeckCard(card, left, effect);
      });
    }
    if (hand) {
      for (const CardPtr& c : *hand) {
        CardViewPtr card = boardview->getCardOnBoardFromId(c->id);
        if (!card) continue;
        // All hand cards fly together, one spacing before the first deck card, whose delay already
        // includes k = 1.
        tasks().add(Timing::BONUS_FIRST_DELAY_TICKS, [this, token, card] {
          if (!token.expired()) flyHandCard(card);
        });
      }
    }
    boardview->addAllDecksCardsToView();
  }
  playEffect(SoundMaster::LEVEL_WIN);
}

void GameView::flyDeckCard(const CardViewPtr& card, int cardsLeft, int effectNumber) {
  if (!boardview) return;
  boardview->createBonusScorePop(std::to_string(gamedata_->SCORE_CLEARANCE_BONUS), gamedata_->deckX);
  increaseScoreNow(gamedata_->SCORE_CLEARANCE_BONUS);
  timeline().append(TweenLite::make(card, Timing::BONUS_DECK_FLIGHT_FRAMES,
                                    {.to = {{"alpha", 0},
                                            {"y", card->y() - 150},
                                            {"x", card->x() + BoardView::randomInRange(10)}},
                                     .ease = Linear::easeOut}));
  // Set from the schedule, not counted down, so the counter follows the flights whatever it held
  // before.
  cardsRemainingInDeck_ = cardsLeft;
  showDeckCount();
  if (cardsLeft == 0) boardview->hideDeckBase();
  playEffect(SoundMaster::bonusEffect(effectNumber));
}

// Like flyDeckCard(), but the score pops up at the card's own place, the deck count is untouched,
// and the sound is the same for each card because they leave at once.
void GameView::flyHandCard(const CardViewPtr& card) {
  if (!boardview) return;
  boardview->createBonusScorePop(std::to_string(gamedata_->SCORE_CLEARANCE_BONUS), card->x());
  increaseScoreNow(gamedata_->SCORE_CLEARANCE_BONUS);
  timeline().append(TweenLite::make(card, Timing::BONUS_HAND_FLIGHT_FRAMES,
                                    {.to = {{"alpha", 0}, {"y", card->y() - 150}}, .ease = Linear::easeOut}));
  playEffect(SoundMaster::BONUS_1);
}

// Called on a win, a loss and gameOver, so it may run more than once per level. It blocks the
// pause panel and keyboard play, and the next refreshSelectionTotal() hides the total.
void GameView::setDecided() {
  decided_ = true;
  if (focus_) focus_->hide();
}

}  // namespace bw
