/*
 * Checks how a layout text becomes a 7 x 13 grid of slots, how cards fill and leave that grid, and
 * which cards count as open. layoutText() writes the texts and Board fills a parsed layout with
 * cards whose ids tell their cells, so a test can name a cell and remove its card by id. The
 * LevelList tests then go one step further out, from JSON or a file to a level's layout, including
 * the one-slot fallback for anything unusable. Rows, columns and level numbers count from 1, while
 * the parsed grid is indexed from 0. Console output is captured before the call that should print
 * it.
 */
#include "data/card_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "data/level_list.h"

namespace bw {
namespace {

// A 7x13 layout text with the given slots (row, column) set.
std::string layoutText(std::initializer_list<std::pair<int, int>> slots, std::string lead = "1::") {
  std::string rows[7];
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 13; ++c) {
      bool slot = false;
      // Slots count from 1 and the loops from 0, hence the + 1 on both sides of the match.
      for (auto [sr, sc] : slots) slot = slot || (sr == r + 1 && sc == c + 1);
      // The comma goes before each cell but the first, so a row has 13 cells and 12 commas. Slot
      // {1, 9} gives the first row 0,0,0,0,0,0,0,0,1,0,0,0,0.
      rows[r] += (c ? "," : "") + std::string(slot ? "1" : "0");
    }
  }
  std::string text = lead;
  for (int r = 0; r < 7; ++r) text += (r ? ":" : "") + rows[r];
  return text;
}

// A layout with the given slots, each filled with a card whose id is 10 x row + column.
struct Board {
  explicit Board(std::initializer_list<std::pair<int, int>> slots)
      : layout(*CardLayout::makeFormation(layoutText(slots))) {
    while (layout.slotsAreFree()) {
      // The cell is looked up before the insertion because the card's id is made from the cell it
      // is about to take: row 7, column 5 gives 75. Columns above 9 can make two cells share an id
      // (1,13 and 2,3 both give 23), so boards that remove by id should avoid such pairs.
      GridCell next = layout.findNextFreeSlot();
      layout.insertCardIntoNextFreeSlot(Card::make(2, 1, 10 * next.row + next.col));
    }
  }
  // The cell must hold a card, since cardAt() gives null for one that was emptied.
  bool open(int row, int col) const { return layout.cardAt(row, col)->selectable; }
  CardLayout layout;
};

TEST(CardLayout, OpenCardRule) {
  {
    Board b({{6, 4}, {7, 5}, {7, 4}});
    EXPECT_TRUE(b.open(7, 5));
    EXPECT_TRUE(b.open(7, 4));
    EXPECT_FALSE(b.open(6, 4));
  }
  {
    // Both lower cards are two columns away from column 4, which is too far to cover it.
    Board b({{6, 4}, {7, 2}, {7, 6}});
    EXPECT_TRUE(b.open(6, 4));
  }
  {
    // Covered from two rows below even when the row between is empty.
    Board b({{4, 5}, {6, 4}, {5, 6}});
    EXPECT_FALSE(b.open(4, 5));
    // Ids 64 and 56 are the cards at row 6, column 4 and row 5, column 6. The openness is read
    // straight after each removal, so removeCardUsingId() itself has to bring selectable up to
    // date.
    b.layout.removeCardUsingId(64);
    EXPECT_FALSE(b.open(4, 5));  // row 5, column 6 still covers it
    b.layout.removeCardUsingId(56);
    EXPECT_TRUE(b.open(4, 5));
  }
  {
    // Column 1 has no left neighbours.
    Board b({{3, 1}, {4, 3}});
    EXPECT_TRUE(b.open(3, 1));
    // Differs from the board above only in the lower card's column: one column to the right
    // covers, two do not.
    Board c({{3, 1}, {4, 2}});
    EXPECT_FALSE(c.open(3, 1));
  }
  {
    // Cards above never cover; column 13 has no right neighbours.
    Board b({{1, 13}, {2, 12}, {3, 13}});
    EXPECT_TRUE(b.open(3, 13));
    EXPECT_FALSE(b.open(2, 12));
    EXPECT_FALSE(b.open(1, 13));
  }
}

