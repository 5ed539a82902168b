#include "game/human_player.h"

#include <array>
#include <cmath>
#include <numbers>

#include "data/card_layout.h"

namespace bw {
namespace {

// The reasons for these numbers are in docs/level-balance.md ("The paces"). They were
// set from the published figures named there before any level was measured with them.
constexpr std::array<HumanPace, 3> kPaces = {{
    {"quick", 0.2, 0.2, 0.07, 4.9, 0.2, 0.3},
    {"casual", 0.2, 0.3, 0.07, 4.3, 0.2, 0.3},
    {"first time", 0.2, 0.6, 0.07, 3.7, 0.2, 0.3},
}};

// A card face is 82 points wide before the board's scale.
constexpr double kCardWidth = 82;

// Seeds a generator of its own from the game's seed; the mixing keeps neighbouring seeds
// from giving related streams.
std::uint64_t mixed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

std::span<const HumanPace> humanPaces() { return kPaces; }

const HumanPace* findHumanPace(std::string_view name) {
  for (const HumanPace& pace : kPaces)
    if (pace.name == name) return &pace;
  return nullptr;
}

HumanPlayer::HumanPlayer(const HumanPace& pace, std::uint64_t seed, const GameData& gamedata)
    : pace_(pace), data_(gamedata), random_(mixed(seed)), pointer_{400, 240} {}

double HumanPlayer::uniform() {
  // 53 random bits, strictly inside (0, 1) so that its logarithm is finite.
  return (static_cast<double>(random_() >> 11) + 0.5) * 0x1.0p-53;
}

double HumanPlayer::spreadFactor() {
  // A standard normal draw (Box-Muller), written out so the stream is the same with any
  // standard library.
  const double u1 = uniform(), u2 = uniform();
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
  return std::exp(pace_.spread * z);
}

double HumanPlayer::passSeconds(int openCards) const { return pace_.lookSeconds * std::max(0, openCards); }

double HumanPlayer::missChance(int groupSize) const {
  if (groupSize < 2) return 1;
  const double partners = groupSize - 1;
  return 1 - std::pow(1 - pace_.missChance, partners) / partners;
}

double HumanPlayer::targetWidth() const { return kCardWidth * data_.cardScale; }

double HumanPlayer::pointSeconds(ScreenPoint from, ScreenPoint to) const {
  const double distance = std::hypot(to.x - from.x, to.y - from.y);
  return std::log2(distance / targetWidth() + 1) / pace_.bitsPerSecond + pace_.clickSeconds;
}

ScreenPoint HumanPlayer::placeOf(const Card& card) const {
  if (card.isInHand1) return {data_.deckSlot1X, data_.deckY};
  if (card.isInHand2) return {data_.deckSlot2X, data_.deckY};
  return {data_.formationStartX + card.position * data_.formationColSpacing,
          data_.formationStartY + card.row * data_.formationRowSpacing};
}

ScreenPoint HumanPlayer::deckPlace() const { return {data_.deckX, data_.deckY}; }

double HumanPlayer::touchSeconds(ScreenPoint to) {
  const double seconds = pointSeconds(pointer_, to) * spreadFactor();
  pointer_ = to;
  return seconds;
}

HumanMove HumanPlayer::decide(const CardLayout& layout, int cardsInDeck) {
  std::vector<CardPtr> open;
  for (const CardPtr& card : layout.getWholeFormation())
    if (card->selectable) open.push_back(card);
  const auto groups = AutoPlayer::groupsWorth(open, AutoPlayer::kTarget, AutoPlayer::kGroupLimit);

  // Every group is noticed or not, and when noticed at some moment of its search; the
  // first noticed within the pass is taken.
  const double pass = passSeconds(static_cast<int>(open.size()));
  const double seen = 1 - pace_.missChance;
  std::size_t taken = groups.size();
  double moment = pass;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const double partners = static_cast<double>(groups[g].size()) - 1;
    const bool noticed = uniform() < std::pow(seen, partners);
    const double at = uniform() * partners * pass;
    if (noticed && at < moment) {
      taken = g;
      moment = at;
    }
  }

  HumanMove out;
  const double thinking = (pace_.reactSeconds + moment) * spreadFactor();
  if (taken < groups.size()) {
    out.move.kind = AutoMove::Kind::Match;
    out.groupSize = static_cast<int>(groups[taken].size());
    for (std::size_t i : groups[taken]) {
      out.move.ids.push_back(open[i]->id);
      out.seconds.push_back(touchSeconds(placeOf(*open[i])));
    }
    out.seconds.front() += thinking;
  } else if (cardsInDeck > 0) {
    out.move.kind = AutoMove::Kind::Deal;
    out.seconds.push_back(thinking + touchSeconds(deckPlace()));
  } else {
    out.move.kind = AutoMove::Kind::None;
    out.seconds.push_back(thinking);
  }
  return out;
}

}  // namespace bw
