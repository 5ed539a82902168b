#pragma once
// The automatic player at a person's pace, for measuring levels as people play them. On a
// board it looks for groups worth 11 the way a person does: looking over the open cards
// one by one (the more open cards, the longer it takes; bigger groups take longer to
// notice), overlooking a group now and then (bigger groups more often), and touching the
// deck when one look over the board found nothing, whether or not a group is there. It takes the
// first group it notices, not the best one, and never uses a charm. Every time it takes is
// drawn from a seeded generator of its own, so the same seed gives the same game and the
// game's deal (the rules' own random draws) stays the one of the seed.
//
// The paces and the reasons for their numbers are written in docs/level-balance.md.
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "data/game_data.h"
#include "game/auto_player.h"

namespace bw {

class CardLayout;

struct HumanPace {
  std::string_view name;
  // From the board changing to the first look at it.
  double reactSeconds;
  // Looking at one open card. One pass over the open cards is what a search takes when
  // it finds nothing; then the player touches the deck (or, with the deck empty, looks
  // again). A group is noticed at a moment spread evenly over its search, and the search
  // for a group of k cards takes k - 1 passes (one more card to add up each time), so a
  // group of three is noticed within the pass half of the time, one of four a third.
  double lookSeconds;
  // The chance a pair on the board goes unnoticed in a pass; a group of k cards is
  // noticed only when each of its k - 1 partners is, (1 - missChance)^(k - 1).
  double missChance;
  // Pointing at a card or the deck: Fitts' law, log2(distance / width + 1) bits at this
  // many bits per second, then a click.
  double bitsPerSecond;
  double clickSeconds;
  // Every time is its median times a lognormal factor of this spread (sigma of its log).
  double spread;
};

// "quick", "casual" and "first time", in that order.
std::span<const HumanPace> humanPaces();
// The pace of that name, or null.
const HumanPace* findHumanPace(std::string_view name);

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

// One decision: what to touch and the seconds before each touch.
struct HumanMove {
  // Match: the cards of `ids` in order. Deal: the deck. None: nothing seen on a board
  // whose deck is empty; the search starts again after `seconds[0]`.
  AutoMove move;
  std::vector<double> seconds;  // one per touch (one for Deal and None)
  int groupSize = 0;            // size of the group taken (0 for Deal and None)
};

class HumanPlayer {
 public:
  HumanPlayer(const HumanPace& pace, std::uint64_t seed, const GameData& gamedata = {});

  // The decision on the board as it stands; the pointer then rests on the last card or
  // on the deck.
  HumanMove decide(const CardLayout& layout, int cardsInDeck);
  // Seconds to move the pointer to a place and click it (a touch outside a decision, such
  // as taking back a card someone else selected); the pointer rests there afterwards.
  double touchSeconds(ScreenPoint to);

  // The medians the drawn times scatter around, as documented.
  // One look over `openCards` open cards: the search that finds nothing.
  double passSeconds(int openCards) const;
  // The chance that a group of `groupSize` cards is not noticed within one pass:
  // 1 - (1 - missChance)^(k - 1) / (k - 1).
  double missChance(int groupSize) const;
  // Moving from one place to another and clicking.
  double pointSeconds(ScreenPoint from, ScreenPoint to) const;

  // Where a card lies on the 800 x 480 screen, and the deck.
  ScreenPoint placeOf(const Card& card) const;
  ScreenPoint deckPlace() const;
  // Width of a card on the screen: the target of a touch.
  double targetWidth() const;

  const HumanPace& pace() const { return pace_; }

 private:
  double uniform();  // [0, 1)
  double spreadFactor();

  HumanPace pace_;
  GameData data_;
  std::mt19937_64 random_;
  ScreenPoint pointer_;
};

}  // namespace bw
