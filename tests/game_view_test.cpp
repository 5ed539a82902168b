// The game screen in-process, on the build's own layouts and art: the read-outs' count-ups
// and clock text, the deck's extra cards, a card's turn and taps, messages the board has
// no card for, a second end of the game, a match's sound, pops and jewels, open-card
// updates, the clearance-bonus flights, and leaving the screen in the middle of
// everything.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core_load.h"
#include "cards/card.h"
#include "data/state.h"
#include "core/state_machine.h"
#include "data/game_data.h"
#include "front_screen_world.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "core/frame_update.h"
#include "display/actions.h"
#include "display/label.h"
#include "display/scene_revision.h"
#include "services/sqlite_store.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"
#include "screen_footprint.h"
#include "view/backdrop_controller.h"
#include "view/board_view.h"
#include "view/card_view.h"
#include "view/deck_controller.h"
#include "view/game_view.h"
#include "view/result_popup.h"
#include "view/keyboard_focus.h"
#include "kit/timing.h"
#include "core/support.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

using test_support::ScreenFootprint;

class GameScreenTest : public test_support::FrontScreenWorld {
 protected:
  void SetUp() override {
    FrontScreenWorld::SetUp();
    Message::setTemplates(MsgTypes::all);
    store_.setInt("tipshow", 1);
    State::USER_DATA = {};
    readWallet();
    machine_.setBuilder(GameState::GAME, [this] {
      auto game = std::make_shared<Game>(gameData(), GameSetup{.seed = 7, .level = level_, .daily = daily_});
      auto view = std::make_shared<GameView>(gameData(), game);
      view_ = view;
      return view;
    });
    machine_.changeState(GameState::WORLDMAP);
    frames(3);
  }
  void TearDown() override {
    view_.reset();
    FrontScreenWorld::TearDown();
  }

  // Level `level` of seed 7 on show, its cards in play.
  GameView& play(int level) {
    level_ = level;
    machine_.changeState(GameState::GAME);
    frames(12);
    auto view = view_.lock();
    EXPECT_TRUE(view && view->built()) << [this] {
      std::string all;
      for (const auto& l : console_.lines()) all += l + "\n";
      return all;
    }();
    return *view;
  }
  void leave() {
    machine_.changeState(GameState::WORLDMAP);
    frames(3);
  }
  static void send(GameView& view, const MsgType& type, TablePtr payload = nullptr) {
    view.game().sendMessage(payload ? Message(type, payload) : Message(type));
  }
  // Level 1's two cards tapped: the game is won and its result not yet shown.
  void winLevelOne(GameView& view) {
    frames(20);
    const NodePtr first = named("card1"), second = named("card2");
    ASSERT_TRUE(first && second);
    tap(findBelow(first, "hit"));
    frames(1);
    tap(findBelow(second, "hit"));
    frames(5);
    ASSERT_TRUE(view.game().gameEngine->getResults().wonGame);
  }
  // The rules stand still, so that only the messages a test sends move the board.
  static void holdTheRules(GameView& view) { view.game().gameEngine->setGameMode(State::MODE_WAIT); }
  int played(const std::string& file) const {
    const auto all = effects();
    return static_cast<int>(std::count(all.begin(), all.end(), file));
  }

  int level_ = 2;
  std::string daily_;  // set: the level is played as that date's daily deal
  std::weak_ptr<GameView> view_;
};

// --- the read-outs ---------------------------------------------------------------------

