#include "game/auto_player.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/card_layout.h"
#include "game/board_handler.h"
#include "game/find_permutation.h"

namespace bw {
namespace {

bool inGrid(const Card& card) { return !card.isInHand1 && !card.isInHand2 && card.row > 0; }

// How good taking a group off the board is; compared lexicographically, larger first.
// Small groups come first: they spend the big cards and keep the small ones, which fit
// into the most later groups.
struct Worth {
  int fewerCards = 0;  // minus the group's size
  int opened = 0;      // covered cards that the group's removal opens
  int groupsLeft = 0;  // groups worth 11 among the open cards afterwards (capped)
  int blocking = 0;    // cards that the group's grid cards cover now
  auto key() const { return std::array<int, 4>{fewerCards, opened, groupsLeft, blocking}; }
  auto firstKey() const { return std::array<int, 2>{fewerCards, opened}; }
};

// Groups counted after a move at most; enough to tell a rich board from a poor one.
constexpr std::size_t kGroupsLeftLimit = 64;
// Groups equal on size and cards opened that are told apart by what they leave, at most
// (the first met).
constexpr std::size_t kTieLimit = 64;
// Groups of the smallest size weighed at most (the first met): a board of many equal
// values holds thousands of them, all alike.
constexpr std::size_t kSmallestLimit = 256;

// A set of open cards as bits (bit i: open[i]), as many 64-bit words as the open cards
// need; a view of `words` words.
struct Bits {
  const std::uint64_t* word;
  std::size_t words;
  bool has(std::size_t i) const { return word[i / 64] >> (i % 64) & 1; }
  bool meets(const Bits& o) const {
    for (std::size_t w = 0; w < words; ++w)
      if (word[w] & o.word[w]) return true;
    return false;
  }
  bool within(const Bits& o) const {
    for (std::size_t w = 0; w < words; ++w)
      if (word[w] & ~o.word[w]) return false;
    return true;
  }
};

void setBit(std::vector<std::uint64_t>& words, std::size_t at, std::size_t i) { words[at + i / 64] |= std::uint64_t{1} << (i % 64); }

// A card of the grid that a move may change: one with open grid cards in its neighbouring
// columns of the next one or two rows (the cards that cover it, or would).
struct Watched {
  std::size_t below = 0;  // where the bits of those open grid cards start in `bits`
  bool fixed = false;     // it is also covered by a card that no move takes away now
  int openIndex = -1;     // its own bit when it is open, else -1
  const Card* card = nullptr;
};

// The board read once for a decision: which cards each move would touch.
struct BoardRead {
  std::size_t words = 1;
  std::vector<std::uint64_t> bits;
  std::vector<Watched> watched;
  Bits below(const Watched& w) const { return {&bits[w.below], words}; }
};

BoardRead readBoard(const CardLayout& layout, const std::vector<CardPtr>& open) {
  BoardRead board;
  board.words = std::max<std::size_t>(1, (open.size() + 63) / 64);
  // The bit of each open grid card, by its place (-1: none).
  int columns = 0;
  for (int r = 1; r <= layout.rows(); ++r) columns = std::max(columns, layout.columns(r));
  std::vector<int> bitAt(static_cast<std::size_t>(layout.rows()) * static_cast<std::size_t>(columns), -1);
  auto cell = [&](int r, int c) { return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c - 1); };
  for (std::size_t i = 0; i < open.size(); ++i) {
    const Card& card = *open[i];
    if (inGrid(card) && card.row <= layout.rows() && card.position >= 1 && card.position <= columns)
      bitAt[cell(card.row, card.position)] = static_cast<int>(i);
  }
  auto bitOf = [&](int r, int c) { return bitAt[cell(r, c)]; };
  board.bits.reserve(bitAt.size() * board.words);
  board.watched.reserve(bitAt.size());
  for (int r = 1; r <= layout.rows(); ++r)
    for (int c = 1; c <= layout.columns(r); ++c) {
      const CardPtr& card = layout.cardAt(r, c);
      if (!card) continue;
      Watched w;
      w.below = board.bits.size();
      board.bits.resize(board.bits.size() + board.words, 0);
      bool any = false;
      for (int below = r + 1; below <= std::min(r + 2, layout.rows()); ++below)
        for (int dc = -1; dc <= 1; ++dc) {
          const int col = c + dc;
          if (col < 1 || col > layout.columns(below) || !layout.cardAt(below, col)) continue;
          if (const int bit = bitOf(below, col); bit >= 0) {
            setBit(board.bits, w.below, static_cast<std::size_t>(bit));
            any = true;
          } else {
            w.fixed = true;
          }
        }
      if (!any) {
        board.bits.resize(w.below);
        continue;
      }
      w.openIndex = card->selectable ? bitOf(r, c) : -1;
      w.card = card.get();
      board.watched.push_back(w);
    }
  return board;
}

// How many open cards of each point value (1 to 10) a board holds; cards of other values
// are never part of a group.
using PointCounts = std::array<int, 11>;

void countPoints(PointCounts& counts, int points, int by) {
  if (points >= 1 && points <= 10) counts[static_cast<std::size_t>(points)] += by;
}

// The groups worth 11 among the cards of these counts (capped), remembered by counts: the
// groups a move leaves depend only on the values left, and moves alike leave alike.
class GroupsLeft {
 public:
  int of(const PointCounts& counts) {
    for (const auto& [known, groups] : known_)
      if (known == counts) return groups;
    values_.clear();
    for (int v = 1; v <= 10; ++v) values_.insert(values_.end(), static_cast<std::size_t>(counts[static_cast<std::size_t>(v)]), v);
    const int groups = static_cast<int>(FindPermutation::CountGroups(values_, AutoPlayer::kTarget, kGroupsLeftLimit));
    known_.emplace_back(counts, groups);
    return groups;
  }

