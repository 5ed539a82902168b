#include "game/auto_play.h"

#include <algorithm>
#include <cmath>

#include "cards/card_ids.h"

namespace bw {

class AutoPlayDriver::SessionTable final : public AutoPlayTable {
 public:
  explicit SessionTable(HeadlessSession& s) : session(s) {}
  bool inputEnabled() const override { return session.inputEnabled(); }
  bool deckEnabled() const override { return session.deckEnabled(); }
  bool finished() const override { return session.finished(); }
  const BoardHandler* board() const override { return session.engine().board_handler(); }
  void touchCard(int id) override { session.touchCard(id); }
  void touchDeck() override { session.touchDeck(); }

 private:
  HeadlessSession& session;
};

AutoPlayDriver::AutoPlayDriver(AutoPlayTable& table, int ticks)
    : game(table), touchTicks(ticks < 1 ? 1 : ticks), idleTicks(ticks < 1 ? 1 : ticks) {}

AutoPlayDriver::AutoPlayDriver(HeadlessSession& session, int ticks)
    : ownTable(std::make_unique<SessionTable>(session)),
      game(*ownTable),
      touchTicks(ticks < 1 ? 1 : ticks),
      idleTicks(ticks < 1 ? 1 : ticks) {}

AutoPlayDriver::AutoPlayDriver(AutoPlayTable& table, const HumanPace& pace, std::uint64_t seed,
                               const GameData& gamedata)
    : game(table),
      touchTicks(1),
      idleTicks(1),
      human(std::make_unique<HumanPlayer>(pace, seed, gamedata)),
      tickRate(gamedata.tickRate > 0 ? gamedata.tickRate : 30) {}

AutoPlayDriver::AutoPlayDriver(HeadlessSession& session, const HumanPace& pace, std::uint64_t seed,
                               const GameData& gamedata)
    : ownTable(std::make_unique<SessionTable>(session)),
      game(*ownTable),
      touchTicks(1),
      idleTicks(1),
      human(std::make_unique<HumanPlayer>(pace, seed, gamedata)),
      tickRate(gamedata.tickRate > 0 ? gamedata.tickRate : 30) {}

AutoPlayDriver::~AutoPlayDriver() = default;

int AutoPlayDriver::ticksOf(double seconds) const {
  return std::max(1, static_cast<int>(std::lround(seconds * tickRate)));
}

// A person looks at the board once it takes touches again (after a deal or a match has
// played out), decides, and then touches each card of the decision after the time drawn
// for it. The clock runs all the while.
void AutoPlayDriver::humanTick(const BoardHandler& board) {
  if (steps.empty()) {
    const std::string selected = board.getAllSelectedCardIds();
    if (!selected.empty()) {
      // A selection left from elsewhere is taken back first, as in the automatic pace.
      const int id = cardIds::parse(selected).front();
      const CardPtr card = board.getCardFromId(id);
      steps.push_back({id, ticksOf(card ? human->touchSeconds(human->placeOf(*card)) : 0)});
      return;
    }
    const HumanMove decision = human->decide(*board.getLayout(), board.getNumberOfCardsInDeck());
    switch (decision.move.kind) {
      case AutoMove::Kind::Match:
        for (std::size_t i = 0; i < decision.move.ids.size(); ++i)
          steps.push_back({decision.move.ids[i], ticksOf(decision.seconds[i])});
        break;
      case AutoMove::Kind::Deal:
        steps.push_back({Step::kDeck, ticksOf(decision.seconds.front())});
        break;
      case AutoMove::Kind::None:
        steps.push_back({Step::kLook, ticksOf(decision.seconds.front())});
        break;
    }
    return;  // the decision's first tick; its first touch comes later
  }
  Step& next = steps.front();
  if (next.ticks > 1) {
    --next.ticks;
    return;
  }
  switch (next.id) {
    case Step::kLook:
      steps.pop_front();
      break;
    case Step::kDeck:
      if (!game.deckEnabled()) return;  // tried again on the next tick
      steps.pop_front();
      game.touchDeck();
      ++touchCount;
      ++dealCount;
      break;
    default:
      if (!board.cardIsClickable(next.id)) {
        steps.clear();  // the board changed under the plan: decide again
        return;
      }
      game.touchCard(next.id);
      ++touchCount;
      steps.pop_front();
      break;
  }
}

void AutoPlayDriver::beforeTick() {
  if (human) {
    if (!game.inputEnabled() || game.finished()) return;
    if (const BoardHandler* board = game.board()) humanTick(*board);
    return;
  }
  if (idleTicks < touchTicks) ++idleTicks;
  if (idleTicks < touchTicks || !game.inputEnabled() || game.finished()) return;
  const BoardHandler* board = game.board();
  if (!board) return;

  auto touchCard = [&](int id) {
    game.touchCard(id);
    ++touchCount;
    idleTicks = 0;
  };
  // Finish the group under way while its next card is still there to touch.
  if (!plan.empty() && !board->cardIsClickable(plan.front())) plan.clear();
  if (!plan.empty()) {
    touchCard(plan.front());
    plan.pop_front();
    return;
  }
  // A selection left from elsewhere (a deal clears it, a match removes it) is undone
  // first, one card per touch, so the chosen group is worth 11 on its own.
  const std::string selected = board->getAllSelectedCardIds();
  if (!selected.empty()) {
    touchCard(cardIds::parse(selected).front());
    return;
  }
  const AutoMove move = player.suggestMove(*board);
  switch (move.kind) {
    case AutoMove::Kind::Match:
      plan.assign(move.ids.begin(), move.ids.end());
      touchCard(plan.front());
      plan.pop_front();
      break;
    case AutoMove::Kind::Deal:
      if (game.deckEnabled()) {
        game.touchDeck();
        ++touchCount;
        ++dealCount;
        idleTicks = 0;
      }
      break;
    case AutoMove::Kind::None:
      break;  // the engine ends the game on its own
  }
}

namespace {

AutoPlayOutcome playToResults(HeadlessSession& game, AutoPlayDriver& driver, long long maxTicks) {
  AutoPlayOutcome out;
  while (!game.finished() && out.ticks < maxTicks) {
    driver.beforeTick();
    game.tick();
    ++out.ticks;
  }
  out.finished = game.finished();
  if (out.finished) {
    out.won = game.results()->wonGame;
    out.score = game.results()->score;
    out.matches = game.results()->matches;
  }
  out.deals = driver.deals();
  out.touches = driver.touches();
  if (const BoardHandler* board = game.engine().board_handler()) out.cardsLeft = board->getNumberOfCardsInFormation();
  out.ticksLeft = game.engine().getTicksLeft();
  return out;
}

}  // namespace

AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed, int touchTicks,
                              GameData gamedata, long long maxTicks) {
  HeadlessSession game(levels, level, seed, gamedata);
  game.start();
  AutoPlayDriver driver(game, touchTicks);
  return playToResults(game, driver, maxTicks);
}

AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed, const HumanPace& pace,
                              GameData gamedata, long long maxTicks) {
  HeadlessSession game(levels, level, seed, gamedata);
  game.start();
  AutoPlayDriver driver(game, pace, seed, gamedata);
  return playToResults(game, driver, maxTicks);
}

}  // namespace bw