TEST_F(GameScreenTest, TheClockReadsMinutesAndSecondsWithLeadingZeros) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{151, "02:31"}, {5, "00:05"}, {600, "10:00"}, {0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {-3, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(BackdropController::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(GameScreenTest, ScoreCountsThatOverlapEndAtTheirSumAndNeverRunBackwards) {
  GameView& view = play(2);
  holdTheRules(view);
  BackdropController& backdrop = *view.backdrop();
  // Three increases within 16 frames, and a coin change in the middle of them.
  std::vector<double> shown;
  backdrop.incScore(300);
  for (int i = 0; i < 5; ++i, frames(1)) shown.push_back(backdrop.runningScore());
  backdrop.incScore(200);
  backdrop.incCoinNum(40);
  for (int i = 0; i < 5; ++i, frames(1)) shown.push_back(backdrop.runningScore());
  backdrop.incScore(500);
  for (int i = 0; i < 20; ++i, frames(1)) shown.push_back(backdrop.runningScore());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 1000);
  EXPECT_EQ(backdrop.score(), 1000);
  // The coin count ran to its end beside the score count.
  EXPECT_EQ(backdrop.runningCoin(), 40);
  EXPECT_EQ(State::USER_DATA.coin, 40);
  // Spending every coin counts the coin label down to 0.
  backdrop.incCoinNum(-40);
  frames(17);
  EXPECT_EQ(backdrop.runningCoin(), 0);
  leave();
}

// --- the deck --------------------------------------------------------------------------

TEST_F(GameScreenTest, ExtraCardsGoUnderThePileWithIdsFromOneThousandNeverRepeated) {
  GameData data;
  auto deck = std::make_shared<CardList>();
  for (int id = 1; id <= 3; ++id) deck->push_back(Card::make(id + 1, 1, id));
  auto timeline = Timeline::make();
  DeckController pile(deck, data, timeline, {});
  pile.createExtraCards(5);
  pile.createExtraCards(5);
  std::vector<int> ids;
  for (const auto& card : pile.getAllCardsInDeck()) ids.push_back(card->id);
  // Bottom first: the ten extra cards below the three of the level, the latest lowest.
  EXPECT_EQ(ids, (std::vector<int>{1009, 1008, 1007, 1006, 1005, 1004, 1003, 1002, 1001, 1000, 1, 2, 3}));
  ASSERT_EQ(deck->size(), 13u);  // the rules' deck has them too, at its bottom
  EXPECT_EQ(deck->front()->id, 1009);
  EXPECT_EQ(deck->back()->id, 3);
  EXPECT_EQ(pile.deckCopy().size(), 13u);
  // Taking every card empties the pile; extra cards on an empty pile show at once.
  for (int i = 0; i < 13; ++i) pile.popNextCard();
  EXPECT_EQ(pile.getIdOfTopCard(), -1);
  EXPECT_EQ(pile.getTopCardView(), nullptr);
  EXPECT_EQ(pile.popNextCard(), nullptr);
  pile.createExtraCards(5);
  EXPECT_EQ(pile.getNumberOfCardsInDeck(), 5);
  EXPECT_EQ(pile.getIdOfTopCard(), 1010);
  const auto shownCards = std::count_if(pile.getAllCardsInDeck().begin(), pile.getAllCardsInDeck().end(),
                                        [&](const CardViewPtr& c) { return c->parent() == &pile; });
  EXPECT_EQ(shownCards, 2);
  timeline->destroy();
}

TEST_F(GameScreenTest, APileShowsItsTopTwoCardsOrItsOnlyOne) {
  GameData data;
  for (int size : {1, 2, 5}) {
    auto deck = std::make_shared<CardList>();
    for (int id = 1; id <= size; ++id) deck->push_back(Card::make(5, 2, id));
    auto timeline = Timeline::make();
    DeckController pile(deck, data, timeline, {});
    const auto shownCards = std::count_if(pile.getAllCardsInDeck().begin(), pile.getAllCardsInDeck().end(),
                                          [&](const CardViewPtr& c) { return c->parent() == &pile; });
    EXPECT_EQ(shownCards, std::min(size, 2)) << size;
    timeline->destroy();
  }
}

// --- one card --------------------------------------------------------------------------

TEST_F(GameScreenTest, PictureCardsShowTheAceSymbolAndAFlipLastsThirteenToFifteenFrames) {
  GameData data;
  auto timeline = Timeline::make();
  for (int face : {1, 11, 12, 13}) {
    auto card = CardView::Create(*Card::make(face, 3, 1), data, timeline, {});
    auto symbol = card->graphicClip()->child<Sprite>("symbol");
    EXPECT_EQ(symbol->texture(), "A.png") << face;
  }
  frames(1);  // the timeline has stepped once, as a screen's has
  // A tween of 13 frames on the same timeline, counted the same way.
  auto probe = std::make_shared<NumericFields>(NumericFields{{"v", 0}});
  bool probeDone = false;
  timeline->append(TweenLite::make(probe, 13, {.to = {{"v", 1}}, .onComplete = Handler([&probeDone] { probeDone = true; })}));
  int thirteen = 0;
  while (!probeDone && thirteen < 30) {
    frames(1);
    ++thirteen;
  }
  for (int round = 0; round < 12; ++round) {
    auto card = CardView::Create(*Card::make(7, 3, 1), data, timeline, {});
    card->flip();
    EXPECT_TRUE(card->isFaceUp());
    int span = 0;
    while (card->flipping && span < 30) {
      frames(1);
      ++span;
    }
    EXPECT_GE(span, thirteen);
    EXPECT_LE(span, thirteen + 2);
    EXPECT_EQ(card->graphicClip()->currentFrame(), card->graphicClip()->frameIndexByLabel("face"));
  }
  // Deselected during its lift, a card shows its face at once.
  auto card = CardView::Create(*Card::make(7, 3, 1), data, timeline, {});
  card->turnFaceUp();
  card->onSelectCard();
  frames(1);
  frames(1);
  card->onDeselectCard();
  frames(1);
  EXPECT_FALSE(card->isSelected());
  EXPECT_EQ(card->graphicClip()->currentFrame(), card->graphicClip()->frameIndexByLabel("face"));
  timeline->destroy();
}

TEST_F(GameScreenTest, ACardTurningOverOrADisabledBoardQueuesNoCommand) {
  GameView& view = play(2);
  BoardView& board = *view.boardView();
  view.onDeckIsClicked();
  frames(3);  // dealt to hand 1, turning over
  view.game().viewInput.clear();
  CardViewPtr turning;
  for (const auto& [id, card] : board.cardsOnBoard()) {
    if (card->flipping) turning = card;
  }
  ASSERT_TRUE(turning);
  board.enableBoard();
  board.onCardIsClicked(turning);
  EXPECT_TRUE(view.game().viewInput.empty());
  while (turning->flipping) frames(1);
  board.onCardIsClicked(turning);
  EXPECT_EQ(view.game().viewInput, (std::vector<std::string>{"card " + std::to_string(turning->id)}));
  view.game().viewInput.clear();
  board.disableBoard();
  board.onCardIsClicked(turning);
  board.onDeckIsClicked();
  EXPECT_TRUE(view.game().viewInput.empty());
  leave();
}

// A tap that would take the selection past 11 is seen as well as heard: the refused card
// shakes and comes back to rest where it was, and the total shows red for a moment.
TEST_F(GameScreenTest, ARefusedTapShakesTheCardAndFlashesTheTotalRed) {
  // The first level of seed 7 from level 2 on with two open cards worth more than 11.
  GameView* shown = nullptr;
  CardViewPtr first, refused;
  for (int level = 2; level <= 12 && !first; ++level) {
    if (shown) leave();
    shown = &play(level);
    for (int i = 0; i < 200 && shown->game().gameEngine->getMode() != State::MODE_PLAY; ++i) frames(1);
    std::vector<CardViewPtr> open;
    for (const auto& [id, card] : shown->boardView()->cardsOnBoard()) {
      if (card->is_selectable && card->isEnabled() && !card->flipping) open.push_back(card);
    }
    for (const auto& a : open)
      for (const auto& b : open)
        if (!first && a != b && Card::pointValueOf(a->faceValue) + Card::pointValueOf(b->faceValue) > 11) {
          first = a;
          refused = b;
        }
  }
  ASSERT_TRUE(first && refused) << "no level from 2 to 12 of seed 7 has two open cards worth more than 11";
  GameView& view = *shown;
  BoardView& board = *view.boardView();
  board.onCardIsClicked(first);
  frames(2);
  ASSERT_TRUE(first->isSelected());
  const Color3 restColour = view.selectionTotal()->color();
  const Point restPosition{refused->x(), refused->y()};
  NodePtr graphic = refused->findChild("CardGraphic");
  ASSERT_TRUE(graphic);
  const int negativesBefore = played("fx/negative.mp3");
  board.onCardIsClicked(refused);
  frames(1);
  EXPECT_EQ(played("fx/negative.mp3"), negativesBefore + 1);
  EXPECT_FALSE(refused->isSelected());
  EXPECT_NE(view.selectionTotal()->color(), restColour) << "the total flashes";
  EXPECT_GT(view.selectionTotal()->color().r, view.selectionTotal()->color().g * 2) << "in red";
  double furthest = 0;
  for (int i = 0; i < Timing::CARD_REFUSED_SHAKE_FRAMES + 1; ++i, frames(1)) {
    furthest = std::max(furthest, std::abs(graphic->x()));
  }
  EXPECT_GE(furthest, 3) << "the card shook";
  EXPECT_EQ(graphic->x(), 0) << "and came back to rest";
  EXPECT_EQ(refused->x(), restPosition.x);
  EXPECT_EQ(refused->y(), restPosition.y);
  frames(Timing::TOTAL_REFUSED_FLASH_TICKS);
  EXPECT_EQ(view.selectionTotal()->color(), restColour);
  EXPECT_TRUE(first->isSelected()) << "the selection stands";
  leave();
}

// --- bad input -------------------------------------------------------------------------

TEST_F(GameScreenTest, MessagesNamingCardsTheBoardDoesNotHaveChangeNoCard) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  const auto before = board.cardsOnBoard();
  const int count = board.cardsOnBoardCount();
  std::string open;
  for (const auto& [id, card] : before) open += (open.empty() ? "" : ",") + std::to_string(id);
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", open}}));
  const struct {
    const MsgType& type;
    TablePtr payload;
  } cases[] = {
      {MsgTypes::selectCard, Table::make({{"id", 999}})},
      {MsgTypes::deselectCard, Table::make({{"id", 999.5}})},
      {MsgTypes::selectCard, Table::make({})},
      {MsgTypes::removeCardsWithId, Table::make({{"ids", "999,1005"}, {"scores", "10,20"}, {"bonus", 5}, {"jewel", 3}})},
      {MsgTypes::removeCardsWithId, Table::make({{"ids", ""}, {"scores", ""}})},
      {MsgTypes::moveCard, Table::make({{"card", Value::fromObject(Card::make(3, 1, 999))}, {"from", "hand1"}, {"to", "hand2"}})},
      {MsgTypes::moveCard, Table::make({{"card", Value::fromObject(Card::make(3, 1, 998))}, {"from", "hand2"}, {"to", "burn"}})},
      {MsgTypes::moveCard, Table::make({{"from", "deck"}, {"to", "formation"}})},
      {MsgTypes::updateOpenCards, Table::make({{"openCardIds", open + ",999,x,,1000"}})},
      {MsgTypes::enableInput, Table::make({{"openCardIds", open + ",777"}})},
  };
  for (const auto& c : cases) send(view, c.type, c.payload);
  frames(40);
  EXPECT_EQ(board.cardsOnBoard(), before);
  EXPECT_EQ(board.cardsOnBoardCount(), count);
  for (const auto& [id, card] : board.cardsOnBoard()) {
    EXPECT_FALSE(card->removing) << id;
    EXPECT_FALSE(card->isSelected()) << id;
    EXPECT_TRUE(card->isEnabled()) << id;
  }
  leave();
}

TEST_F(GameScreenTest, AMatchedCardLeavesTheBoardOnceAndASecondGameOverChangesNothing) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  const int id = board.cardsOnBoard().begin()->first;
  const int count = board.cardsOnBoardCount();
  const auto ids = Table::make({{"ids", std::to_string(id)}, {"scores", "100"}, {"bonus", 0}, {"jewel", 0}});
  send(view, MsgTypes::removeCardsWithId, ids);
  send(view, MsgTypes::removeCardsWithId, ids);
  // An open-card update during the remove animation does not bring it back.
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", std::to_string(id)}}));
  EXPECT_FALSE(board.getCardOnBoardFromId(id)->isEnabled());
  frames(30);
  EXPECT_EQ(board.getCardOnBoardFromId(id), nullptr);
  EXPECT_EQ(board.cardsOnBoardCount(), count - 1);

  send(view, MsgTypes::gameOver);
  EXPECT_TRUE(view.decided());
  EXPECT_FALSE(board.deckTakesTaps());
  send(view, MsgTypes::gameOver);
  for (const auto& [cardId, card] : board.cardsOnBoard()) EXPECT_FALSE(card->isEnabled()) << cardId;
  EXPECT_FALSE(board.deckTakesTaps());
  EXPECT_FALSE(view.openPause());
  leave();
}