 private:
  std::vector<std::pair<PointCounts, int>> known_;
  std::vector<int> values_;
};

// The size and the cards opened always; what the move leaves only when `left` is given.
// `openCounts` are the point values of all the open cards.
Worth worthOf(const BoardRead& board, const std::vector<int>& points, const PointCounts& openCounts,
              const Bits& group, int size, GroupsLeft* left) {
  Worth w;
  w.fewerCards = -size;
  PointCounts after = openCounts;
  if (left)
    for (std::size_t i = 0; i < points.size(); ++i)
      if (group.has(i)) countPoints(after, points[i], -1);
  for (const Watched& x : board.watched) {
    // Looked at when a removed card lies below it, and not removed itself.
    const Bits below = board.below(x);
    if (!below.meets(group) || (x.openIndex >= 0 && group.has(static_cast<std::size_t>(x.openIndex)))) continue;
    ++w.blocking;
    // A covered card opens when every card covering it goes.
    if (!x.card->selectable && !x.fixed && below.within(group)) {
      ++w.opened;
      if (left) countPoints(after, x.card->pointvalue, 1);
    }
  }
  if (left) w.groupsLeft = left->of(after);
  return w;
}

}  // namespace

std::vector<std::vector<std::size_t>> AutoPlayer::groupsWorth(const std::vector<CardPtr>& cards,
                                                              int target, std::size_t limit) {
  std::vector<int> points;
  points.reserve(cards.size());
  for (const CardPtr& card : cards) points.push_back(card->pointvalue);
  return FindPermutation::Groups(points, target, limit);
}

AutoMove AutoPlayer::suggestMove(const CardLayout& layout, int cardsInDeck) const {
  std::vector<CardPtr> open;
  for (const CardPtr& card : layout.getWholeFormation())
    if (card->selectable) open.push_back(card);
  std::vector<int> points;
  points.reserve(open.size());
  for (const CardPtr& card : open) points.push_back(card->pointvalue);
  AutoMove move;
  // Fewer cards always come first, so only the smallest groups can win (whether there is
  // any is one pass over the cards).
  const auto groups = FindPermutation::DoIt(points, kTarget) ? FindPermutation::SmallestGroups(points, kTarget, kSmallestLimit)
                                                             : std::vector<std::vector<std::size_t>>{};
  if (groups.empty()) {
    move.kind = cardsInDeck > 0 ? AutoMove::Kind::Deal : AutoMove::Kind::None;
    return move;
  }
  const BoardRead board = readBoard(layout, open);
  std::vector<std::uint64_t> masks(groups.size() * board.words, 0);
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t i : groups[g]) setBit(masks, g * board.words, i);
  auto maskOf = [&](std::size_t g) { return Bits{&masks[g * board.words], board.words}; };
  const int size = static_cast<int>(groups[0].size());
  // First by cards opened, then the leaders by what they leave.
  std::vector<Worth> worth;
  worth.reserve(groups.size());
  PointCounts openCounts{};
  for (int p : points) countPoints(openCounts, p, 1);
  GroupsLeft groupsLeft;
  for (std::size_t g = 0; g < groups.size(); ++g) worth.push_back(worthOf(board, points, openCounts, maskOf(g), size, nullptr));
  auto lead = worth[0].firstKey();
  for (const Worth& w : worth) lead = std::max(lead, w.firstKey());
  std::size_t best = groups.size();
  Worth bestWorth;
  std::size_t compared = 0;
  for (std::size_t g = 0; g < groups.size() && compared < kTieLimit; ++g) {
    if (worth[g].firstKey() != lead) continue;
    ++compared;
    const Worth w = worthOf(board, points, openCounts, maskOf(g), size, &groupsLeft);
    if (best == groups.size() || w.key() > bestWorth.key()) {
      best = g;
      bestWorth = w;
    }
  }
  move.kind = AutoMove::Kind::Match;
  for (std::size_t i : groups[best]) move.ids.push_back(open[i]->id);
  return move;
}

AutoMove AutoPlayer::suggestMove(const BoardHandler& board) const {
  return suggestMove(*board.getLayout(), board.getNumberOfCardsInDeck());
}

}  // namespace bw
