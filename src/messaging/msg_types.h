#pragma once
// The catalogue of message types and the place names used by card moves. A type is one
// fixed object that messages point at; types are compared by identity (its address), so
// they cannot be copied. Each type lists its catalogue fields; they only document the
// payload, nothing is ever filled in from them.
#include <array>
#include <span>
#include <string_view>

namespace bw {

struct CatalogueField {
  std::string_view name;
  std::string_view doc;  // the documented value: "0", "empty list", or "" for none
};

class MsgType {
 public:
  constexpr MsgType(std::string_view name, std::span<const CatalogueField> fields = {})
      : name_(name), fields_(fields) {}
  MsgType(const MsgType&) = delete;
  MsgType& operator=(const MsgType&) = delete;

  constexpr std::string_view name() const { return name_; }
  constexpr std::span<const CatalogueField> fields() const { return fields_; }

 private:
  std::string_view name_;
  std::span<const CatalogueField> fields_;
};

namespace MsgTypes {

// Place names in the payload of moveCard.
inline constexpr std::string_view NAME_DECK = "deck";
inline constexpr std::string_view NAME_HAND1 = "hand1";
inline constexpr std::string_view NAME_HAND2 = "hand2";
inline constexpr std::string_view NAME_FORMATION = "formation";
inline constexpr std::string_view NAME_BURN = "burn";

namespace fields {
inline constexpr CatalogueField newDeck[] = {{"deck", "empty list"}};
inline constexpr CatalogueField newLayout[] = {{"layoutSize", "0"}, {"round", "0"}};
inline constexpr CatalogueField cardId[] = {{"id", "0"}};
inline constexpr CatalogueField removeCardsWithId[] = {{"bonus", "0"},   {"highestRow", "0"},
                                                       {"jewel", "0"},   {"matches", "0"},
                                                       {"ids", "empty list"}, {"scores", "empty list"}};
inline constexpr CatalogueField moveCard[] = {{"col", "0"}, {"row", "0"}, {"from", ""}, {"to", ""}};
inline constexpr CatalogueField updateOpenCards[] = {{"openCardIds", "0"}};
inline constexpr CatalogueField updateTicksLeft[] = {{"secondsLeft", "0"}, {"ticksLeft", "0"}};
inline constexpr CatalogueField winRound[] = {
    {"bonus", "0"}, {"round", "0"}, {"cardsInDeck", "empty list"}, {"cardsInHand", "empty list"}};
inline constexpr CatalogueField loseRound[] = {{"round", "0"}, {"cardsInHand", "empty list"}};
inline constexpr CatalogueField updateTimeBonus[] = {{"bonus", "0"}};
}  // namespace fields

// The game has started: the view builds itself and goes on the stage.
inline constexpr MsgType gameStarted{"gameStarted"};
// The clock ran out.
inline constexpr MsgType gameOver{"gameOver"};
// deck: the board handler's deck list itself (shared).
inline constexpr MsgType newDeck{"newDeck", fields::newDeck};
// layout, layoutSize, round.
inline constexpr MsgType newLayout{"newLayout", fields::newLayout};
// openCardIds: ids of the open cards joined by ",".
inline constexpr MsgType enableInput{"enableInput"};
inline constexpr MsgType disableInput{"disableInput"};
inline constexpr MsgType disableDeck{"disableDeck"};
// id.
inline constexpr MsgType selectCard{"selectCard", fields::cardId};
inline constexpr MsgType deselectCard{"deselectCard", fields::cardId};
// ids, scores (joined by ","), bonus, matches, jewel 0..3, highestRow.
inline constexpr MsgType removeCardsWithId{"removeCardsWithId", fields::removeCardsWithId};
// card, from, to (place names), row and col (-1 unless "formation").
inline constexpr MsgType moveCard{"moveCard", fields::moveCard};
// openCardIds.
inline constexpr MsgType updateOpenCards{"updateOpenCards", fields::updateOpenCards};
inline constexpr MsgType unselectAllCards{"unselectAllCards"};
// ticksLeft, secondsLeft.
inline constexpr MsgType updateTicksLeft{"updateTicksLeft", fields::updateTicksLeft};
// cardsInDeck, cardsInHand, round, bonus.
inline constexpr MsgType winRound{"winRound", fields::winRound};
// cardsInHand, round.
inline constexpr MsgType loseRound{"loseRound", fields::loseRound};
// bonus.
inline constexpr MsgType updateTimeBonus{"updateTimeBonus", fields::updateTimeBonus};
// card: the card view that was touched.
inline constexpr MsgType cardIsClicked{"cardIsClicked"};
// id: the card whose selection was refused (the total would pass 11), with the negative
// sound; the view shows the refusal too.
inline constexpr MsgType selectRefused{"selectRefused", fields::cardId};

// Every type, in catalogue order.
inline constexpr std::array<const MsgType*, 19> all = {
    &gameStarted,      &gameOver,        &newDeck,          &newLayout,       &enableInput,
    &disableInput,     &disableDeck,     &selectCard,       &deselectCard,    &removeCardsWithId,
    &moveCard,         &updateOpenCards, &unselectAllCards, &updateTicksLeft, &winRound,
    &loseRound,        &updateTimeBonus, &cardIsClicked,    &selectRefused};

}  // namespace MsgTypes
}  // namespace bw
