#pragma once
// One card of a game: what it is (face value, suit, point value), who it is (an id that
// stays with it for the whole game) and where it lies (a grid cell or a hand place), with
// the open and selected flags the rules play with. No display state lives here.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace bw {

namespace SuitEnum {
inline constexpr int Spades = 1;
inline constexpr int Hearts = 2;
inline constexpr int Clubs = 3;
inline constexpr int Diamonds = 4;
inline constexpr int NUM_SUITS = 4;
}  // namespace SuitEnum

namespace FaceValueEnum {
inline constexpr int Ace = 1;
inline constexpr int Deuce = 2;
inline constexpr int Three = 3;
inline constexpr int Four = 4;
inline constexpr int Five = 5;
inline constexpr int Six = 6;
inline constexpr int Seven = 7;
inline constexpr int Eight = 8;
inline constexpr int Nine = 9;
inline constexpr int Ten = 10;
inline constexpr int Jack = 11;
inline constexpr int Queen = 12;
inline constexpr int King = 13;
inline constexpr int NUM_FACEVALUES = 13;

// Symbol image of each face value, index 0 for the Ace. Court cards count 1 and wear the
// ace's symbol.
inline constexpr std::array<std::string_view, NUM_FACEVALUES> SpriteFrame = {
    "A.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png",
    "8.png", "9.png", "10.png", "A.png", "A.png", "A.png"};
// The symbol image of a face value 1..13 ("" outside that range).
std::string_view spriteFrameFor(int facevalue);
}  // namespace FaceValueEnum

// The points a match adds up to: a selection may never pass it, and reaching it scores.
inline constexpr int kMatchTarget = 11;

class Card;
using CardPtr = std::shared_ptr<Card>;
// A list of cards shared between the rules and the views (the deck, the hand cards).
using CardList = std::vector<CardPtr>;
using CardListPtr = std::shared_ptr<CardList>;

class Card {
 public:
  // id -1 asks for the derived id: face value + (suit - 1) x 13, so a full deck has 1..52.
  Card(int facevalue, int suit, int id = -1);

  static CardPtr make(int facevalue, int suit, int id = -1) {
    return std::make_shared<Card>(facevalue, suit, id);
  }
  // Point value of a face value: itself up to 10, 1 for the court cards.
  static int pointValueOf(int facevalue) { return facevalue <= 10 ? facevalue : 1; }

  // Suit first, then face value; the point value follows, id, place and flags stay.
  void update(int newSuit, int newFacevalue);
  void setRow(int r) { row = r; }
  void setPosition(int column) { position = column; }
  void setInHand1();
  void setInHand2();
  // A new record with the same face, suit, id, place and flags.
  CardPtr clone() const;
  // The moment a card leaves play; it holds nothing to release.
  void destroy() {}

  int facevalue;
  int suit;
  int id;
  int pointvalue;
  int row = -1;       // grid row from 1 at the top; -1 while not in the grid
  int position = -1;  // grid column from 1 at the left; -1 while not in the grid
  bool isInHand1 = false;
  bool isInHand2 = false;
  // In one of the two hand places beside the deck (not in the grid).
  bool inHandPlace() const { return isInHand1 || isInHand2; }
  bool selected = false;
  bool selectable = false;  // open: may be touched and selected
};

}  // namespace bw