// --- matches -------------------------------------------------------------------------

TEST_F(GameScreenTest, AMatchPlaysTheSoundOfItsHighestRowAndPopsByItsJewelLevel) {
  const struct {
    int highestRow, jewel;
    const char* sound;
  } cases[] = {{0, 0, "fx/matchFx9.mp3"}, {1, 1, "fx/matchFx1.mp3"}, {8, 2, "fx/matchFx8.mp3"},
               {9, 3, "fx/matchFx9.mp3"}, {12, 0, "fx/matchFx9.mp3"}, {-1, 3, "fx/matchFx9.mp3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("highest row " + std::to_string(c.highestRow) + ", jewel " + std::to_string(c.jewel));
    GameView& view = play(2);
    holdTheRules(view);
    audio_.calls.clear();
    std::vector<int> ids;
    for (const auto& [id, card] : view.boardView()->cardsOnBoard()) {
      if (ids.size() < 3) ids.push_back(id);
    }
    ASSERT_EQ(ids.size(), 3u);
    // The middle id names no card: it gets no pop.
    const std::string list = std::to_string(ids[0]) + ",999," + std::to_string(ids[2]);
    send(view, MsgTypes::removeCardsWithId, Table::make({{"ids", list}, {"scores", "100,200,300"}, {"bonus", 45},
                                                         {"jewel", c.jewel}, {"highestRow", c.highestRow}}));
    EXPECT_EQ(played(c.sound), 1);
    int jewels = 0, bursts = 0;
    std::vector<std::string> pops;
    for (const auto& node : view.root()->findChild("effects")->children()) {
      jewels += node->name() == "jewel";
      bursts += node->name() == "matchFx";
      if (auto label = std::dynamic_pointer_cast<TextNode>(node); label && node->name() == "scorePop") {
        pops.push_back(label->text());
      }
    }
    EXPECT_EQ(jewels, c.jewel > 0 ? 2 : 0);
    EXPECT_EQ(bursts, c.jewel > 0 ? 0 : 2);
    // The time bonus shows once, on the last card of the match.
    EXPECT_EQ(pops, (std::vector<std::string>{"100", "345"}));
    // The display counts to the scores and the bonus, later when a jewel flies.
    const int before = static_cast<int>(view.backdrop()->runningScore());
    frames(18 + 16 + 1);
    EXPECT_EQ(static_cast<int>(view.backdrop()->runningScore()), c.jewel > 0 ? before : before + 645);
    frames(40);
    EXPECT_EQ(static_cast<int>(view.backdrop()->runningScore()), before + 645);
    leave();
  }
}

TEST_F(GameScreenTest, OpenCardUpdatesLeaveASelectedCardAloneUnlessTheyOmitIt) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  std::string open;
  for (const auto& [id, card] : board.cardsOnBoard()) open += (open.empty() ? "" : ",") + std::to_string(id);
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", open}}));
  const int id = board.cardsOnBoard().begin()->first;
  CardViewPtr card = board.getCardOnBoardFromId(id);
  send(view, MsgTypes::selectCard, Table::make({{"id", id}}));
  frames(3);
  const int lifted = card->graphicClip()->currentFrame();
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", open}}));
  frames(1);
  EXPECT_TRUE(card->isSelected());
  EXPECT_GT(card->graphicClip()->currentFrame(), lifted) << "the lift goes on";
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", ""}}));
  EXPECT_FALSE(card->isSelected());
  EXPECT_FALSE(card->isEnabled());
  EXPECT_EQ(card->graphicClip()->currentFrame(), card->graphicClip()->frameIndexByLabel("face"));
  leave();
}

