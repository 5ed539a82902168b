#pragma once
// The automatic player's choice as it was made before the choice was read off masks and
// tables: every group worth 11 listed (up to AutoPlayer::kGroupLimit of them), each one
// weighed by walking the board, and what a move leaves counted by listing the groups
// left. Kept as the reference the player is compared with: on a board whose groups it
// listed whole, both choose the same move.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "data/card_layout.h"
#include "game/auto_player.h"

namespace bw::testing_rules {

inline bool inGrid(const Card& card) { return !card.isInHand1 && !card.isInHand2 && card.row > 0; }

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
inline constexpr std::size_t kGroupsLeftLimit = 64;
// Groups equal on size and cards opened that are told apart by what they leave, at most
// (the first met); keeps a decision on a board of twenty open aces near two milliseconds.
inline constexpr std::size_t kTieLimit = 64;

// The size and the cards opened always; what the move leaves (the costly part) only
// when `full` is set.
inline Worth worthOf(const CardLayout& layout, const std::vector<CardPtr>& open,
              const std::vector<std::size_t>& group, bool full) {
  Worth w;
  w.fewerCards = -static_cast<int>(group.size());
  std::vector<std::pair<int, int>> gone;
  for (std::size_t i : group)
    if (inGrid(*open[i])) gone.emplace_back(open[i]->row, open[i]->position);
  auto isGone = [&](int r, int c) {
    return std::find(gone.begin(), gone.end(), std::pair{r, c}) != gone.end();
  };
  auto holdsCardAfter = [&](int r, int c) { return layout.cardAt(r, c) != nullptr && !isGone(r, c); };

  // The open cards after the move: those left, and those the removal opens.
  std::vector<CardPtr> openAfter;
  if (full)
    for (std::size_t i = 0; i < open.size(); ++i)
      if (std::find(group.begin(), group.end(), i) == group.end()) openAfter.push_back(open[i]);
  // Only cards up to two rows above a removed card, in its neighbouring columns, can
  // change; each is looked at once.
  std::vector<std::pair<int, int>> seen;
  for (auto [row, col] : gone) {
    for (int up = 1; up <= 2; ++up)
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = row - up, c = col + dc;
        CardPtr above = layout.cardAt(r, c);
        if (!above || isGone(r, c)) continue;
        if (std::find(seen.begin(), seen.end(), std::pair{r, c}) != seen.end()) continue;
        seen.emplace_back(r, c);
        ++w.blocking;
        if (!above->selectable && !layout.coveredWhen(r, c, holdsCardAfter)) {
          ++w.opened;
          if (full) openAfter.push_back(above);
        }
      }
  }
  if (full)
    w.groupsLeft = static_cast<int>(AutoPlayer::groupsWorth(openAfter, AutoPlayer::kTarget, kGroupsLeftLimit).size());
  return w;
}

inline AutoMove referenceSuggestMove(const CardLayout& layout, int cardsInDeck) {
  std::vector<CardPtr> open;
  for (const CardPtr& card : layout.getWholeFormation())
    if (card->selectable) open.push_back(card);
  const auto groups = AutoPlayer::groupsWorth(open, AutoPlayer::kTarget, AutoPlayer::kGroupLimit);

  AutoMove move;
  if (groups.empty()) {
    move.kind = cardsInDeck > 0 ? AutoMove::Kind::Deal : AutoMove::Kind::None;
    return move;
  }
  // First by size and cards opened, then the leaders by what they leave.
  std::vector<Worth> worth;
  worth.reserve(groups.size());
  for (const auto& group : groups) worth.push_back(worthOf(layout, open, group, false));
  auto lead = worth[0].firstKey();
  for (const Worth& w : worth) lead = std::max(lead, w.firstKey());
  std::size_t best = groups.size();
  Worth bestWorth;
  std::size_t compared = 0;
  for (std::size_t g = 0; g < groups.size() && compared < kTieLimit; ++g) {
    if (worth[g].firstKey() != lead) continue;
    ++compared;
    const Worth w = worthOf(layout, open, groups[g], true);
    if (best == groups.size() || w.key() > bestWorth.key()) {
      best = g;
      bestWorth = w;
    }
  }
  move.kind = AutoMove::Kind::Match;
  for (std::size_t i : groups[best]) move.ids.push_back(open[i]->id);
  return move;
}

}  // namespace bw::testing_rules
