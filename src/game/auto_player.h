#pragma once
// The automatic player: looks at the board the way a player does (the open cards, their
// points and places, the deck) and chooses what to touch next. It picks a group of open
// cards worth exactly 11 when there is one, otherwise the deck. It serves the level
// balance tool, hints and the demo mode; it changes nothing on the board itself.
#include <cstddef>
#include <vector>

#include "cards/card.h"

namespace bw {

class BoardHandler;
class CardLayout;

struct AutoMove {
  enum class Kind {
    Match,  // touch the cards of `ids`, in that order
    Deal,   // touch the deck
    None,   // nothing to do: no group worth 11 and the deck is empty
  };
  Kind kind = Kind::None;
  std::vector<int> ids;
  friend bool operator==(const AutoMove&, const AutoMove&) = default;
};

class AutoPlayer {
 public:
  static constexpr int kTarget = kMatchTarget;
  // A limit on groups listed that keeps a board full of open aces cheap, for callers of
  // groupsWorth.
  static constexpr std::size_t kGroupLimit = 4096;

  // The move for the board as it stands. Deterministic: the same board gives the same
  // move. The current selection is ignored (the group is whole on its own).
  //
  // Among the groups worth 11 it prefers, in this order: the one of fewest cards (it
  // spends big cards and keeps the small ones that fit into most later groups), then the
  // one that opens the most covered cards, then the one that leaves the most groups worth
  // 11 open, then the one whose cards cover the most others; ties go to the group met
  // first in whole-formation order (and of more than 64 groups equal on size and cards
  // opened, only the first 64 are told apart; of more than 256 smallest groups, only the
  // first 256 are weighed). Hand cards count like any open card. The cost is a pass over
  // the board plus the smallest groups weighed: no group larger than the smallest is ever
  // listed, and what a move leaves is counted, not listed (tens of microseconds for sixty
  // open cards of one value).
  AutoMove suggestMove(const CardLayout& layout, int cardsInDeck) const;
  // The same for a game's board (its layout and deck), as hints and the demo ask it.
  AutoMove suggestMove(const BoardHandler& board) const;

  // Every group of the cards worth exactly `target` (each a list of indexes into
  // `cards`, ascending), at most `limit` of them, in the order of a search over `cards`
  // in order, each card taken or left (FindPermutation::Groups: read off the table of
  // reachable sums, so a board without a group costs one pass over its cards).
  static std::vector<std::vector<std::size_t>> groupsWorth(const std::vector<CardPtr>& cards,
                                                           int target, std::size_t limit);
};

}  // namespace bw