TEST(CardLayout, FillsTopmostSlotFirstAndIgnoresAFullGrid) {
  CardLayout layout(*CardLayout::makeFormation(layoutText({{1, 9}, {2, 2}})));
  EXPECT_EQ(layout.getLayoutSize(), 2);
  // The row decides before the column: {1, 9} comes ahead of {2, 2} although it lies further
  // right.
  EXPECT_EQ(layout.findNextFreeSlot(), (GridCell{1, 9}));
  layout.insertCardIntoNextFreeSlot(Card::make(1, 1));
  // The lowest row follows the cards placed, not the slots: the slot in row 2 is still empty here.
  EXPECT_EQ(layout.getLowestRow(), 1);
  layout.insertCardIntoNextFreeSlot(Card::make(2, 1));
  EXPECT_EQ(layout.getLowestRow(), 2);
  EXPECT_EQ(layout.findNextFreeSlot(), (GridCell{-1, -1}));
  auto extra = Card::make(3, 1);
  // With no slot left the returned cell is invalid, and the card must stay untouched: its row
  // keeps the -1 of a card that was never placed.
  EXPECT_FALSE(layout.insertCardIntoNextFreeSlot(extra).valid());
  EXPECT_EQ(extra->row, -1);
  EXPECT_EQ(layout.getNumberOfCardsInFormation(), 2);
}

TEST(CardLayout, WholeFormationOrderHandPlacesAndRemoval) {
  Board b({{2, 3}, {1, 5}, {2, 1}});
  auto h1 = Card::make(4, 2);
  auto h2 = Card::make(5, 2);
  b.layout.setHand1(h1);
  b.layout.setHand2(h2);
  std::vector<int> ids;
  for (const auto& c : b.layout.getWholeFormation()) ids.push_back(c->id);
  // The order is row by row and left to right, whatever order the slots were listed in, then hand
  // 1, then hand 2. The hand cards get the ids 17 and 18, which no cell on this board shares, so
  // removal by id is unambiguous.
  EXPECT_EQ(ids, (std::vector<int>{15, 21, 23, h1->id, h2->id}));
  EXPECT_EQ(b.layout.getNumberOfCardsInFormation(), 3);

  EXPECT_FALSE(b.layout.removeCardUsingId(99));
  EXPECT_EQ(b.layout.getWholeFormation().size(), 5u);
  // Removal by id reaches the hand places too, and has to clear both the layout's reference and
  // the card's own flag.
  EXPECT_TRUE(b.layout.removeCardUsingId(h1->id));
  EXPECT_EQ(b.layout.getHand1(), nullptr);
  EXPECT_FALSE(h1->isInHand1);
  EXPECT_EQ(b.layout.getHand2(), h2);
  EXPECT_TRUE(b.layout.removeCardUsingId(15));
  EXPECT_EQ(b.layout.cardAt(1, 5), nullptr);

  // Hand cards are not counted in the grid.
  CardLayout empty(*CardLayout::makeFormation(layoutText({{1, 1}})));
  empty.setHand1(Card::make(1, 1));
  empty.setHand2(Card::make(2, 1));
  EXPECT_EQ(empty.getNumberOfCardsInFormation(), 0);
}

TEST(CardLayout, ParsesLayoutTextWithOrWithoutLeadingNumber) {
  const auto slots = {std::pair{4, 2}, std::pair{4, 5}};
  auto withLead = CardLayout::makeFormation(layoutText(slots, "1::"));
  auto otherLead = CardLayout::makeFormation(layoutText(slots, "3::"));
  auto bare = CardLayout::makeFormation(layoutText(slots, ""));
  ASSERT_TRUE(withLead && otherLead && bare);
  EXPECT_EQ(*withLead, *bare);
  EXPECT_EQ(*otherLead, *bare);
  // The parsed grid counts from 0, so row 4, column 2 is [3][1].
  EXPECT_EQ((*bare)[3][1], 1);
  EXPECT_EQ((*bare)[3][0], 0);
  EXPECT_EQ(CardLayout(*bare).getLayoutSize(), 2);
  // Only exactly 1 marks a slot.
  std::string two = layoutText({});
  two[0] = '2';
  EXPECT_EQ(CardLayout(*CardLayout::makeFormation(two)).getLayoutSize(), 0);
}