TEST_F(GameScreenTest, ExtraCardsAreOpenedCoveredAndMadeUntouchableLikeEveryOtherCard) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  // The whole pile dealt out to the card layer under its ids, the extra ones from 1000.
  board.deckController()->createExtraCards(5);
  std::vector<CardViewPtr> pile = board.getAllCardsInDeck();
  ASSERT_EQ(pile.front()->id, 1004);
  for (int n = static_cast<int>(pile.size()); n > 0; --n) {
    const int id = board.getIdOfTopCardOnDeck();
    send(view, MsgTypes::moveCard, Table::make({{"card", Value::fromObject(Card::make(3, 1, id))},
                                                {"from", "deck"}, {"to", "hand1"}}));
  }
  frames(20);
  EXPECT_EQ(board.getIdOfTopCardOnDeck(), -1);
  ASSERT_TRUE(board.getCardOnBoardFromId(1000));
  ASSERT_TRUE(board.getCardOnBoardFromId(1004));
  // Ascending ids: the extra cards come last.
  EXPECT_EQ(board.cardsOnBoard().rbegin()->first, 1004);
  send(view, MsgTypes::updateOpenCards, Table::make({{"openCardIds", "1000,1002"}}));
  EXPECT_TRUE(board.getCardOnBoardFromId(1000)->isEnabled());
  EXPECT_FALSE(board.getCardOnBoardFromId(1001)->isEnabled());
  send(view, MsgTypes::selectCard, Table::make({{"id", 1002}}));
  send(view, MsgTypes::unselectAllCards);
  EXPECT_FALSE(board.getCardOnBoardFromId(1002)->isSelected());
  send(view, MsgTypes::gameOver);
  for (int id = 1000; id <= 1004; ++id) EXPECT_FALSE(board.getCardOnBoardFromId(id)->isEnabled()) << id;
  leave();
}

