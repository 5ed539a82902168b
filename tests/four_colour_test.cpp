// Four-colour suits: clubs and diamonds get faces of their own inks, and switching the
// option changes every card of a level in play at once, on the board and in the pile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/card.h"
#include "core/state_machine.h"
#include "data/game_data.h"
#include "data/state.h"
#include "display/sprite.h"
#include "front_screen_world.h"
#include "game/game.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"
#include "services/assets.h"
#include "services/preferences.h"
#include "view/board_view.h"
#include "view/card_view.h"
#include "view/game_view.h"
#include "wallet/wallet.h"

namespace bw {
namespace {

// Suits 3 and 4 are the ones whose faces change; suits 1 and 2 keep the same names under both
// settings.
TEST(FourColour, ClubsAndDiamondsTakeTheSecondSetOfFacesAndEveryFaceIsDrawn) {
  prefs::reset();
  EXPECT_EQ(CardView::faceImage(3, 12), "cards/card_3_12.png");
  prefs::setForRun(prefs::Switch::FourColour, true);
  EXPECT_EQ(CardView::faceImage(1, 5), "cards/card_1_5.png");
  EXPECT_EQ(CardView::faceImage(2, 5), "cards/card_2_5.png");
  for (int suit = 1; suit <= 4; ++suit) {
    for (int face = 1; face <= 13; ++face) {
      const std::string image = CardView::faceImage(suit, face);
      // Searching backwards from position 0 can only match at 0, so this is a starts-with test.
      // Comparing the two truths also fails a face of suit 1 or 2 that comes from the second set.
      EXPECT_EQ(image.rfind("cards/four/", 0) == 0, suit == 3 || suit == 4) << image;
      EXPECT_TRUE(assets::find("images/" + image)) << image << " is not drawn";
    }
  }
  // The switch outlives the test body, so later tests in the same process need it put back.
  prefs::reset();
}

class FourColourBoard : public test_support::FrontScreenWorld {
 protected:
  void SetUp() override {
    FrontScreenWorld::SetUp();
    prefs::reset();
    Message::setTemplates(MsgTypes::all);
    store_.setInt("tipshow", 1);
    State::USER_DATA = {};
    readWallet();
    machine_.setBuilder(GameState::GAME, [this] {
      auto game = std::make_shared<Game>(gameData(), GameSetup{.seed = 7, .level = 5});
      auto view = std::make_shared<GameView>(gameData(), game);
      view_ = view;
      return view;
    });
    machine_.changeState(GameState::GAME);
    // cards() finds nothing until the view has a board, so the level gets twelve frames, 0.4
    // seconds at 30 a second, to set itself up.
    frames(12);
  }
  void TearDown() override {
    view_.reset();
    FrontScreenWorld::TearDown();
    prefs::reset();
  }
  // Every card view of the level: the board's and the pile's.
  std::vector<CardViewPtr> cards() {
    std::vector<CardViewPtr> all;
    auto view = view_.lock();
    if (!view || !view->boardView()) return all;
    for (const auto& [id, card] : view->boardView()->cardsOnBoard()) all.push_back(card);
    for (const auto& card : view->boardView()->getAllCardsInDeck()) all.push_back(card);
    return all;
  }
  static std::string face(const CardView& card) { return card.graphicClip()->child<Sprite>("face")->texture(); }
  // Weak, so the test does not keep the screen alive; cards() locks it and returns an empty list
  // when the screen is gone.
  std::weak_ptr<GameView> view_;
};

TEST_F(FourColourBoard, SwitchingChangesEveryCardInPlayAtOnceAndBack) {
  // Taken once, so the checks after each switch look at the views that were already in play.
  const auto all = cards();
  ASSERT_GT(all.size(), 40u);
  int clubsOrDiamonds = 0;
  for (const auto& card : all) {
    EXPECT_EQ(face(*card), "cards/card_" + std::to_string(card->suit) + "_" + std::to_string(card->faceValue) + ".png");
    clubsOrDiamonds += card->suit == 3 || card->suit == 4;
  }
  // With neither suit in play the switch would change no face, and the loops below would prove
  // nothing.
  ASSERT_GT(clubsOrDiamonds, 0);
  prefs::set(prefs::Switch::FourColour, true);  // no frame passes
  for (const auto& card : all) EXPECT_EQ(face(*card), CardView::faceImage(card->suit, card->faceValue));
  EXPECT_EQ(store_.getInt("opt_four_colour", -1), 1);
  prefs::set(prefs::Switch::FourColour, false);
  // Faces of the second set start with cards/four/, so this prefix is enough to show that a card
  // has gone back.
  for (const auto& card : all) EXPECT_EQ(face(*card).rfind("cards/card_", 0), 0u) << face(*card);
}

}  // namespace
}  // namespace bw
