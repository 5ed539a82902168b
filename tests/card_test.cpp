/*
 * Checks a card's values: how id and points follow from face and suit, what changing or cloning a
 * card keeps, and how the two hand places exclude each other.
 */
#include "cards/card.h"

#include <gtest/gtest.h>

#include "core/console.h"

namespace bw {
namespace {

TEST(Card, IdsAndPointValues) {
  struct Case {
    int face, suit, explicitId, id, points;
  };
  // An explicit id of -1 asks for the computed one, 13 x (suit - 1) + face: face 11 of suit 2
  // gives 13 + 11 = 24. Faces above 10 are worth 1 point.
  const Case cases[] = {
      {11, 2, -1, 24, 1}, {13, 4, -1, 52, 1}, {1, 1, -1, 1, 1}, {10, 1, 2, 2, 10}, {7, 3, -1, 33, 7},
  };
  for (const auto& c : cases) {
    Card card(c.face, c.suit, c.explicitId);
    EXPECT_EQ(card.id, c.id) << c.face << "/" << c.suit;
    EXPECT_EQ(card.pointvalue, c.points) << c.face << "/" << c.suit;
    EXPECT_EQ(card.row, -1);
    EXPECT_FALSE(card.selectable);
  }
  EXPECT_EQ(FaceValueEnum::spriteFrameFor(12), "A.png");
  EXPECT_EQ(FaceValueEnum::spriteFrameFor(10), "10.png");
  EXPECT_EQ(FaceValueEnum::spriteFrameFor(14), "");
}

TEST(Card, UpdateTakesSuitFirstAndKeepsIdAndPlace) {
  Card card(5, 1);
  card.setRow(3);
  card.setPosition(4);
  // The constructor takes the face first, update() the suit. The id stays 5, although suit 3 with
  // face 12 would compute to 38.
  card.update(3, 12);
  EXPECT_EQ(card.id, 5);
  EXPECT_EQ(card.suit, 3);
  EXPECT_EQ(card.facevalue, 12);
  EXPECT_EQ(card.pointvalue, 1);
  EXPECT_EQ(card.row, 3);
  EXPECT_EQ(card.position, 4);
}

TEST(Card, HandPlacesAreExclusiveAndOpen) {
  Card card(4, 2);
  card.setInHand1();
  EXPECT_TRUE(card.isInHand1);
  EXPECT_TRUE(card.selectable);
  card.setInHand2();
  EXPECT_FALSE(card.isInHand1);
  EXPECT_TRUE(card.isInHand2);
}

TEST(Card, CloneCopiesEverythingAndIsIndependent) {
  console::Capture lines;
  auto card = Card::make(9, 4, 1001);
  card->setInHand2();
  card->selected = true;
  auto copy = card->clone();
  EXPECT_TRUE(lines.contains("Card clone, begin"));
  EXPECT_TRUE(lines.contains("Card clone, end"));
  EXPECT_EQ(copy->id, 1001);
  EXPECT_TRUE(copy->isInHand2);
  EXPECT_TRUE(copy->selected);
  EXPECT_TRUE(copy->selectable);
  // Changing the copy must leave the original as it was.
  copy->selected = false;
  copy->update(1, 2);
  EXPECT_TRUE(card->selected);
  EXPECT_EQ(card->facevalue, 9);
}

}  // namespace
}  // namespace bw