TEST_F(GameScreenTest, ATapOnThePileOfOneCardHidesTheDeckBaseAtOnce) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  while (board.deckController()->getNumberOfCardsInDeck() > 1) {
    send(view, MsgTypes::moveCard, Table::make({{"card", Value::fromObject(Card::make(3, 1, board.getIdOfTopCardOnDeck()))},
                                                {"from", "deck"}, {"to", "hand1"}}));
  }
  NodePtr base = board.findChild("deckBase");
  base->setVisible(true);
  board.enableBoard();
  view.game().viewInput.clear();
  board.onDeckIsClicked();
  EXPECT_FALSE(base->visible());
  EXPECT_EQ(view.game().viewInput, (std::vector<std::string>{"deck " + std::to_string(board.getIdOfTopCardOnDeck())}));
  leave();
}

// --- the clearance bonus ---------------------------------------------------------------

TEST_F(GameScreenTest, TenCardsLeftInTheDeckPlayTheBonusEffectsOneToNineThenOneAgain) {
  GameView& view = play(2);
  holdTheRules(view);
  BoardView& board = *view.boardView();
  auto deck = std::make_shared<CardList>();
  for (int id = 1; id <= 10; ++id) deck->push_back(Card::make(4, 1, id));
  const int handId = board.cardsOnBoard().begin()->first;
  auto hand = std::make_shared<CardList>(CardList{Card::make(4, 1, handId)});
  const int scoreBefore = view.backdrop()->score();
  send(view, MsgTypes::winRound, Table::make({{"cardsInDeck", Value::fromObject(deck)},
                                              {"cardsInHand", Value::fromObject(hand)},
                                              {"bonus", 7700}}));
  EXPECT_EQ(played("fx/levelWinFx.mp3"), 1);
  frames(90 + 10 * 4 + 40);
  std::vector<std::string> bonus;
  for (const auto& file : effects()) {
    if (file.rfind("fx/stackFx", 0) == 0) bonus.push_back(file);
  }
  // The hand card first (90 ticks), then the pile's ten cards, 4 ticks apart.
  const std::vector<std::string> expected = {"fx/stackFx1.mp3", "fx/stackFx1.mp3", "fx/stackFx2.mp3",
                                             "fx/stackFx3.mp3", "fx/stackFx4.mp3", "fx/stackFx5.mp3",
                                             "fx/stackFx6.mp3", "fx/stackFx7.mp3", "fx/stackFx8.mp3",
                                             "fx/stackFx9.mp3", "fx/stackFx1.mp3"};
  EXPECT_EQ(bonus, expected);
  EXPECT_EQ(view.cardsRemainingInDeck(), 0);
  EXPECT_EQ(view.backdrop()->runningScore(), scoreBefore + 11 * 700);
  EXPECT_FALSE(board.findChild("deckBase")->visible());
  leave();
}

