#pragma once
// The game screen playing a replay (--replay): each recorded input is made again, in the
// tick it took, through the same paths a player's taps, keys and buttons take (the card
// and deck views, the pause panel, the charm buttons, the help's close), so the screen
// shows the game as it was played. The replayed game is recorded on a log of its own; when
// it ends, a console line says whether it ended as its record did or names the first tick
// where the two part.
#include <memory>
#include <optional>

#include "history/game_record.h"
#include "history/recorder.h"
#include "history/replay_check.h"
#include "history/watch_request.h"

namespace bw {

class GameView;

class ReplayPlayer {
 public:
  ReplayPlayer(GameView& view, std::shared_ptr<const history::GameRecord> replay);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Before the game's tick: the inputs recorded for it.
  void beforeTick(long long tick);
  // After the game's tick: a game left before its end is left at its recorded length; an
  // ended game is compared with its record (once).
  void afterTick(long long tick);

  // Its game has started (it counts among Game::startedGames, but is recorded apart).
  void gameStarted();
  // Replayed games started in this run (watched ones too): none of them is in the history.
  static long long startedGames();

  bool finished() const { return finished_; }
  const history::Divergence& divergence() const { return divergence_; }

 private:
  void play(const history::ReplayEvent& e, long long tick);
  GameView& view_;
  std::shared_ptr<const history::GameRecord> replay_;
  history::MemoryGameLog log_;
  std::shared_ptr<history::Recorder> recorder_;
  std::size_t next_ = 0;
  bool finished_ = false;
  long long finishedAt_ = 0;
  history::Divergence divergence_;
};

// The replay the program plays (set once by --replay): the game screen built next plays it.
void setPendingReplay(std::shared_ptr<const history::GameRecord> replay);
std::shared_ptr<const history::GameRecord> takePendingReplay();
std::shared_ptr<const history::GameRecord> pendingReplay();
// Whether the replay of this run has ended, and how (for the program's exit).
bool replayFinished();
bool replayEndedAsRecorded();

// Watching a recorded game (the statistics' "watch"): the saved game, the history and the
// wallet are set aside, and the replay plays on a copy in memory (reads go to the saved
// game, writes stay in the copy), so nothing the watched game does reaches the file.
// beginWatch before the game screen is built; endWatch before any other screen is built
// (idempotent), which gives back the level the statistics showed, none when no watch was on.
void beginWatch(const history::WatchRequest& request);
bool watching();
std::optional<int> endWatch();
// Leaves the watched game for the screen the watch came from (the back key, or a while
// after the replay ended).
void leaveWatch();

}  // namespace bw
