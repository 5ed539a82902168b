#include "shapes.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace bw::design {

bool Mask::at(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return false;
  return cell[row - 1][col - 1];
}

void Mask::set(int row, int col, bool on) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cell[row - 1][col - 1] = on;
}

int Mask::count() const {
  int n = 0;
  for (int r = 1; r <= kRows; ++r) n += rowCount(r);
  return n;
}

int Mask::rowCount(int row) const {
  int n = 0;
  for (int c = 1; c <= kCols; ++c) n += at(row, c) ? 1 : 0;
  return n;
}

int Mask::lowestRow() const {
  for (int r = kRows; r >= 1; --r)
    if (rowCount(r) > 0) return r;
  return 0;
}

Mask fromArt(const std::vector<std::string>& lines) {
  Mask m;
  for (int r = 1; r <= kRows && r <= static_cast<int>(lines.size()); ++r)
    for (int c = 1; c <= kCols && c <= static_cast<int>(lines[r - 1].size()); ++c)
      m.set(r, c, lines[r - 1][c - 1] == '#');
  return m;
}

std::string toLayout(const Mask& m) {
  std::string s = "1::";
  for (int r = 1; r <= kRows; ++r) {
    if (r > 1) s += ':';
    for (int c = 1; c <= kCols; ++c) {
      if (c > 1) s += ',';
      s += m.at(r, c) ? '1' : '0';
    }
  }
  return s;
}

Mask mirrored(const Mask& m) {
  Mask out;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) out.set(r, kCols + 1 - c, m.at(r, c));
  return out;
}

Mask shiftedDown(const Mask& m, int rows) {
  Mask out;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (m.at(r, c)) out.set(r + rows, c);
  return out;
}

Mask unioned(const Mask& a, const Mask& b) {
  Mask out = a;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      if (b.at(r, c)) out.set(r, c);
  return out;
}

Mask stacked(const Mask& m, int extra, int lastRow) {
  Mask out = m;
  // Bottom rows first, and from the middle outwards, so the stacks grow where
  // the player looks first and the result stays roughly symmetric.
  static constexpr int kOrder[kCols] = {7, 6, 8, 5, 9, 4, 10, 3, 11, 2, 12, 1, 13};
  for (int pass = 0; pass < kRows && extra > 0; ++pass) {
    bool grew = false;
    for (int r = std::min(lastRow, kRows) - 1; r >= 1 && extra > 0; --r)
      for (int c : kOrder) {
        if (extra == 0) break;
        // Only under a card with no neighbours in the row below, so rows keep
        // their gaps and the stack reads as a pile.
        if (m.at(r, c) && out.at(r, c) && !out.at(r + 1, c) && !out.at(r + 1, c - 1) &&
            !out.at(r + 1, c + 1)) {
          out.set(r + 1, c);
          --extra;
          grew = true;
        }
      }
    if (!grew) break;
  }
  return out;
}

Mask thinned(const Mask& m, int count) {
  Mask out = m;
  static constexpr int kOrder[kCols] = {7, 6, 8, 5, 9, 4, 10, 3, 11, 2, 12, 1, 13};
  for (int r = 1; r <= kRows && count > 0; ++r)
    for (int c : kOrder) {
      if (count == 0 || out.count() <= 1) return out;
      if (out.at(r, c)) {
        out.set(r, c, false);
        --count;
      }
    }
  return out;
}

Mask withFloor(const Mask& m, int row) {
  Mask out = m;
  int parity = row % 2;  // odd rows on odd columns unless the row says otherwise
  for (int c = 1; c <= kCols; ++c)
    if (m.at(row, c)) {
      parity = c % 2;
      break;
    }
  for (int c = 1; c <= kCols; ++c)
    if (c % 2 == parity && !m.at(row, c - 1) && !m.at(row, c + 1)) out.set(row, c);
  return out;
}