TEST_F(GameScreenTest, AWinWithNothingLeftFliesNothing) {
  GameView& view = play(2);
  holdTheRules(view);
  send(view, MsgTypes::winRound, Table::make({{"cardsInDeck", Value::fromObject(std::make_shared<CardList>())},
                                              {"cardsInHand", Value::fromObject(std::make_shared<CardList>())},
                                              {"bonus", 0}}));
  frames(150);
  for (const auto& file : effects()) EXPECT_EQ(file.rfind("fx/stackFx", 0), std::string::npos) << file;
  leave();
}

// The win's records are written as the game is won, before the result comes (closing the
// window in that wait loses none of them); the popup then says them as it always did.
TEST_F(GameScreenTest, AWinsRecordsAreWrittenAsItIsWonAndSaidWhenTheResultShows) {
  GameView& view = play(1);
  winLevelOne(view);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(view.resultShown());
  EXPECT_GT(store_.getInt("h1", 0), 0);
  EXPECT_EQ(store_.getInt("s1", 0), 1);
  EXPECT_EQ(store_.getInt("o2", 0), 1);
  EXPECT_EQ(store_.getInt("last_unlock_level", 0), 2);
  EXPECT_FALSE(console_.contains("ResultPopup: new best score of level 1 saved"));
  for (int f = 0; f < 300 && !view.resultShown(); ++f) frames(1);
  ASSERT_TRUE(view.resultShown());
  EXPECT_TRUE(console_.contains("ResultPopup: new best score of level 1 saved"));
  EXPECT_TRUE(console_.contains("ResultPopup: level 2 opened"));
  EXPECT_TRUE(view.resultPopup()->newBestSaved());
  EXPECT_EQ(view.resultPopup()->stars(), 1);
  leave();
}

// A daily deal won leaves the level's own records alone, whether the result shows or the
// window closes before it.
TEST_F(GameScreenTest, ADailyDealWonWritesNoneOfTheLevelsRecords) {
  daily_ = "2026-12-25";
  for (const bool closeBeforeResult : {false, true}) {
    SCOPED_TRACE(closeBeforeResult ? "closed before the result" : "result shown");
    GameView& view = play(1);
    winLevelOne(view);
    if (HasFatalFailure()) return;
    if (closeBeforeResult) {
      view.onQuit();
    } else {
      for (int f = 0; f < 300 && !view.resultShown(); ++f) frames(1);
      ASSERT_TRUE(view.resultShown());
    }
    for (const char* key : {"h1", "s1", "o2", "last_unlock_level"}) EXPECT_EQ(store_.getInt(key, 0), 0) << key;
    EXPECT_FALSE(console_.contains("ResultPopup: new best score of level 1 saved"));
    leave();
  }
}

// --- leaving ---------------------------------------------------------------------------

// --- rest -------------------------------------------------------------------------------

