/*
 * Drives BoardHandler without any display: a board is built on a small formation, its deck is
 * replaced by known cards, and the tests read back both the layout and the messages it sent. Cards
 * leave the deck from the back, first into the formation through initLayout and later into the
 * hand places through dealCard. Scripted random numbers make shuffles and re-rolls predictable;
 * they must be in place before the call that draws.
 */
#include "game/board_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_ids.h"
#include "core/console.h"
#include "rules_fixtures.h"

namespace bw {
namespace {

using testing_rules::layoutText;
using testing_rules::ScriptedRandom;

// A board on a layout with the given slots, recording what it sends.
struct Board {
  // Level 2 gives a shuffled deck of 52 cards, while level 1 uses a fixed one. The constructor
  // already sends a message, so tests that look only at later ones clear the list first.
  explicit Board(const std::vector<std::pair<int, int>>& slots, int level = 2)
      : board(std::make_shared<CardLayout>(*CardLayout::makeFormation(layoutText(slots))), level,
              [this](const Message& m) { sent.push_back(m); }) {}

  // Replaces the deck; the last face value is the top.
  void setDeck(const std::vector<int>& faces) {
    board.getDeck()->clear();
    for (int face : faces) board.getDeck()->push_back(Card::make(face, SuitEnum::Hearts));
  }
  // Writes each card move as "from>to" and adds "@row,column" only when the row is not -1, as in
  // "hand2>formation@2,4". Other messages are left out.
  std::vector<std::string> moves() const {
    std::vector<std::string> out;
    for (const auto& m : sent) {
      // Message types are compared by address: each is one shared object, so identity is enough.
      if (&m.type() != &MsgTypes::moveCard) continue;
      std::string line = m.get("from").asString() + ">" + m.get("to").asString();
      if (m.get("row").asInt() != -1) line += "@" + m.get("row").plain() + "," + m.get("col").plain();
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& m : sent) out.emplace_back(m.type().name());
    return out;
  }

