#pragma once
// Plays a game with the automatic player the way a person would: through the game's own
// touches ("card" and "deck" input), so the clock runs between touches and every rule of
// the engine applies. Two paces: one touch every `touchTicks` ticks while input is
// enabled, with the automatic player's best move (AutoPlayer); or a person's pace
// (HumanPlayer: search times, overlooked groups, deals when nothing is seen). Used by the
// level balance tool and the benchmarks on a headless session, and by the demonstration
// on the game screen, where its touches go through the card and deck views.
#include <cstdint>
#include <deque>
#include <memory>

#include "data/game_data.h"
#include "data/level_list.h"
#include "game/auto_player.h"
#include "game/headless_session.h"
#include "game/human_player.h"

namespace bw {

// What the driver needs of a game being played: what a screen shows of it (whether the
// board and the deck take touches, whether it is over), its board as the rules hold it,
// and the two touches.
class AutoPlayTable {
 public:
  virtual ~AutoPlayTable() = default;
  virtual bool inputEnabled() const = 0;
  virtual bool deckEnabled() const = 0;
  virtual bool finished() const = 0;
  // Null before the board is set up.
  virtual const BoardHandler* board() const = 0;
  virtual void touchCard(int id) = 0;
  virtual void touchDeck() = 0;
};

class AutoPlayDriver {
 public:
  // 15 ticks is half a second of game time: a quick but human pace.
  static constexpr int kDefaultTouchTicks = 15;

  explicit AutoPlayDriver(AutoPlayTable& table, int touchTicks = kDefaultTouchTicks);
  explicit AutoPlayDriver(HeadlessSession& session, int touchTicks = kDefaultTouchTicks);
  // At a person's pace; `seed` seeds the person's times and glances (the game's seed, so
  // that one seed is one game).
  AutoPlayDriver(AutoPlayTable& table, const HumanPace& pace, std::uint64_t seed, const GameData& gamedata = {});
  AutoPlayDriver(HeadlessSession& session, const HumanPace& pace, std::uint64_t seed, const GameData& gamedata = {});
  ~AutoPlayDriver();
  AutoPlayDriver(const AutoPlayDriver&) = delete;
  AutoPlayDriver& operator=(const AutoPlayDriver&) = delete;

  // Call once before each session tick: queues at most one touch for it.
  void beforeTick();

  int touches() const { return touchCount; }
  int deals() const { return dealCount; }

 private:
  // Plays a headless session through its own touches.
  class SessionTable;
  std::unique_ptr<SessionTable> ownTable;
  // One touch at a person's pace: a card, the deck, or none (the end of a search that
  // saw nothing), `ticks` after the previous step.
  struct Step {
    static constexpr int kDeck = -1;
    static constexpr int kLook = -2;
    int id;
    int ticks;
  };
  void humanTick(const BoardHandler& board);
  int ticksOf(double seconds) const;

  AutoPlayTable& game;
  AutoPlayer player;
  int touchTicks;
  int idleTicks;
  std::deque<int> plan;  // the rest of the chosen group, touched one by one
  std::unique_ptr<HumanPlayer> human;  // set at a person's pace
  int tickRate = 30;
  std::deque<Step> steps;  // at a person's pace: what is decided and not yet touched
  int touchCount = 0;
  int dealCount = 0;
};

struct AutoPlayOutcome {
  bool finished = false;  // the results were handed over
  bool won = false;
  int score = 0;
  int matches = 0;
  int deals = 0;
  int touches = 0;
  int cardsLeft = 0;   // cards still in the formation
  int ticksLeft = 0;   // game clock left, in ticks
  long long ticks = 0; // game ticks played
};

// Plays one level of the list from the start to the handing over of its results (or to
// `maxTicks`, far beyond any real game, should that never come).
AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed,
                              int touchTicks = AutoPlayDriver::kDefaultTouchTicks, GameData gamedata = {},
                              long long maxTicks = 200000);
// The same at a person's pace.
AutoPlayOutcome autoPlayLevel(const LevelList& levels, int level, std::uint64_t seed, const HumanPace& pace,
                              GameData gamedata = {}, long long maxTicks = 200000);

}  // namespace bw
