/*
 * Keeps two grids of one shape, the template that says where the slots are and the cells that hold
 * cards, plus two hand places. GetFormation turns a level number into such a board by way of the
 * layout parser. Insertion then fills slots from the top left and removal empties places by id;
 * both recompute which cards are open, since that depends on the cards below. Rows and columns
 * count from 1 in the interface and are shifted down by one at each vector access.
 */
#include "data/card_layout.h"

#include <algorithm>

#include "core/console.h"
#include "data/level_list.h"

namespace bw {

CardLayout::CardLayout(LayoutTemplate tmpl) : layoutTemplate(std::move(tmpl)) {
  formation.reserve(layoutTemplate.size());
  for (const auto& row : layoutTemplate) {
    // Each row of cells starts as nulls and is as long as its template row, so an index checked
    // against the template is also valid here.
    formation.emplace_back(row.size());
    for (double cell : row) {
      if (cell == 1) ++slotsAvailable;
    }
  }
}

std::optional<LayoutTemplate> CardLayout::makeFormation(std::string_view text, std::string* error) {
  return layoutText::parse(text, error);
}

CardLayoutPtr CardLayout::GetFormation(const LevelList& levels, int level) {
  std::string layout(FALLBACK_LAYOUT);
  // A level missing from the list is reported, but a listed level without a layout keeps the
  // fallback text silently.
  if (!levels.contains(level)) {
    console::log("CardLayout:GetFormation: level " + std::to_string(level) + " is not in the level list (" +
                 std::to_string(levels.size()) + " levels); using the fallback layout");
    console::traceback();
  } else if (auto text = levels.layoutOf(level)) {
    layout = *text;
  }
  std::string error;
  auto tmpl = makeFormation(layout, &error);
  if (!tmpl) {
    console::log("CardLayout:GetFormation: level " + std::to_string(level) + ": " + error +
                 "; using the fallback layout");
    console::traceback();
    // The result is dereferenced below without another check, so the fallback text must itself
    // parse; keep it in step with the row and column counts the parser expects.
    tmpl = makeFormation(FALLBACK_LAYOUT);
  }
  return std::make_shared<CardLayout>(std::move(*tmpl));
}

std::string CardLayout::GetHardcodedDeck() {
  NumberToDeal = 2;
  return "1,10";
}

int CardLayout::columns(int row) const {
  if (row < 1 || row > rows()) return 0;
  return static_cast<int>(layoutTemplate[static_cast<std::size_t>(row - 1)].size());
}

bool CardLayout::isSlot(int row, int col) const {
  // columns() gives 0 for a row outside the grid, so this one test rejects bad rows as well as bad
  // columns before the indexing.
  if (col < 1 || col > columns(row)) return false;
  return layoutTemplate[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] == 1;
}

CardPtr CardLayout::cardAt(int row, int col) const {
  if (col < 1 || col > columns(row)) return nullptr;
  return formation[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

GridCell CardLayout::findNextFreeSlot() const {
  for (int r = 1; r <= rows(); ++r) {
    for (int c = 1; c <= columns(r); ++c) {
      if (isSlot(r, c) && !cardAt(r, c)) return {r, c};
    }
  }
  return {};
}

GridCell CardLayout::insertCardIntoNextFreeSlot(const CardPtr& card) {
  const GridCell cell = findNextFreeSlot();
  if (!cell.valid() || !card) return {};
  formation[static_cast<std::size_t>(cell.row - 1)][static_cast<std::size_t>(cell.col - 1)] = card;
  card->setRow(cell.row);
  card->setPosition(cell.col);
  updateOpenCards();
  // This is the row of the latest insertion. It grows as slots fill from the top, and removals do
  // not recompute it.
  lowestRow = cell.row;
  return cell;
}

// Works the flags out afresh from the current cells, so it has to run after a change to the grid.
// For example, a card at row 1, column 7 is closed by one at row 3, column 8, but not by one at
// row 4 or in column 9.
void CardLayout::updateOpenCards() {
  const int bottom = rows();
  for (int r = 1; r <= bottom; ++r) {
    for (int c = 1; c <= columns(r); ++c) {
      const CardPtr& card = formation[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      if (!card) continue;
      // Covered by a card in the neighbouring columns of the next one or two rows.
      card->selectable = !coveredWhen(r, c, [this](int row, int col) { return cardAt(row, col) != nullptr; });
    }
  }
  if (hand1Card) hand1Card->selectable = true;
  if (hand2Card) hand2Card->selectable = true;
}

void CardLayout::setHand1(const CardPtr& card) {
  hand1Card = card;
  if (card) card->setInHand1();
}

void CardLayout::nullHand1() {
  // The flag is cleared while the pointer still reaches the card; other holders of the card would
  // otherwise go on seeing it as in hand.
  if (hand1Card) hand1Card->isInHand1 = false;
  hand1Card = nullptr;
}

void CardLayout::setHand2(const CardPtr& card) {
  hand2Card = card;
  if (card) card->setInHand2();
}

void CardLayout::nullHand2() {
  if (hand2Card) hand2Card->isInHand2 = false;
  hand2Card = nullptr;
}

CardPtr CardLayout::findCard(int id) const {
  for (const auto& card : getWholeFormation()) {
    if (card->id == id) return card;
  }
  return nullptr;
}

CardList CardLayout::getWholeFormation() const {
  CardList cards;
  for (const auto& row : formation) {
    for (const auto& cell : row) {
      if (cell) cards.push_back(cell);
    }
  }
  if (hand1Card) cards.push_back(hand1Card);
  if (hand2Card) cards.push_back(hand2Card);
  return cards;
}

int CardLayout::getNumberOfCardsInFormation() const {
  int n = 0;
  for (const auto& row : formation) {
    for (const auto& cell : row) n += cell ? 1 : 0;
  }
  return n;
}

bool CardLayout::removeCardUsingId(int id) {
  for (auto& row : formation) {
    for (auto& cell : row) {
      if (cell && cell->id == id) {
        // The card is destroyed while the cell still refers to it, and the cell is emptied before
        // the open-card pass so that it no longer covers anything. Taking away a card at row 3,
        // column 5 can open cards in columns 4 to 6 of rows 1 and 2.
        cell->destroy();
        cell = nullptr;
        updateOpenCards();
        return true;
      }
    }
  }
  if (hand1Card && hand1Card->id == id) {
    hand1Card->destroy();
    nullHand1();
    updateOpenCards();
    return true;
  }
  if (hand2Card && hand2Card->id == id) {
    hand2Card->destroy();
    nullHand2();
    updateOpenCards();
    return true;
  }
  return false;
}

}  // namespace bw
