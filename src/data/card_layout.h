#pragma once
// The formation of one game: a grid of 7 rows by 13 columns (row 1 at the top, column 1 at
// the left) in which the level's template marks the slots, the cards lying in them, the
// two hand places beside the deck, and the open-card rule that decides which cards the
// player may touch. Never touches the display; the board handler drives it.
//
// Whole-formation order, used by every list over the board: the grid row by row from the
// top, each row left to right (empty cells skipped), then hand place 1, then hand place 2.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "data/layout_text.h"

namespace bw {

class LevelList;

struct GridCell {
  int row = -1;
  int col = -1;
  bool valid() const { return row > 0 && col > 0; }
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class CardLayout;
using CardLayoutPtr = std::shared_ptr<CardLayout>;

class CardLayout {
 public:
  explicit CardLayout(LayoutTemplate layoutTemplate);

  // --- level layouts -------------------------------------------------------------------
  // The slot map of a layout text (data/layout_text.h), or nothing and why.
  static std::optional<LayoutTemplate> makeFormation(std::string_view text, std::string* error = nullptr);
  // One slot at row 1, column 7: played by a level record without a layout.
  static constexpr std::string_view FALLBACK_LAYOUT = layoutText::kFallback;
  // A new formation for a level of the list. A level beyond the list, or a layout that does
  // not parse, prints an error with a stack trace and gives the fallback layout.
  static CardLayoutPtr GetFormation(const LevelList& levels, int level);
  // The face values of the fixed deck of level 1 in deck order ("1,10"); also sets
  // NumberToDeal to 2.
  static std::string GetHardcodedDeck();
  // How many cards the initial fill places when the fixed deck is in use.
  static inline int NumberToDeal = 0;

  // --- grid ----------------------------------------------------------------------------
  GridCell findNextFreeSlot() const;
  bool slotsAreFree() const { return findNextFreeSlot().valid(); }
  // Puts the card into the topmost free slot and re-applies the open-card rule; does
  // nothing when there is no free slot. Returns the cell used ({-1,-1} for none).
  GridCell insertCardIntoNextFreeSlot(const CardPtr& card);
  int getLowestRow() const { return lowestRow; }
  int getLayoutSize() const { return slotsAvailable; }
  int rows() const { return static_cast<int>(layoutTemplate.size()); }
  int columns(int row) const;
  // The card in a cell, or null for an empty cell or one outside the grid.
  CardPtr cardAt(int row, int col) const;
  bool isSlot(int row, int col) const;

  // Open-card rule: a card is covered when a card lies in one of the neighbouring columns
  // (c-1, c, c+1) of the next one or two rows below it. Hand cards are always open.
  void updateOpenCards();
  // The open-card rule for one cell on a board of this grid's shape where a cell holds a
  // card exactly when holdsCard(row, col) says so; lets a caller ask what would be open
  // after some cards are gone without touching the board.
  template <class HoldsCard>
  bool coveredWhen(int row, int col, HoldsCard&& holdsCard) const {
    const int bottom = rows();
    for (int below = row + 1; below <= std::min(row + 2, bottom); ++below)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = col + dc;
        if (c >= 1 && c <= columns(below) && holdsCard(below, c)) return true;
      }
    return false;
  }

  // --- hand places ---------------------------------------------------------------------
  void setHand1(const CardPtr& card);
  const CardPtr& getHand1() const { return hand1Card; }
  void nullHand1();
  void setHand2(const CardPtr& card);
  const CardPtr& getHand2() const { return hand2Card; }
  void nullHand2();

  // --- whole board ---------------------------------------------------------------------
  static bool cardExists(const CardPtr& cell) { return cell != nullptr; }
  CardList getWholeFormation() const;
  // The first card with the id in whole-formation order, or null.
  CardPtr findCard(int id) const;
  int getNumberOfCardsInFormation() const;  // grid only, hand places not counted
  // Removes the first card with the id in whole-formation order; false when none has it.
  bool removeCardUsingId(int id);

  const LayoutTemplate& getTemplate() const { return layoutTemplate; }

 private:
  LayoutTemplate layoutTemplate;
  std::vector<std::vector<CardPtr>> formation;
  int slotsAvailable = 0;
  int lowestRow = 0;
  CardPtr hand1Card;
  CardPtr hand2Card;
};

}  // namespace bw
