#include "view/replay_player.h"

#include <map>

#include "core/console.h"
#include "core/state_machine.h"
#include "game/game_engine.h"
#include "history/game_log.h"
#include "progress/hand_over.h"
#include "services/saved_keys.h"
#include "services/store.h"
#include "wallet/wallet.h"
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
// The saved game as the watched game sees it: every read as the saved game holds it,
// every write kept here.
class CopyInMemory final : public KeyValueStore {
 public:
  explicit CopyInMemory(KeyValueStore& saved) : saved_(saved) {}
  std::int64_t getInt(const std::string& key, std::int64_t defaultValue) override {
    const auto it = written_.find(key);
    return it != written_.end() ? it->second : saved_.getInt(key, defaultValue);
  }
  void setInt(const std::string& key, std::int64_t value) override { written_[key] = value; }

 private:
  KeyValueStore& saved_;
  std::map<std::string, std::int64_t> written_;
};

struct Watch {
  bool on = false;
  KeyValueStore* saved = nullptr;
  history::GameLog* savedLog = nullptr;
  State::UserData wallet;
  // Kept until the next watch: the game screen may still be torn down after the return.
  std::unique_ptr<CopyInMemory> copy;
  std::unique_ptr<history::MemoryGameLog> log;
  int returnState = 0;
  int level = 0;
};
Watch& watch() {
  static Watch w;
  return w;
}
// How long the end of a watched game stays on show before the return, in ticks.
constexpr long long kWatchEndTicks = 150;
}  // namespace

void beginWatch(const history::WatchRequest& request) {
  endWatch();
  Watch& w = watch();
  const history::GameRecord& game = *request.game;
  w.saved = &store();
  w.savedLog = &history::gameLog();
  w.wallet = State::USER_DATA;
  w.copy = std::make_unique<CopyInMemory>(*w.saved);
  w.log = std::make_unique<history::MemoryGameLog>();
  // The wallet and the help as the game began, as --replay sets them.
  saved::write(*w.copy, saved::kCoins, game.coinsBefore);
  saved::write(*w.copy, saved::kHearts, game.heartsBefore);
  saved::write(*w.copy, saved::kTipShown, game.help ? 0 : 1);
  setStore(w.copy.get());
  history::setGameLog(w.log.get());
  State::USER_DATA.coin = game.coinsBefore;
  State::USER_DATA.heart = game.heartsBefore;
  w.returnState = request.returnState;
  w.level = request.level;
  w.on = true;
  setPendingReplay(request.game);
  console::log("watch: game " + std::to_string(game.id) + " of level " + std::to_string(game.level) +
               ", on a copy of the saved game in memory");
}

bool watching() { return watch().on; }

std::optional<int> endWatch() {
  Watch& w = watch();
  if (!w.on) return std::nullopt;
  w.on = false;
  setStore(w.saved);
  history::setGameLog(w.savedLog);
  State::USER_DATA = w.wallet;
  // What a replayed win handed over to the map (new stars, an opened level) was the copy's.
  progress::forgetHandOver();
  takePendingReplay();
  console::log("watch: back to the saved game");
  return w.level;
}

void leaveWatch() {
  if (watching()) changeState(watch().returnState);
}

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

namespace {
long long replaysStarted = 0;
}  // namespace

void ReplayPlayer::gameStarted() { ++replaysStarted; }
long long ReplayPlayer::startedGames() { return replaysStarted; }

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
  if (finished_) {
    // A watched game's end stays on show a while, then the statistics come back.
    if (watching() && tick == finishedAt_ + kWatchEndTicks) leaveWatch();
    return;
  }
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
  finishedAt_ = tick;
  divergence_ = history::compareGames(*replay_, recorder_->record());
  console::log(history::divergenceLine(*replay_, recorder_->record(), divergence_));
  runReplay().finished = true;
  runReplay().same = divergence_.same;
}

}  // namespace bw