TEST_F(GameScreenTest, QuietFramesArePromisedExactlyWhereNothingWouldHappen) {
  GameView& view = play(2);
  // Frame by frame: what the engine promised before it, and whether it changed anything
  // seen (the scene or the console).
  std::vector<std::int64_t> promised;
  std::vector<bool> acted;
  auto record = [&](int n) {
    promised.clear();
    acted.clear();
    for (int f = 0; f < n; ++f) {
      promised.push_back(engineUpdate().quietFrames());
      const auto revision = display::revision();
      const std::size_t logged = console_.lines().size();
      frames(1);
      acted.push_back(display::revision() != revision || console_.lines().size() != logged);
    }
  };
  auto check = [&] {
    int quiet = 0;
    for (std::size_t f = 0; f < promised.size(); ++f) {
      if (promised[f] > 0) ++quiet;
      const std::size_t end = std::min<std::size_t>(promised.size(), f + static_cast<std::size_t>(std::min<std::int64_t>(promised[f], 100000)));
      for (std::size_t g = f; g < end; ++g) EXPECT_FALSE(acted[g]) << "frame " << g << ", promised at " << f;
      if (end < promised.size() && promised[f] > 0) {
        EXPECT_TRUE(acted[end]) << "frame " << end << ", promised at " << f;
      }
    }
    return quiet;
  };
  // Let the deal settle, then nothing touched: the clock shows whole seconds, so the screen
  // wakes once a second.
  frames(90);
  record(120);
  const int quiet = check();
  EXPECT_GE(quiet, 110) << "four seconds, four busy frames";
  EXPECT_EQ(view.shownSeconds(), 151 - 7);

  // Paused: the clock stands, nothing is due: forever, once the panel has popped in.
  ASSERT_TRUE(view.openPause());
  EXPECT_EQ(engineUpdate().quietFrames(), 0);
  frames(30);
  EXPECT_EQ(engineUpdate().quietFrames(), FrameUpdate::kQuietForever);
  record(60);
  check();
  // Resumed: the clock runs again, waking once a second.
  view.resume();
  const int before = view.shownSeconds();
  record(60);
  check();
  EXPECT_EQ(view.shownSeconds(), before - 2);

  // A key shows the keyboard ring on a card at once; the screen rests with it there.
  ASSERT_TRUE(view.onKey(GameKey::Right));
  ASSERT_TRUE(view.keyboardFocus()->shown());
  EXPECT_TRUE(view.keyboardFocus()->settled());
  record(40);
  check();
  // Moved off its card (as a card sliding under it would leave it), the ring is busy
  // until the next tick puts it back.
  const SpritePtr& ring = view.keyboardFocus()->ring();
  ring->setPosition(ring->position().x + 5, ring->position().y);
  EXPECT_FALSE(view.keyboardFocus()->settled());
  EXPECT_EQ(engineUpdate().quietFrames(), 0);
  frames(1);
  EXPECT_TRUE(view.keyboardFocus()->settled());
}

TEST_F(GameScreenTest, TheKeyboardRingIsOnAMovingCardInEveryFrameDrawn) {
  GameView& view = play(2);
  frames(90);
  CardViewPtr card;
  for (const auto& [id, c] : view.boardView()->cardsOnBoard()) {
    if (c->is_selectable && c->isEnabled() && !c->removing) card = c;
  }
  ASSERT_NE(card, nullptr) << "an open card";
  view.keyboardFocus()->focusOn(card->id);
  const SpritePtr& ring = view.keyboardFocus()->ring();
  const Point offset{ring->position().x - card->x(), ring->position().y - card->y()};
  // The card slides for half a second (display-scheduler work, stepped after the screens):
  // after each frame, as the frame is drawn, the ring is where the card is now.
  card->runAction(moveBy(0.5, 60, -20));
  for (int f = 0; f < 12; ++f) {
    const double x = card->x();
    frames(1);
    ASSERT_NE(card->x(), x) << "frame " << f << ": the card moves";
    EXPECT_EQ(ring->position().x, card->x() + offset.x) << "frame " << f;
    EXPECT_EQ(ring->position().y, card->y() + offset.y) << "frame " << f;
  }
}

TEST_F(GameScreenTest, LeavingInTheMiddleOfEverythingLeavesNothingBehindAndTheNextGameStartsClean) {
  frames(3);
  const ScreenFootprint before = ScreenFootprint::now();
  GameView& view = play(2);
  BoardView& board = *view.boardView();
  // A deal under way, a match with jewels and pops, score counts, bonus flights waiting,
  // and the pause panel popping in.
  view.onDeckIsClicked();
  frames(2);
  std::string ids;
  std::string scores;
  for (const auto& [id, card] : board.cardsOnBoard()) {
    ids += (ids.empty() ? "" : ",") + std::to_string(id);
    scores += (scores.empty() ? "" : ",") + std::string("150");
  }
  send(view, MsgTypes::removeCardsWithId, Table::make({{"ids", ids}, {"scores", scores}, {"bonus", 30}, {"jewel", 3}}));
  auto deck = std::make_shared<CardList>();
  for (int id = 1; id <= 5; ++id) deck->push_back(Card::make(4, 1, id));
  send(view, MsgTypes::winRound, Table::make({{"cardsInDeck", Value::fromObject(deck)},
                                              {"cardsInHand", Value::fromObject(std::make_shared<CardList>())},
                                              {"bonus", 3500}}));
  frames(3);
  ASSERT_TRUE(view.root()->findChild("effects/jewel"));
  ASSERT_TRUE(view.root()->findChild("effects/scorePop"));
  view.leaveToMap();  // refused: not paused
  EXPECT_EQ(State::USER_DATA.heart, 5);
  leave();
  frames(3);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);

  // The pause panel's map button in the middle of its pop-in and of a deal.
  GameView& next = play(2);
  EXPECT_EQ(next.boardView()->cardsOnBoardCount(), 5);
  EXPECT_EQ(next.cardsRemainingInDeck(), 47);
  EXPECT_EQ(next.shownSeconds(), 151);
  next.onDeckIsClicked();
  frames(1);
  ASSERT_TRUE(next.openPause());
  frames(2);
  // (The button asks the program's own state machine for the map; this test's machine
  // then leaves.)
  next.leaveToMap();
  next.leaveToMap();
  EXPECT_EQ(State::USER_DATA.heart, 4);
  stateMachine().reset();
  leave();
  frames(3);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The window closed during a level: the heart is written before the program goes on to