namespace {

// Cells that cover (row, col): the neighbouring columns of the next one or two rows.
std::vector<std::pair<int, int>> coverers(const Mask& m, int row, int col) {
  std::vector<std::pair<int, int>> out;
  for (int dr = 1; dr <= 2; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (m.at(row + dr, col + dc)) out.emplace_back(row + dr, col + dc);
  return out;
}

int coverDepth(const Mask& m, int row, int col) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> todo = coverers(m, row, col);
  while (!todo.empty()) {
    auto cell = todo.back();
    todo.pop_back();
    if (!seen.insert(cell).second) continue;
    for (auto next : coverers(m, cell.first, cell.second)) todo.push_back(next);
  }
  return static_cast<int>(seen.size());
}

// Alternating-column row of n slots centred on column 7 (n at most 7).
void centredRow(Mask& m, int row, int n) {
  n = std::clamp(n, 0, 7);
  for (int j = 0; j < n; ++j) m.set(row, 7 - (n - 1) + 2 * j);
}

// The rows a family draws in: the bottom `rows` rows of the grid are used when the
// family is short, so every shape ends on row `rows`.
Mask byRowCounts(const std::vector<int>& counts) {
  Mask m;
  for (int i = 0; i < static_cast<int>(counts.size()); ++i) centredRow(m, i + 1, counts[i]);
  return m;
}

Mask pyramid(int step, int rows, int) {
  if (step > 4) return {};
  std::vector<int> n;
  for (int i = 0; i < rows; ++i) n.push_back(std::min(7, 1 + step + i));
  return byRowCounts(n);
}

Mask invertedPyramid(int step, int rows, int) {
  if (step > 4) return {};
  std::vector<int> n;
  for (int i = 0; i < rows; ++i) n.push_back(std::min(7, 1 + step + (rows - 1 - i)));
  return byRowCounts(n);
}

Mask diamond(int step, int rows, int) {
  if (step > 4) return {};
  std::vector<int> n;
  for (int i = 0; i < rows; ++i) n.push_back(std::min(7, 1 + step + std::min(i, rows - 1 - i)));
  return byRowCounts(n);
}

Mask hourglass(int step, int rows, int) {
  if (step > 4) return {};
  std::vector<int> n;
  const int mid = (rows - 1) / 2;
  for (int i = 0; i < rows; ++i) n.push_back(std::min(7, 2 + step + std::abs(i - mid)));
  return byRowCounts(n);
}

// Checkerboard block: every cell whose row and column have the same parity, within
// a centred rectangle; the variant shifts the parity so the two boards differ.
Mask checkerboard(int step, int rows, int variant) {
  const int half = 2 + step;  // half-width in columns
  if (half > 6) return {};
  Mask m;
  for (int r = 1; r <= rows; ++r)
    for (int c = 7 - half; c <= 7 + half; ++c)
      if ((r + c + variant) % 2 == 0) m.set(r, c);
  return m;
}

// Towers: columns of slots stacked in the same column, or leaning a column left and
// right in turn; more and wider towers with the step.
Mask towers(int step, int rows, int variant) {
  static const std::vector<std::vector<int>> kPlaces = {
      {3, 7, 11}, {2, 5, 9, 12}, {1, 4, 7, 10, 13}, {2, 4, 6, 8, 10, 12}, {1, 3, 5, 7, 9, 11, 13}};
  if (step >= static_cast<int>(kPlaces.size())) return {};
  Mask m;
  const bool leaning = variant % 2 == 1;
  for (int c : kPlaces[step])
    for (int r = 1; r <= rows; ++r) m.set(r, leaning && r % 2 == 0 ? std::min(c + 1, kCols) : c);
  return m;
}

// Bridge: a deck of one or two rows across the top resting on piers.
Mask bridge(int step, int rows, int variant) {
  if (step > 3) return {};
  Mask m;
  centredRow(m, 1, 7);
  if (step >= 1) centredRow(m, 2, 6);
  if (step >= 3) centredRow(m, 3, 7);
  std::vector<int> piers = variant % 2 ? std::vector<int>{1, 7, 13} : std::vector<int>{2, 12};
  if (step >= 2) piers.insert(piers.end(), {5, 9});
  const int top = step >= 3 ? 4 : (step >= 1 ? 3 : 2);
  for (int c : piers)
    for (int r = top; r <= rows; ++r) m.set(r, (r - top) % 2 ? c + (c < 7 ? 1 : -1) : c);
  return m;
}

// Arch: a curved top on two legs, with thicker legs and a filled crown by step.
Mask arch(int step, int rows, int) {
  if (step > 3) return {};
  Mask m;
  centredRow(m, 1, 5);
  for (int c : {2, 4, 10, 12}) m.set(2, c);
  if (step >= 2) centredRow(m, 2, 6);
  const int legWidth = 1 + (step + 1) / 2;
  for (int r = 3; r <= rows; ++r)
    for (int w = 0; w < legWidth; ++w) {
      const int c = (r % 2 ? 1 : 2) + 2 * w;
      m.set(r, c);
      m.set(r, kCols + 1 - c);
    }
  return m;
}

// Staircase, not symmetric: each row starts one column further right.
Mask staircase(int step, int rows, int variant) {
  if (step > 4) return {};
  Mask m;
  const int width = 3 + step;
  for (int r = 1; r <= rows; ++r)
    for (int j = 0; j < width; ++j) m.set(r, r + 2 * j);
  return variant % 2 ? mirrored(m) : m;
}

// Frame: the outline of a rectangle, with a second bottom edge, a second top edge and
// a centre bar as the step grows.
Mask frame(int step, int rows, int) {
  if (step > 3) return {};
  Mask m;
  centredRow(m, 1, 7);
  centredRow(m, rows, 7);
  const bool secondBottom = step >= 1, secondTop = step >= 2;
  for (int r = 2; r < rows; ++r) {
    if ((secondBottom && r == rows - 1) || (secondTop && r == 2)) {
      centredRow(m, r, 6);  // a full edge row, which takes the sides in too
      continue;
    }
    const int c = r % 2 ? 1 : 2;
    m.set(r, c);
    m.set(r, kCols + 1 - c);
  }
  if (step >= 3) centredRow(m, (rows + 1) / 2, (rows + 1) / 2 % 2 ? 3 : 2);
  return m;
}

// Cross: a plus sign of alternating cells, a thicker bar and wider arm with the step.
Mask cross(int step, int rows, int) {
  if (step > 3) return {};
  Mask m;
  const int mid = (rows + 1) / 2;
  const int bar = step / 2;           // rows above and below the middle in the bar
  const int arm = 1 + 2 * (step % 2);  // arm width on the odd rows
  for (int r = 1; r <= rows; ++r) {
    const bool inBar = std::abs(r - mid) <= bar;
    int n = inBar ? 7 : arm;
    if ((n % 2 == 1) != (r % 2 == 1)) n += n >= 7 ? -1 : 1;
    centredRow(m, r, n);
  }
  return m;
}

// Wave: a band of alternating cells that rises and falls across the grid.
Mask wave(int step, int rows, int variant) {
  if (step > 3) return {};
  Mask m;
  static constexpr int kCrest[kCols] = {0, 0, 1, 1, 2, 2, 2, 1, 1, 0, 0, 0, 1};
  const int thickness = 2 + step;  // rows in the band
  for (int c = 1; c <= kCols; ++c) {
    const int top = 1 + (variant % 2 ? kCrest[kCols - c] : kCrest[c - 1]);
    for (int r = top; r < top + thickness && r <= rows; ++r)
      if ((r + c) % 2 == 0) m.set(r, c);
  }
  return m;
}

// Seeded scatter, mirrored about the middle column: cells of alternating parity drawn
// with a density that grows with the step.
Mask scatter(int step, int rows, int variant) {
  if (step > 4) return {};
  std::uint32_t state = 0x9e3779b9u * static_cast<std::uint32_t>(variant + 1) + 7u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % 100u;
  };
  const std::uint32_t density = 35u + 12u * static_cast<std::uint32_t>(step);
  Mask m;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 7; ++c)
      if ((r + c) % 2 == 0 && next() < density) {
        m.set(r, c);
        m.set(r, kCols + 1 - c);
      }
  return m;
}

