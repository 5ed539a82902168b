#pragma once
// The play area of the game screen: the deck pile (its deck view), the two hand places,
// the formation of card views on the grid, and the short-lived score pops. The game view
// forwards the rules' messages here; the board view turns them into card movements,
// selections, removals and effects, keeps the table from card id to card view, and passes
// the player's taps on cards and on the deck back to the game view. It also carries out
// the hammer's strike.
//
// Coordinates are the screen's (the board lies at (0, 0) in the game view). A card view's
// position is the top-left corner of its card.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "core/task_manager.h"
#include "data/card_layout.h"
#include "data/game_data.h"
#include "game/board_handler.h"
#include "display/node.h"
#include "display/sprite.h"
#include "tween/timeline.h"
#include "view/card_view.h"
#include "view/deck_controller.h"

namespace bw {

class Game;

// What the board view needs of the game view that owns it.
class BoardViewHost {
 public:
  virtual ~BoardViewHost() = default;
  // An accepted tap on a card / on the deck: queue the input command.
  virtual void onCardIsClicked(const CardViewPtr& card) = 0;
  virtual void onDeckIsClicked() = 0;
  // The backdrop's diamond may sparkle that many ticks from now.
  virtual void sparkle(int delayTicks) = 0;
  // Score pops, jewels and bonus labels go above the whole board and the backdrops.
  virtual void addEffect(const NodePtr& node) = 0;
  virtual void playEffect(const std::string& effect) = 0;
  // The game this screen shows (the hammer reaches the rules through it).
  virtual Game& game() = 0;
  virtual std::shared_ptr<Timeline> timelinePtr() = 0;
  virtual TaskManager& taskList() = 0;
};

class BoardView : public Node, public RerollView {
 public:
  BoardView(const GameData& gamedata, BoardViewHost& gameview);
  ~BoardView() override;

  // --- from the game view's listeners ---------------------------------------------------
  void initDeck(const CardListPtr& deck);
  void initLayout(const CardLayout& layout, int round);
  void moveCard(int id, const std::string& from, const std::string& to, int row, int col);
  void selectCard(int id);
  void deselectCard(int id);
  void deselectAllCards();
  void enableOrDisableCards(const std::string& openIds);
  void enableBoard();
  void disableBoard();
  void enableDeck();
  void disableDeck();
  void createCardScorePops(const std::string& ids, const std::string& scores, int jewel, int bonus);
  void createBonusScorePop(const std::string& text, double x);
  void removeMatchedCards(const std::string& ids);
  void removeAllClickAreas();
  void hideDeckBase();
  // The extra cards came under an empty pile: its base shows again.
  void showDeckBase();

  // --- lookups and the deck -------------------------------------------------------------
  CardViewPtr getCardOnBoardFromId(int id) const;
  int getIdOfTopCardOnDeck() const;
  std::vector<CardViewPtr> getAllCardsInDeck() const;
  void showTopTwoCards();
  void addAllDecksCardsToView();
  const DeckControllerPtr& deckController() const { return deck_controller; }
  // Every card view on the board, by ascending id.
  const std::map<int, CardViewPtr>& cardsOnBoard() const { return cardsOnBoardById; }
  int cardsOnBoardCount() const { return cardsOnBoardCount_; }
  bool isEnabled() const { return enabled; }
  // The deck takes taps: installed, its touch area shown, the board enabled.
  bool deckTakesTaps() const;
  static int randomInRange(int n);

  // --- taps -----------------------------------------------------------------------------
  // A tap the card view reported; passed on unless the card is flipping or the board is
  // disabled.
  void onCardIsClicked(const CardViewPtr& card);
  void onDeckIsClicked();

  // --- the re-roll charm (RerollView) ---------------------------------------------------
  bool hasCardView(int id) const override;
  void cardRerolled(const Card& card) override;

  // Screen places (top-left corners of the cards).
  Point formationPosition(int row, int col) const;
  Point handPosition(int hand) const;
  static constexpr Point kBurnTarget{850, 300};

 private:
  CardViewPtr takeFromPile(int id);
  void takeOffBoard(int id);
  void enableCardView(const CardViewPtr& card);
  void disableCardView(const CardViewPtr& card);
  void disableCardView2(const CardViewPtr& card);
  void strikeWithHammer(const CardViewPtr& card);
  void destroyHammeredCard(int id);
  void createScorePopXY(double x, double y, const std::string& text, int jewel);
  void flyOff(const CardViewPtr& card);
  // Cards overlap row over row: a lower row, then a column further right, lies on top; the
  // hand places above the grid, and cards on the move above everything.
  static int restingZ(int row, int col);
  void settle(const CardViewPtr& card, int z);
  // The end of a move: the card takes its resting place in the drawing order (and, in the
  // formation, its plate).
  Handler settleWhenThere(const CardViewPtr& card, int z, bool plate = false);
  template <class F>
  void later(long long ticks, F f);

  BoardViewHost& gameview;
  GameData gamedata;
  std::map<int, CardViewPtr> cardsOnBoardById;
  int cardsOnBoardCount_ = 0;
  SpritePtr deck_base;
  DeckControllerPtr deck_controller;
  NodePtr cardSprite;
  bool enabled = false;
  // Tasks hold a weak reference, so a task that outlives the board does nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

using BoardViewPtr = std::shared_ptr<BoardView>;

}  // namespace bw