// exit, even when another process holds the saved game's lock for a while (the write
// waits for it); when it cannot be written at all the console says so.
TEST_F(GameScreenTest, TheHeartTakenOnCloseIsWrittenThroughASlowStoreOrSaidToBeLost) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bw_close_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const int busyMs : {10000, 50}) {
    const auto path = dir / ("saved" + std::to_string(busyMs) + ".db");
    auto opened = SqliteStore::open(path, {.busyTimeoutMs = busyMs});
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->setInt("tipshow", 1);
    setStore(opened.store.get());
    readWallet();
    GameView& view = play(3);
    for (int i = 0; i < 200 && view.game().gameEngine->getMode() != State::MODE_PLAY; ++i) frames(1);
    // Another process takes the write lock; the slow one lets go a moment later.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release;
    if (busyMs > 1000) {
      release = std::thread([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      });
    }
    console_.clear();
    view.onQuit();
    if (release.joinable()) release.join();
    const bool lost = console_.containsSubstring("the heart taken for leaving the level could not be saved");
    if (busyMs == 50) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(State::USER_DATA.heart, 4);
    view.onQuit();  // a second close charges nothing more
    EXPECT_EQ(State::USER_DATA.heart, 4);
    leave();
    setStore(&store_);
    opened.store.reset();
    auto reopened = SqliteStore::open(path);
    ASSERT_TRUE(reopened.store);
    if (busyMs > 1000) {
      EXPECT_FALSE(lost) << "the write waited for the lock";
      EXPECT_EQ(reopened.store->getInt("userheart", -1), 4);
    } else {
      EXPECT_TRUE(lost) << "a heart that could not be written is said";
      EXPECT_NE(reopened.store->getInt("userheart", -1), 4);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Panels asked for together, and Escape while one pops in: one panel opens, the key
// closes it mid-entrance, and nothing of either stays behind.
TEST_F(GameScreenTest, TwoPanelsAskedForInOneFrameOpenOnceAndEscapeMidPopInLeavesNoCover) {
  frames(3);
  const ScreenFootprint before = ScreenFootprint::now();
  GameView& view = play(3);
  for (int i = 0; i < 200 && view.game().gameEngine->getMode() != State::MODE_PLAY; ++i) frames(1);
  EXPECT_TRUE(view.openPause());
  EXPECT_FALSE(view.openPause()) << "a second request in the same frame opens nothing";
  EXPECT_EQ(view.covers().size(), 1u);
  frames(3);  // in the middle of the pop-in
  EXPECT_TRUE(view.back());
  EXPECT_FALSE(view.paused());
  EXPECT_TRUE(view.covers().empty());
  EXPECT_EQ(view.root()->findChild("COVER"), nullptr);
  EXPECT_EQ(view.root()->findChild("Paused"), nullptr);
  // Opened again and left for good from the middle of its entrance.
  EXPECT_TRUE(view.openPause());
  frames(2);
  leave();
  frames(3);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The clearance-bonus labels fly into the score and stay inside the screen all the way,
// shrinking as they go, so a long cascade pours into the score instead of piling up over
// it and running off the right edge.
TEST_F(GameScreenTest, ClearanceBonusLabelsStayInsideTheScreenAndShrinkIntoTheScore) {
  GameView& view = play(2);
  holdTheRules(view);
  auto deck = std::make_shared<CardList>();
  for (int id = 1; id <= 20; ++id) deck->push_back(Card::make(4, 1, id));
  send(view, MsgTypes::winRound, Table::make({{"cardsInDeck", Value::fromObject(deck)},
                                              {"cardsInHand", Value::fromObject(std::make_shared<CardList>())},
                                              {"bonus", 14000}}));
  int seen = 0;
  double smallest = 1;
  for (int frame = 0; frame < 90 + 20 * 4 + 45; ++frame) {
    frames(1);
    NodePtr effects = view.root()->findChild("effects");
    ASSERT_TRUE(effects);
    for (const auto& pop : effects->children()) {
      if (pop->name() != "bonusPop") continue;
      ++seen;
      const Size s = pop->contentSize();
      const Rect box = pop->nodeToWorld().apply(Rect{0, 0, s.width, s.height});
      EXPECT_GE(box.x, 0) << "frame " << frame;
      EXPECT_LE(box.right(), 800) << "frame " << frame;
      EXPECT_LE(box.top(), 480) << "frame " << frame;
      smallest = std::min(smallest, pop->scaleX());
    }
  }
  EXPECT_GT(seen, 20);
  EXPECT_LT(smallest, 0.3) << "they shrink into the score";
  leave();
}

}  // namespace
}  // namespace bw