// Pictures and letters drawn by hand on all seven rows, one size each: the step (with
// the variant) picks the drawing.
const std::vector<std::vector<std::string>>& drawings() {
  static const std::vector<std::vector<std::string>> kArt = {
      {"..#.#...#.#..",  // heart
       ".#.#.#.#.#.#.",
       "#.#.#.#.#.#.#",
       ".#.#.#.#.#.#.",
       "..#.#.#.#.#..",
       "...#.#.#.#...",
       ".....#.#....."},
      {"......#......",  // star
       ".....#.#.....",
       "#.#.#.#.#.#.#",
       "..#.#.#.#.#..",
       "...#.#.#.#...",
       "..#.#...#.#..",
       ".#.........#."},
      {"#.#.#.#.#.#.#",  // letter T
       ".#.#.#.#.#.#.",
       ".....#.#.....",
       "......#......",
       ".....#.#.....",
       "......#......",
       ".....#.#....."},
      {"#.#.......#.#",  // letter H
       ".#.........#.",
       "#.#.......#.#",
       ".#.#.#.#.#.#.",
       "#.#.......#.#",
       ".#.........#.",
       "#.#.......#.#"},
      {"#.#.......#.#",  // letter V
       ".#.#.....#.#.",
       "..#.#...#.#..",
       "...#.#.#.#...",
       "....#.#.#....",
       ".....#.#.....",
       "......#......"},
      {"......#......",  // letter A
       ".....#.#.....",
       "....#.#.#....",
       "...#.....#...",
       "..#.#.#.#.#..",
       ".#.#.....#.#.",
       "#.#.......#.#"},
      {"#.#.......#.#",  // letter X
       ".#.#.....#.#.",
       "...#.#.#.#...",
       "....#.#.#....",
       "...#.#.#.#...",
       ".#.#.....#.#.",
       "#.#.......#.#"},
      {"#.#.#.#.#.#.#",  // letter Z
       ".#.#.#.#.#.#.",
       ".......#.#...",
       ".....#.#.....",
       "...#.#.......",
       ".#.#.#.#.#.#.",
       "#.#.#.#.#.#.#"},
      {"#.#.#...#.#.#",  // letter M
       ".#.#.#.#.#.#.",
       "#.#..#.#..#.#",
       ".#....#....#.",
       "#.#.......#.#",
       ".#.........#.",
       "#.#.......#.#"},
      {"#.#.......#.#",  // letter U
       ".#.........#.",
       "#.#.......#.#",
       ".#.........#.",
       "#.#.......#.#",
       ".#.#.#.#.#.#.",
       "..#.#.#.#.#.."},
      {"......#......",  // tree
       ".....#.#.....",
       "....#.#.#....",
       "...#.#.#.#...",
       "..#.#.#.#.#..",
       "......#......",
       ".....#.#....."},
      {"......#......",  // house
       "....#.#.#....",
       "..#.#.#.#.#..",
       ".#.#.#.#.#.#.",
       ".#.#.....#.#.",
       ".#.#.....#.#.",
       ".#.#.#.#.#.#."},
      {"#.#...#...#.#",  // crown
       ".#.#.#.#.#.#.",
       "#.#.#.#.#.#.#",
       ".#.#.#.#.#.#.",
       "#.#.#.#.#.#.#",
       "..#.#.#.#.#..",
       "............."},
      {"......#......",  // boat
       ".....##......",
       "....#.#......",
       "...#..#......",
       "#.#.#.#.#.#.#",
       ".#.#.#.#.#.#.",
       "..#.#.#.#.#.."},
      {"#.........#..",  // letter K
       "#.......#.#..",
       "#.....#.#....",
       "#.#.#.#......",
       "#.....#.#....",
       "#.......#.#..",
       "#.........#.#"},
      {".#.#.#.#.#.#.",  // letter S
       "#.#.........#",
       ".#.#.........",
       "...#.#.#.#...",
       ".........#.#.",
       "#.........#.#",
       ".#.#.#.#.#.#."},
      {"#.#.......#.#",  // butterfly
       ".#.#.....#.#.",
       "#.#.#.#.#.#.#",
       "....#.#.#....",
       "#.#.#.#.#.#.#",
       ".#.#.....#.#.",
       "#.#.......#.#"},
      {"....#.#.#....",  // cup
       "#.#.#.#.#.#.#",
       ".#.#.#.#.#.#.",
       "..#.#.#.#.#..",
       "....#.#.#....",
       ".....#.#.....",
       "...#.#.#.#..."},
  };
  return kArt;
}

