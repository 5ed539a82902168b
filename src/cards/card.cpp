/*
 * These methods keep the point value in step with the face and let at most one hand flag be set,
 * while the id stays fixed when the face changes.
 */
#include "cards/card.h"

#include "core/console.h"

namespace bw {

std::string_view FaceValueEnum::spriteFrameFor(int facevalue) {
  if (facevalue < 1 || facevalue > NUM_FACEVALUES) return {};
  return SpriteFrame[static_cast<std::size_t>(facevalue - 1)];
}

// The Queen of Hearts, 12 and 2, gets id 12 + 1 x 13 = 25 and point value 1.
Card::Card(int facevalue_, int suit_, int id_)
    : facevalue(facevalue_),
      suit(suit_),
      id(id_ == -1 ? facevalue_ + (suit_ - 1) * FaceValueEnum::NUM_FACEVALUES : id_),
      pointvalue(pointValueOf(facevalue_)) {}

void Card::update(int newSuit, int newFacevalue) {
  suit = newSuit;
  facevalue = newFacevalue;
  pointvalue = pointValueOf(newFacevalue);
}

void Card::setInHand1() {
  isInHand1 = true;
  isInHand2 = false;
  selectable = true;
}

void Card::setInHand2() {
  isInHand1 = false;
  isInHand2 = true;
  selectable = true;
}

// make() derives an id from the face, which no longer fits a card changed by update(), so the
// original's id is copied over it.
CardPtr Card::clone() const {
  console::log("Card clone, begin");
  auto copy = Card::make(facevalue, suit);
  copy->row = row;
  copy->position = position;
  copy->selectable = selectable;
  copy->selected = selected;
  copy->id = id;
  copy->pointvalue = pointvalue;
  copy->isInHand1 = isInHand1;
  copy->isInHand2 = isInHand2;
  console::log("Card clone, end");
  return copy;
}

}  // namespace bw
