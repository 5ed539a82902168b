/*
 * Plays a recorded game again without a screen and tells whether it went the same way.
 * replayWithoutScreen feeds the recorded inputs to a headless session, tick by tick, while a
 * Recorder journals the new game. compareGames then sets the two records side by side and finds
 * where they first part, and divergenceLine puts that finding into one line of text.
 */
#include "history/replay_check.h"

#include <algorithm>

#include "data/state.h"
#include "game/headless_session.h"
#include "history/recorder.h"

namespace bw::history {
namespace {
// A negative id is left out of the text, so only inputs with an id of 0 or more show one.
std::string describe(const ReplayEvent& e) {
  return std::string(eventName(e.kind)) + (e.id >= 0 ? " " + std::to_string(e.id) : "") + " (score " +
         std::to_string(e.score) + ")";
}
}  // namespace

// Inputs are compared before the ends, so the report names the earliest difference in the list and
// not its consequences. Stars, bonuses and balances are not compared.
Divergence compareGames(const GameRecord& a, const GameRecord& b) {
  Divergence d;
  const std::size_t n = std::min(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < n; ++i) {
    const ReplayEvent &x = a.events[i], &y = b.events[i];
    if (x.tick != y.tick || x.kind != y.kind || x.id != y.id || x.score != y.score) {
      d.same = false;
      // The earlier of the two ticks is reported: recorded at 40 and replayed at 35 gives 35.
      d.tick = std::min(x.tick, y.tick);
      d.what = "recorded " + describe(x) + " at tick " + std::to_string(x.tick) + ", replayed " + describe(y) +
               " at tick " + std::to_string(y.tick);
      return d;
    }
  }
  if (a.events.size() != b.events.size()) {
    d.same = false;
    const bool originalLonger = a.events.size() > b.events.size();
    // All inputs up to n agree here, so index n is the first one that only the longer list has.
    // With 5 recorded and 3 replayed, n is 3 and the fourth recorded input is reported.
    const ReplayEvent& extra = originalLonger ? a.events[n] : b.events[n];
    d.tick = extra.tick;
    d.what = std::string(originalLonger ? "the replayed game ended before the recorded input "
                                        : "the replayed game took an input the record does not hold: ") +
             describe(extra);
    return d;
  }
  if (a.outcome != b.outcome || a.score != b.score || a.ticks != b.ticks) {
    d.same = false;
    d.tick = std::min(a.ticks, b.ticks);
    d.what = "recorded " + std::string(outcomeName(a.outcome)) + " with " + std::to_string(a.score) + " after " +
             std::to_string(a.ticks) + " ticks, replayed " + std::string(outcomeName(b.outcome)) + " with " +
             std::to_string(b.score) + " after " + std::to_string(b.ticks) + " ticks";
  }
  return d;
}

std::string divergenceLine(const GameRecord& a, const GameRecord& b, const Divergence& d) {
  if (d.same) {
    return "replay: the game ended as recorded: " + std::string(outcomeName(b.outcome)) + ", score " +
           std::to_string(b.score) + ", " + std::to_string(b.ticks) + " ticks";
  }
  (void)a;
  return "replay: the replay parts from its record at tick " + std::to_string(d.tick) + ": " + d.what;
}

HeadlessReplay replayWithoutScreen(const LevelList& levels, const GameRecord& replay) {
  HeadlessReplay out;
  // Charms are looked for before the session is built, so a replay that holds one is refused whole
  // and not played halfway.
  for (const auto& e : replay.events) {
    if (e.kind == ReplayEvent::Kind::Charm) {
      out.why = "the replay uses a charm, which only the game screen plays (--replay)";
      return out;
    }
  }
  if (replay.level < 1 || replay.level > levels.size()) {
    out.why = "level " + std::to_string(replay.level) + " is not a level of this game";
    return out;
  }
  // The recorder writes to this local log, so a replay adds no game to the program's own.
  MemoryGameLog log;
  auto recorder = std::make_shared<Recorder>(log, replay.daily);
  HeadlessSession session(levels, replay.level, replay.seed, GameData{}, replay.help);
  session.game().setJournal(recorder);
  // Lives outside the callback and is captured by reference, so each input is taken once across
  // all ticks.
  std::size_t next = 0;
  session.game().beforeTick = [&](long long tick) {
    // Relies on the events being in tick order, since the loop stops at the first later one. With
    // events at 10, 10 and 12, tick 10 takes two and leaves the third waiting.
    for (; next < replay.events.size() && replay.events[next].tick <= tick; ++next) {
      const ReplayEvent& e = replay.events[next];
      if (e.tick < tick) continue;  // a tick the game never had (it ended before)
      switch (e.kind) {
        case ReplayEvent::Kind::Card:
          session.game().viewInput.push_back("card " + std::to_string(e.id));
          break;
        case ReplayEvent::Kind::Deck:
          session.game().viewInput.push_back("deck -1");
          break;
        case ReplayEvent::Kind::Pause:
          // The mode is set directly on the engine, so the input is noted in a step of its own;
          // resume does the same.
          session.engine().setGameMode(State::MODE_WAIT);
          session.game().noteInput("pause");
          break;
        case ReplayEvent::Kind::Resume:
          session.engine().setGameMode(State::MODE_ENABLE);
          session.game().noteInput("resume");
          break;
        case ReplayEvent::Kind::Help:
          session.closeHelpDialog();
          break;
        default:
          break;
      }
    }
  };
  session.start();
  // A game left before its end is left at its recorded length; one played out ends itself
  // (within a bound: a replay that parts from its record may never end as it should).
  const bool leftEarly = replay.outcome == Outcome::Left || replay.outcome == Outcome::Restarted ||
                         replay.outcome == Outcome::Closed;
  // A game left early gets exactly its recorded ticks. Any other gets 18000 more, so a record of
  // 5000 ticks stops at 23000 at the latest; the max keeps a negative length from shrinking that
  // margin.
  const std::int64_t bound = leftEarly ? replay.ticks : std::max<std::int64_t>(replay.ticks, 0) + 30 * 600;
  while (!session.finished() && session.frameIndex() < bound) session.tick();
  // Also reached when a game that was played out in the record hits the bound; it is then left as
  // ToMap.
  if (!session.finished()) {
    session.game().left(replay.outcome == Outcome::Restarted ? GameJournal::Left::Restarted
                        : replay.outcome == Outcome::Closed  ? GameJournal::Left::Closed
                                                             : GameJournal::Left::ToMap);
  }
  out.played = recorder->record();
  return out;
}

}  // namespace bw::history
