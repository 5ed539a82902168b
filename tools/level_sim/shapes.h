#pragma once
// Shape library of the level designer: 7 x 13 slot masks built by small procedures
// (pyramids, bridges, towers, diamonds, letters, checkerboards...) and a few transforms.
#include <array>
#include <string>
#include <vector>

namespace bw::design {

inline constexpr int kRows = 7;
inline constexpr int kCols = 13;

// Slot mask, 1-based access through at(row, col); out-of-range reads are false.
struct Mask {
  std::array<std::array<bool, kCols>, kRows> cell{};
  bool at(int row, int col) const;
  void set(int row, int col, bool on = true);
  int count() const;
  int rowCount(int row) const;
  int lowestRow() const;  // bottom row holding a slot, 0 when empty
  bool operator==(const Mask&) const = default;
};

// Mask from seven lines of thirteen characters, '#' a slot and anything else none.
Mask fromArt(const std::vector<std::string>& lines);
// The layout string the level list stores ("1::" then rows of "0"/"1").
std::string toLayout(const Mask& m);

Mask mirrored(const Mask& m);                 // left-right
Mask shiftedDown(const Mask& m, int rows);    // cells pushed to lower rows (dropped past 7)
Mask unioned(const Mask& a, const Mask& b);
// Deepens a shape: every slot whose cell below is free and inside the
// allowed rows gets a slot in the same column below it, bottom rows first,
// until `extra` slots were added. Same-column stacks cover the card above.
Mask stacked(const Mask& m, int extra, int lastRow);
// Lightens a shape: takes `count` slots off its top rows (the most covered ones), from
// the middle outwards, keeping at least one slot.
Mask thinned(const Mask& m, int count);
// Lays a floor under a shape: the free cells of row `row` in alternating columns (the
// parity of the row's own slots), which covers what stands above it.
Mask withFloor(const Mask& m, int row);

// Statistics a designer looks at before playing a layout.
struct Stats {
  int slots = 0;
  int rowsUsed = 0;    // distinct rows holding slots
  int lowest = 0;      // bottom row
  int openAtStart = 0; // slots not covered by another slot
  int maxCover = 0;    // largest number of slots that must go before one slot opens
  double meanCover = 0;
};
Stats statsOf(const Mask& m);

// A shape family: builds a mask for a size step (0 = smallest) within `rows` rows
// (5 to 7) with a variant number for per-level variety. Returns an empty mask when
// the step is beyond what the family can draw.
struct Family {
  const char* name;
  Mask (*build)(int step, int rows, int variant);
};
const std::vector<Family>& families();

}  // namespace bw::design