  // These two members must stay above the board. Members are built in order of declaration, and
  // the board's constructor already prints and adds to the list of sent messages.
  console::Capture quiet;
  std::vector<Message> sent;
  BoardHandler board;
};

TEST(BoardHandler, FixedDeckOfLevelOne) {
  Board b({{4, 2}, {4, 5}, {4, 7}, {4, 9}}, 1);
  EXPECT_TRUE(State::USE_HARDCODED_DECK);
  ASSERT_EQ(b.board.getNumberOfCardsInDeck(), 2);
  EXPECT_EQ(b.board.getDeck()->back()->id, 2);
  EXPECT_EQ(b.board.getDeck()->back()->facevalue, 10);
  // Building the board sends the list of open cards once, and it is empty because nothing has been
  // laid out yet.
  ASSERT_EQ(b.types(), std::vector<std::string>{"updateOpenCards"});
  EXPECT_EQ(b.sent[0].get("openCardIds").asString(), "");

  // Two cards for four slots: the top card, id 2, goes to column 2, then id 1 to column 5, and the
  // other slots stay empty. The open ids follow the slots, hence "2,1".
  b.board.initLayout();
  const auto& layout = *b.board.getLayout();
  EXPECT_EQ(b.board.getNumberOfCardsInDeck(), 0);
  ASSERT_NE(layout.cardAt(4, 2), nullptr);
  ASSERT_NE(layout.cardAt(4, 5), nullptr);
  EXPECT_EQ(layout.cardAt(4, 2)->id, 2);
  EXPECT_EQ(layout.cardAt(4, 5)->id, 1);
  EXPECT_EQ(layout.cardAt(4, 7), nullptr);
  EXPECT_EQ(b.board.getAllOpenCardIds(), "2,1");
  EXPECT_EQ(layout.getLowestRow(), 4);
}

TEST(BoardHandler, ShuffleDrawsInTheExactOrder) {
  // Always the first of A: the deck keeps its order (King of Diamonds on top).
  {
    // Created before the board, because the shuffle happens in the board's constructor.
    ScriptedRandom low(ScriptedRandom::Pick::Low);
    Board b({{1, 1}});
    const auto& lines = b.quiet;
    EXPECT_FALSE(State::USE_HARDCODED_DECK);
    ASSERT_EQ(b.board.getNumberOfCardsInDeck(), 52);
    EXPECT_EQ(b.board.getDeck()->front()->id, 1);
    EXPECT_EQ(b.board.getDeck()->back()->id, 52);
    int draws = 0;
    // Compares the whole line, so "deck random: 10" would not count as a draw of 1. There is one
    // draw for each of the 52 cards.
    for (const auto& line : lines.lines()) draws += line == "deck random: 1";
    EXPECT_EQ(draws, 52);
  }
  // Always the last of A: the deck is turned over (Ace of Spades on top).
  {
    ScriptedRandom high(ScriptedRandom::Pick::High);
    Board b({{1, 1}});
    const auto& lines = b.quiet;
    EXPECT_EQ(b.board.getDeck()->back()->id, 1);
    EXPECT_EQ(b.board.getDeck()->front()->id, 52);
    // The range shrinks by one with each card taken, so always picking the last gives draws from
    // 52 down to 1.
    EXPECT_TRUE(lines.contains("deck random: 52"));
    EXPECT_TRUE(lines.contains("deck random: 1"));
  }
}

TEST(BoardHandler, InitialFillStopsWhenTheDeckRunsShort) {
  Board b({{1, 1}, {1, 3}, {2, 2}});
  b.setDeck({5, 6});
  b.board.initLayout();
  EXPECT_EQ(b.board.getNumberOfCardsInFormation(), 2);
  EXPECT_EQ(b.board.getLayout()->cardAt(1, 1)->facevalue, 6);  // the top card goes first
  // Slots are filled row by row, so the lower row is the one left without a card.
  EXPECT_EQ(b.board.getLayout()->cardAt(2, 2), nullptr);
}

TEST(BoardHandler, DealMovesThroughTheHandPlaces) {
  struct Case {
    const char* name;
    bool hand1, hand2, gridFull;
    std::vector<std::string> moves;
    bool openCardsSent;
  };
  // Room is made from the far end: hand 2 leaves first, then hand 1 moves into it, and only then
  // does the deck card enter hand 1. Any other order would put two cards in one place. When the
  // grid has no free slot, the card from hand 2 is burned instead.
  const Case cases[] = {
      {"both empty", false, false, false, {"deck>hand1"}, false},
      {"hand 1 full", true, false, false, {"hand1>hand2", "deck>hand1"}, false},
      {"both full, free slot", true, true, false, {"hand2>formation@2,4", "hand1>hand2", "deck>hand1"}, true},
      {"both full, grid full", true, true, true, {"hand2>burn", "hand1>hand2", "deck>hand1"}, false},
      {"only hand 2 full", false, true, false, {"deck>hand1"}, false},
  };
  for (const auto& c : cases) {
    Board b({{1, 1}, {2, 4}});
    b.setDeck({3});
    // Takes the first slot (1,1), which leaves (2,4) as the only free one. The second card fills
    // that too when the case needs a full grid.
    b.board.getLayout()->insertCardIntoNextFreeSlot(Card::make(9, 3, 200));
    if (c.gridFull) b.board.getLayout()->insertCardIntoNextFreeSlot(Card::make(9, 3, 201));
    CardPtr h1 = Card::make(4, 1, 101), h2 = Card::make(5, 1, 102);
    if (c.hand1) b.board.getLayout()->setHand1(h1);
    if (c.hand2) b.board.getLayout()->setHand2(h2);
    b.board.getLayout()->cardAt(1, 1)->selected = true;  // a selection elsewhere on the board
    b.sent.clear();

    b.board.dealCard();
    EXPECT_EQ(b.moves(), c.moves) << c.name;
    ASSERT_FALSE(b.sent.empty()) << c.name;
    EXPECT_EQ(b.types().front(), "unselectAllCards") << c.name;
    // The open cards are sent again only when a card has entered the formation; moves between deck
    // and hands do not change them.
    EXPECT_EQ(b.types().back() == "updateOpenCards", c.openCardsSent) << c.name;
    EXPECT_FALSE(b.board.getLayout()->cardAt(1, 1)->selected) << c.name;

    const auto& layout = *b.board.getLayout();
    EXPECT_EQ(layout.getHand1()->facevalue, 3) << c.name;
    if (c.hand1) {
      // The same card object moves on, so both its place and its own hand flags have to change.
      EXPECT_EQ(layout.getHand2(), h1) << c.name;
      EXPECT_TRUE(h1->isInHand2 && !h1->isInHand1) << c.name;
    }
    if (c.hand1 && c.hand2 && !c.gridFull) {
      EXPECT_EQ(layout.cardAt(2, 4), h2) << c.name;
      EXPECT_FALSE(h2->isInHand2) << c.name;
      EXPECT_TRUE(h2->selectable) << c.name;  // nothing lies below row 2, column 4
    }
    if (c.hand1 && c.hand2 && c.gridFull) {
      // A burned card is gone from the board altogether and can no longer be found by its id.
      EXPECT_EQ(b.board.getCardFromId(102), nullptr) << c.name;
    }
    if (!c.hand1 && c.hand2) {
      // With hand 1 empty, nothing pushes the card in hand 2, so it stays where it is.
      EXPECT_EQ(layout.getHand2(), h2) << c.name;
    }
  }
}

TEST(BoardHandler, DealFromAnEmptyDeckChangesNothing) {
  Board b({{1, 1}});
  b.setDeck({});
  b.sent.clear();
  b.board.dealCard();
  // The empty deck is noticed before anything else is done, so not even the unselect message goes
  // out.
  EXPECT_TRUE(b.sent.empty());
  EXPECT_TRUE(b.quiet.contains("dealCard Trying to deal from empty deck"));
  EXPECT_EQ(b.board.getLayout()->getHand1(), nullptr);
}

TEST(BoardHandler, RemovalLookupAndIdLists) {
  // Each slot lies partly over the one before it, so only the last card is uncovered.
  Board b({{1, 1}, {2, 2}, {3, 3}});
  b.setDeck({1, 2, 3});
  b.board.initLayout();
  const auto ids = cardIds::parse(b.board.getAllOpenCardIds());
  ASSERT_EQ(ids.size(), 1u);  // only the bottom card (3,3) is open
  const int top = b.board.getLayout()->cardAt(1, 1)->id;
  const int bottom = b.board.getLayout()->cardAt(3, 3)->id;
  EXPECT_FALSE(b.board.cardIsClickable(top));
  EXPECT_TRUE(b.board.cardIsClickable(bottom));
  EXPECT_FALSE(b.board.cardIsClickable(999));
  EXPECT_EQ(b.board.getCardFromId(999), nullptr);

  b.quiet.clear();
  EXPECT_EQ(b.board.getCardFromId(std::nullopt), nullptr);
  EXPECT_TRUE(b.quiet.containsSubstring("no id given"));

  b.board.setCardSelected(bottom, true);
  EXPECT_EQ(b.board.getAllSelectedCardIds(), std::to_string(bottom));

  EXPECT_EQ(b.board.removeCardsFromId(""), "");
  // The result lists only the ids that were really removed; the unknown 99 is dropped.
  EXPECT_EQ(b.board.removeCardsFromId(std::to_string(bottom) + ",99"), std::to_string(bottom));
  EXPECT_EQ(b.board.getNumberOfCardsInFormation(), 2);
  // Taking away the bottom card uncovers the one in row 2, which is now the only open card.
  EXPECT_EQ(b.board.getAllOpenCardIds(), std::to_string(b.board.getLayout()->cardAt(2, 2)->id));
  // Removal does not ask whether a card is open: the covered card in row 1 goes as well.
  EXPECT_EQ(b.board.removeCardsFromId(top), std::to_string(top));
  EXPECT_EQ(b.board.removeCardsFromId("x,,3.5"), "");
}

TEST(BoardHandler, PossibleMoveOnceTheDeckIsEmpty) {
  const struct {
    std::vector<int> faces;
    // In these cases 5 + 6 and 1 + 10 each make 11 and allow a move, while no two cards of 5, 5
    // and 10 do. A 12 next to a 10 allows one too.
    bool possible;
  } cases[] = {
      {{5, 5, 10}, false}, {{5, 6}, true}, {{10}, false}, {{1, 10}, true}, {{}, false}, {{12, 10}, true},
  };
  for (const auto& c : cases) {
    // Cards side by side in the bottom row are all open.
    std::vector<std::pair<int, int>> slots;
    for (std::size_t i = 0; i < c.faces.size(); ++i) slots.emplace_back(7, static_cast<int>(2 * i + 1));
    // A formation needs at least one slot, so the case without cards gets one that stays empty.
    Board b(slots.empty() ? std::vector<std::pair<int, int>>{{1, 1}} : slots);
    b.setDeck(c.faces);
    b.board.initLayout();
    // The deck must be empty here, since a single card left in it would make a move possible
    // whatever lies on the board.
    EXPECT_EQ(b.board.getNumberOfCardsInDeck(), 0);
    EXPECT_EQ(b.board.confirmPossibleMove(), c.possible) << ::testing::PrintToString(c.faces);
  }
  // Covered cards do not count; a card left in the deck always allows a move.
  Board covered({{6, 2}, {7, 3}});
  // The 5 is on top and goes to row 6, where the 6 in row 7 covers it. Both cards of the pair are
  // there, but only one is open.
  covered.setDeck({6, 5});
  covered.board.initLayout();
  EXPECT_FALSE(covered.board.confirmPossibleMove());
  covered.setDeck({2});
  EXPECT_TRUE(covered.board.confirmPossibleMove());
}

TEST(BoardHandler, RerollDrawsSuitThenFaceForCardsWithViews) {
  struct View final : RerollView {
    // Every card has a view except id 7, which the re-roll therefore has to skip.
    bool hasCardView(int id) const override { return id != 7; }
    void cardRerolled(const Card& card) override { rerolled.push_back(card.id); }
    std::vector<int> rerolled;
  };
  Board b({{1, 1}, {7, 7}});
  b.board.getDeck()->clear();
  b.board.getDeck()->push_back(Card::make(3, 1, 5));
  // Id 7 is on top and goes to (1,1), so id 5 lands at (7,7), the card selected below.
  b.board.getDeck()->push_back(Card::make(4, 1, 7));
  b.board.initLayout();
  b.board.getDeck()->push_back(Card::make(8, 1, 9));
  b.board.getLayout()->cardAt(7, 7)->selected = true;
  b.sent.clear();
  View view;
  // Set up only now, so it affects the re-roll alone. Always picking the last value gives suit 4
  // and face 13.
  ScriptedRandom high(ScriptedRandom::Pick::High);
  b.board.shuffleCards(view);
  EXPECT_EQ(view.rerolled, std::vector<int>{5});
  const CardPtr rolled = b.board.getCardFromId(5);
  EXPECT_EQ(rolled->suit, 4);
  EXPECT_EQ(rolled->facevalue, 13);
  EXPECT_EQ(rolled->pointvalue, 1);
  EXPECT_EQ(b.board.getCardFromId(7)->facevalue, 4);  // no view, untouched
  // A re-roll changes the face of the card but keeps its id and its selection.
  EXPECT_TRUE(b.board.getCardFromId(5)->selected);
  EXPECT_EQ(b.board.getDeck()->back()->facevalue, 8);  // the deck is not re-rolled
  // The view is told directly through cardRerolled, so no message is sent.
  EXPECT_TRUE(b.sent.empty());
}

}  // namespace
}  // namespace bw
