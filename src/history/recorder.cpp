/*
 * Gathers one game into a single record and hands it to the log when the game ends. The start
 * fills in the level, seed and balances, inputs and charms are appended as they come, and the end
 * adds the result. Coins and hearts are read from the shared State::USER_DATA at both ends, so the
 * record holds the balance before and after.
 */
#include "history/recorder.h"

#include "wallet/wallet.h"
#include "game/game.h"
#include "progress/level_record.h"
#include "services/saved_keys.h"

namespace bw::history {

Recorder::Recorder(GameLog& log, std::string daily) : log_(log) { record_.daily = std::move(daily); }

void Recorder::started(const Game& game) {
  record_.startedAt = saved::now();
  record_.level = game.level();
  record_.seed = game.seed();
  record_.version = BW_VERSION;
  record_.coinsBefore = State::USER_DATA.coin;
  record_.heartsBefore = State::USER_DATA.heart;
}

// A name that eventFromName does not know is dropped without a trace in the record.
void Recorder::input(std::string_view name, int id, std::int64_t tick, int score) {
  const auto kind = eventFromName(name);
  if (!kind) return;
  if (*kind == ReplayEvent::Kind::Help) record_.help = true;
  record_.events.push_back({tick, *kind, id, score});
}

// Keys are joined in order of use: "a" and then "b" gives "a+b".
void Recorder::charm(const std::string& key) { record_.charms += (record_.charms.empty() ? "" : "+") + key; }

void Recorder::ended(const Game&, const End& end) {
  // Only a successful add sets written_, so a repeated end cannot store the game twice, while one
  // after a failed add tries again.
  if (written_) return;
  const ResultsVO& r = end.results;
  record_.ticks = end.ticks;
  // A win outranks the clock: a decided game that is won counts as Won even when outOfTime is set.
  if (end.decided) {
    record_.outcome = r.wonGame ? Outcome::Won : end.outOfTime ? Outcome::OutOfTime : Outcome::NoMove;
  } else {
    record_.outcome = end.left == Left::Restarted ? Outcome::Restarted
                      : end.left == Left::Closed  ? Outcome::Closed
                                                  : Outcome::Left;
  }
  record_.score = r.score;
  record_.cards = r.matchScore;
  record_.timeBonus = r.timeMatchScore;
  record_.clearanceBonus = r.clearanceBonus;
  record_.stars = end.decided ? progress::starsFor(r) : 0;
  record_.coinsAfter = State::USER_DATA.coin;
  record_.heartsAfter = State::USER_DATA.heart;
  written_ = log_.add(record_);
}

std::shared_ptr<Recorder> recordInGameLog(std::string daily) {
  return std::make_shared<Recorder>(gameLog(), std::move(daily));
}

}  // namespace bw::history
