#include "game/auto_play.h"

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

AutoPlayDriver::~AutoPlayDriver() = default;

void AutoPlayDriver::beforeTick() {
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

AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed, int touchTicks,
                              GameData gamedata, long long maxTicks) {
  HeadlessSession game(levels, level, seed, gamedata);
  game.start();
  AutoPlayDriver driver(game, touchTicks);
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

}  // namespace bw