Mask drawing(int step, int rows, int variant) {
  const auto& art = drawings();
  // The drawings need all seven rows; cut short they are no longer pictures.
  if (rows < kRows || step >= static_cast<int>(art.size())) return {};
  return fromArt(art[static_cast<std::size_t>(variant + step) % art.size()]);
}

}  // namespace

Stats statsOf(const Mask& m) {
  Stats s;
  s.slots = m.count();
  s.lowest = m.lowestRow();
  long total = 0;
  for (int r = 1; r <= kRows; ++r) {
    if (m.rowCount(r) > 0) ++s.rowsUsed;
    for (int c = 1; c <= kCols; ++c) {
      if (!m.at(r, c)) continue;
      const int depth = coverDepth(m, r, c);
      if (depth == 0) ++s.openAtStart;
      s.maxCover = std::max(s.maxCover, depth);
      total += depth;
    }
  }
  s.meanCover = s.slots ? static_cast<double>(total) / s.slots : 0;
  return s;
}

const std::vector<Family>& families() {
  static const std::vector<Family> kFamilies = {
      {"pyramid", pyramid},     {"inverted pyramid", invertedPyramid},
      {"diamond", diamond},     {"hourglass", hourglass},
      {"checkerboard", checkerboard}, {"towers", towers},
      {"bridge", bridge},       {"arch", arch},
      {"staircase", staircase}, {"frame", frame},
      {"cross", cross},         {"wave", wave},
      {"scatter", scatter},     {"drawing", drawing},
  };
  return kFamilies;
}

}  // namespace bw::design
