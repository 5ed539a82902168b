// The shipped level list: every record loads and parses, the first levels have the
// shapes the game teaches with, and the designed levels grow harder and stay distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/card_layout.h"
#include "data/level_list.h"

namespace bw {
namespace {

const std::string kLevelsPath = std::string(BW_SOURCE_DIR) + "/assets/data/Levels.json";

struct Shape {
  LayoutTemplate cells;
  // Cells are doubles compared exactly with 1.0. Nothing else would be counted as a slot, which is
  // why the first test holds every cell to 0 or 1.
  int slots() const {
    int n = 0;
    for (const auto& row : cells) n += static_cast<int>(std::count(row.begin(), row.end(), 1.0));
    return n;
  }
  // Rows count from 1 here and must lie within the formation; row 0 would turn into a huge index
  // after the cast.
  int rowSlots(int row) const {
    const auto& r = cells[static_cast<std::size_t>(row - 1)];
    return static_cast<int>(std::count(r.begin(), r.end(), 1.0));
  }
};

// Failures are noted with EXPECT because ASSERT cannot be used in a function that returns a value.
// A level that fails is left out and later ones move down a place, so index i means level i + 1
// only when all have loaded; the tests check the size before they index.
std::vector<Shape> shippedShapes() {
  LevelList list = LevelList::loadFile(kLevelsPath);
  EXPECT_TRUE(list.loadedFromSource()) << kLevelsPath;
  std::vector<Shape> shapes;
  for (int level = 1; level <= list.size(); ++level) {
    auto text = list.layoutOf(level);
    EXPECT_TRUE(text.has_value()) << "level " << level << " has no layout";
    if (!text) continue;
    std::string error;
    auto cells = CardLayout::makeFormation(*text, &error);
    EXPECT_TRUE(cells.has_value()) << "level " << level << ": " << error;
    if (cells) shapes.push_back({*cells});
  }
  return shapes;
}

TEST(LevelsContent, EveryRecordParsesIntoSevenRowsOfThirteenWithASlot) {
  const auto shapes = shippedShapes();
  ASSERT_EQ(shapes.size(), 230u) << "23 episodes of ten";
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    ASSERT_EQ(shapes[i].cells.size(), 7u) << "level " << i + 1;
    for (const auto& row : shapes[i].cells) {
      ASSERT_EQ(row.size(), 13u) << "level " << i + 1;
      for (double cell : row) EXPECT_TRUE(cell == 0 || cell == 1) << "level " << i + 1;
    }
    EXPECT_GE(shapes[i].slots(), 1) << "level " << i + 1;
  }
}

TEST(LevelsContent, FirstLevelsHaveTheirTeachingShapes) {
  const auto shapes = shippedShapes();
  ASSERT_GE(shapes.size(), 11u);
  // Slots per row 1 to 5 of levels 1 to 7.
  const std::vector<std::vector<int>> rowsOf = {
      {0, 0, 0, 4, 0}, {0, 0, 0, 5, 0}, {5, 6, 5, 6, 5}, {7, 6, 5, 4, 0},
      {3, 4, 5, 6, 7}, {0, 6, 7, 6, 0}, {4, 4, 4, 4, 4}};
  for (std::size_t i = 0; i < rowsOf.size(); ++i)
    for (int row = 1; row <= 5; ++row)
      EXPECT_EQ(shapes[i].rowSlots(row), rowsOf[i][static_cast<std::size_t>(row - 1)])
          << "level " << i + 1 << ", row " << row;
  // Level 1: row 4, columns 2, 5, 7 and 9.
  const auto& line = shapes[0].cells[3];
  // Comparing two truths checks the empty columns as well: an extra slot in column 3 fails just as
  // a missing one in column 5 does.
  for (int col = 1; col <= 13; ++col)
    EXPECT_EQ(line[static_cast<std::size_t>(col - 1)] == 1, col == 2 || col == 5 || col == 7 || col == 9) << col;
  // Level 7: four columns of five, each in one grid column.
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(shapes[6].cells[static_cast<std::size_t>(row - 1)], shapes[6].cells[0]);
  for (std::size_t i = 7; i < 11; ++i) {
    EXPECT_GE(shapes[i].slots(), 17) << "level " << i + 1;
    EXPECT_LE(shapes[i].slots(), 26) << "level " << i + 1;
  }
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(shapes[i].rowSlots(6), 0) << "level " << i + 1;
    EXPECT_EQ(shapes[i].rowSlots(7), 0) << "level " << i + 1;
  }
}

TEST(LevelsContent, LaterEpisodesAreBiggerAndDeeperAndNoLayoutRepeats) {
  const auto shapes = shippedShapes();
  ASSERT_EQ(shapes.size(), 230u);
  // The range is half open and counts from 0, so 180 to 230 covers levels 181 to 230, and 10 to 60
  // covers levels 11 to 60. It must not be empty, since its length is the divisor.
  auto meanOver = [&](std::size_t from, std::size_t to, auto measure) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += measure(shapes[i]);
    return sum / static_cast<double>(to - from);
  };
  auto slots = [](const Shape& s) { return s.slots(); };
  auto deepRows = [](const Shape& s) { return s.rowSlots(6) + s.rowSlots(7); };
  // Episodes 2-6 against episodes 19-23.
  EXPECT_GT(meanOver(180, 230, slots), meanOver(10, 60, slots) + 5);
  // Counts cannot be negative, so a mean of exactly zero means that none of levels 11 to 60 has a
  // slot in row 6 or 7.
  EXPECT_EQ(meanOver(10, 60, deepRows), 0.0);
  EXPECT_GT(meanOver(180, 230, deepRows), 4.0);

  // Equal formations collapse into one entry, so a single repeat would leave the set smaller than
  // the list.
  std::set<LayoutTemplate> distinct;
  for (const auto& s : shapes) distinct.insert(s.cells);
  EXPECT_EQ(distinct.size(), shapes.size()) << "every level has its own layout";
}

}  // namespace
}  // namespace bw
