#include "view/replay_player.h"

#include "core/console.h"
#include "game/game_engine.h"
#include "messaging/msg_types.h"
#include "view/charms.h"
#include "view/game_view.h"
#include "view/keyboard_focus.h"

namespace bw {
namespace {
struct RunReplay {
  std::shared_ptr<const history::GameRecord> pending;
  bool finished = false;
  bool same = false;
};
RunReplay& runReplay() {
  static RunReplay r;
  return r;
}
}  // namespace

void setPendingReplay(std::shared_ptr<const history::GameRecord> replay) { runReplay().pending = std::move(replay); }
std::shared_ptr<const history::GameRecord> pendingReplay() { return runReplay().pending; }
std::shared_ptr<const history::GameRecord> takePendingReplay() { return std::exchange(runReplay().pending, nullptr); }
bool replayFinished() { return runReplay().finished; }
bool replayEndedAsRecorded() { return runReplay().same; }

ReplayPlayer::ReplayPlayer(GameView& view, std::shared_ptr<const history::GameRecord> replay)
    : view_(view), replay_(std::move(replay)), recorder_(std::make_shared<history::Recorder>(log_, replay_->daily)) {
  view_.game().setJournal(recorder_);
  console::log("replay: level " + std::to_string(replay_->level) + ", seed " + std::to_string(replay_->seed) + ", " +
               std::to_string(replay_->events.size()) + " inputs, recorded by version " + replay_->version);
}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::play(const history::ReplayEvent& e, long long tick) {
  using Kind = history::ReplayEvent::Kind;
  BoardView* board = view_.boardView();
  switch (e.kind) {
    case Kind::Card: {
      // As a tap on the card: its view selects it (or the armed hammer strikes it).
      CardViewPtr card = board ? board->getCardOnBoardFromId(e.id) : nullptr;
      if (!card) {
        console::log("replay: tick " + std::to_string(tick) + ": card " + std::to_string(e.id) + " is not on the board");
        return;
      }
      if (KeyboardFocus* focus = view_.keyboardFocus()) focus->focusOn(e.id);
      view_.game().sendMessage(Message(MsgTypes::cardIsClicked, Table::make({{"card", Value::fromObject(card)}})));
      return;
    }
    case Kind::Deck:
      if (board) board->onDeckIsClicked();
      return;
    case Kind::Charm:
      if (Charms* charms = view_.charms()) charms->press(e.id);
      return;
    case Kind::Pause:
      view_.openPause();
      return;
    case Kind::Resume:
      view_.resume();
      return;
    case Kind::Help:
      view_.covers().back();
      return;
  }
}

void ReplayPlayer::beforeTick(long long tick) {
  const auto& events = replay_->events;
  for (; next_ < events.size() && events[next_].tick <= tick; ++next_) {
    if (events[next_].tick == tick) play(events[next_], tick);
  }
}

void ReplayPlayer::afterTick(long long tick) {
  if (finished_) return;
  using history::Outcome;
  const Outcome o = replay_->outcome;
  const bool leftEarly = o == Outcome::Left || o == Outcome::Restarted || o == Outcome::Closed;
  if (!recorder_->written() && leftEarly && tick >= replay_->ticks) {
    view_.game().left(o == Outcome::Restarted ? GameJournal::Left::Restarted
                      : o == Outcome::Closed  ? GameJournal::Left::Closed
                                              : GameJournal::Left::ToMap);
  }
  // A replay that parts from its record may play on far past it: it ends at a bound.
  if (!recorder_->written() && tick > replay_->ticks + 30 * 600) view_.game().left(GameJournal::Left::ToMap);
  if (!recorder_->written()) return;
  finished_ = true;
  divergence_ = history::compareGames(*replay_, recorder_->record());
  console::log(history::divergenceLine(*replay_, recorder_->record(), divergence_));
  runReplay().finished = true;
  runReplay().same = divergence_.same;
}

}  // namespace bw