TEST(CardLayout, RefusesMalformedLayoutText) {
  const std::string good = layoutText({{1, 1}});
  // Cutting at the last colon drops row 7 and leaves six rows.
  const std::string sixRows = good.substr(0, good.rfind(':'));
  std::string shortRow = good;
  // Two characters past the start of the double colon is the first cell, and three is the comma
  // after it. Erasing two characters there takes out that comma and the second cell.
  shortRow.erase(shortRow.find("::") + 3, 2);  // one cell fewer in row 1
  std::string word = good;
  word.replace(word.find("::") + 2, 1, "x");
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {sixRows, "bad layout: expected 7 rows separated by \":\", found 6"},
      {shortRow, "bad layout: row 1 has 12 cells, expected 13"},
      {word, "bad layout: row 1, column 1 is \"x\", not a number"},
      {"", "bad layout: expected 7 rows separated by \":\", found 1"},
      {good + ",", "bad layout: row 7 has 14 cells, expected 13"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CardLayout::makeFormation(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(CardLayout, HardcodedDeckOfTheFirstLevel) {
  // NumberToDeal is static and shared by all layouts, so it is set to 0 first; the 2 read below
  // must then come from GetHardcodedDeck().
  CardLayout::NumberToDeal = 0;
  EXPECT_EQ(CardLayout::GetHardcodedDeck(), "1,10");
  EXPECT_EQ(CardLayout::NumberToDeal, 2);
}

TEST(LevelList, GetFormationReadsTheLevelOrFallsBack) {
  console::Capture lines;
  const LevelList levels = LevelList::fromJson(
      "[{\"layout\": \"" + layoutText({{4, 2}, {4, 5}, {4, 7}, {4, 9}}) + "\"}, {}, {\"layout\": \"1::0,1\"}]");
  // Unusable records still count, otherwise the levels after them would change their numbers.
  ASSERT_EQ(levels.size(), 3);
  EXPECT_TRUE(lines.containsSubstring("level 3: bad layout"));
  EXPECT_EQ(CardLayout::GetFormation(levels, 1)->getLayoutSize(), 4);

  // The fallback is a single slot in row 1 at column 7, the middle of the 13 columns.
  const auto fallbackSlot = [](const CardLayout& layout) {
    return layout.getLayoutSize() == 1 && layout.isSlot(1, 7);
  };
  EXPECT_TRUE(fallbackSlot(*CardLayout::GetFormation(levels, 2)));  // record without layout
  // Cleared so that the message found next was printed by this call and not while the list was
  // parsed.
  lines.clear();
  EXPECT_TRUE(fallbackSlot(*CardLayout::GetFormation(levels, 3)));  // layout that does not parse
  EXPECT_TRUE(lines.containsSubstring("GetFormation: level 3: bad layout"));
  lines.clear();
  EXPECT_TRUE(fallbackSlot(*CardLayout::GetFormation(levels, 4)));  // beyond the list
  EXPECT_TRUE(lines.containsSubstring("level 4 is not in the level list (3 levels)"));
  EXPECT_TRUE(fallbackSlot(*CardLayout::GetFormation(levels, 0)));
}

TEST(LevelList, UnreadableFilesGiveOneFallbackLevel) {
  const struct {
    std::string json;
    std::string error;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {"{\"layout\": \"1::0\"}", "not a JSON array of level records"},
      {"[]", "the list is empty"},
  };
  for (const auto& c : cases) {
    console::Capture lines;
    LevelList levels = LevelList::fromJson(c.json, "fixture");
    EXPECT_TRUE(lines.containsSubstring("cannot use fixture: " + c.error)) << c.json;
    // Even a list that could not be used holds one level, so callers can tell the two cases apart
    // only by loadedFromSource().
    EXPECT_FALSE(levels.loadedFromSource());
    EXPECT_EQ(levels.size(), 1);
    EXPECT_EQ(CardLayout::GetFormation(levels, 1)->getLayoutSize(), 1);
  }
  // Files that cannot be read as a list: missing, a folder, a device that never ends
  // (once read whole into memory).
  const struct {
    const char* path;
    const char* error;
  } files[] = {{"/nonexistent/Levels.json", "the file cannot be opened"},
               {"/tmp", "it is a folder, not a file"},
               {"/dev/zero", "it is longer than 16777216 bytes"}};
  for (const auto& f : files) {
    console::Capture lines;
    LevelList unread = LevelList::loadFile(f.path);
    EXPECT_TRUE(lines.containsSubstring(std::string("cannot use ") + f.path + ": " + f.error)) << f.path;
    EXPECT_FALSE(unread.loadedFromSource()) << f.path;
    EXPECT_EQ(unread.size(), 1) << f.path;
  }
  // Records that are not objects or whose layout is not text keep their place.
  LevelList odd = LevelList::fromJson("[3, {\"layout\": 5}, {\"layout\": \"" + layoutText({{2, 2}}) + "\"}]");
  EXPECT_EQ(odd.size(), 3);
  EXPECT_FALSE(odd.layoutOf(1));
  EXPECT_FALSE(odd.layoutOf(2));
  EXPECT_TRUE(CardLayout::GetFormation(odd, 3)->isSlot(2, 2));
}

TEST(LevelList, ShippedListMatchesTheFirstLevels) {
  console::Capture lines;
  // The folder and the path are joined by the compiler as adjacent literals, so BW_SOURCE_DIR must
  // be a string literal.
  const LevelList levels = LevelList::loadFile(BW_SOURCE_DIR "/assets/data/Levels.json");
  ASSERT_TRUE(levels.loadedFromSource());
  EXPECT_FALSE(lines.containsSubstring("bad layout"));
  ASSERT_GE(levels.size(), 11);
  // Slots per row, rows 1 to 5, of levels 1 to 7; rows 6 and 7 stay empty.
  const std::vector<std::vector<int>> perRow = {
      {0, 0, 0, 4, 0}, {0, 0, 0, 5, 0}, {5, 6, 5, 6, 5}, {7, 6, 5, 4, 0},
      {3, 4, 5, 6, 7}, {0, 6, 7, 6, 0}, {4, 4, 4, 4, 4}};
  for (int level = 1; level <= 11; ++level) {
    auto layout = CardLayout::GetFormation(levels, level);
    std::vector<int> counts(7, 0);
    for (int r = 1; r <= 7; ++r) {
      // Rows count from 1 and the vector from 0, hence r - 1. Level 1 ends up with 4 at index 3
      // and 0 elsewhere.
      for (int c = 1; c <= 13; ++c) counts[static_cast<std::size_t>(r - 1)] += layout->isSlot(r, c) ? 1 : 0;
    }
    EXPECT_EQ(counts[5] + counts[6], 0) << "level " << level;
    if (level <= 7) {
      EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 5), perRow[static_cast<std::size_t>(level - 1)])
          << "level " << level;
    } else {
      // Levels 8 to 11 are held only to a range of sizes, not to exact rows.
      EXPECT_GE(layout->getLayoutSize(), 17) << "level " << level;
      EXPECT_LE(layout->getLayoutSize(), 26) << "level " << level;
    }
  }
  auto first = CardLayout::GetFormation(levels, 1);
  // Together with the count of four in row 4, these columns fix the first level's layout
  // completely.
  for (int c : {2, 5, 7, 9}) EXPECT_TRUE(first->isSlot(4, c));
}

}  // namespace
}  // namespace bw
