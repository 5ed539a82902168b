#pragma once
// One game as the history keeps it: when it started, what was played, how it ended and
// what it left behind, and the replay that plays it again (replay.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::history {

// How a game ended. The names are what the history table and the CSV export hold.
enum class Outcome {
  Won,        // the board was cleared
  OutOfTime,  // the clock ran out
  NoMove,     // no selection of 11 was left and the deck was empty
  Left,       // left for the world map from the pause panel
  Restarted,  // dealt again from the pause panel
  Closed,     // the window was closed (or the program stopped) during the game
};
std::string_view outcomeName(Outcome outcome);
std::optional<Outcome> outcomeFromName(std::string_view name);

// One input of a replay: what the player did, and the game tick it took effect in (the
// tick that handled it). `score` is the game's score after that tick, so a replay can tell
// the first tick where it parts from its record.
struct ReplayEvent {
  enum class Kind {
    Card,    // a tap on the open card `id` (the armed hammer strikes it then)
    Deck,    // a tap on the deck
    Charm,   // charm button `id` (1..4) pressed and paid for
    Pause,   // the pause panel opened
    Resume,  // ... and closed again
    Help,    // the first level's help closed (the round begins)
  };
  std::int64_t tick = 0;
  Kind kind = Kind::Card;
  int id = 0;
  int score = 0;
};
std::string_view eventName(ReplayEvent::Kind kind);
std::optional<ReplayEvent::Kind> eventFromName(std::string_view name);

struct GameRecord {
  std::int64_t id = 0;         // the table's row number; 0 before it is written
  std::int64_t startedAt = 0;  // wall-clock seconds at the start
  int level = 0;
  std::uint64_t seed = 0;
  std::int64_t ticks = 0;      // how long the game ran, in game ticks
  Outcome outcome = Outcome::Left;
  int score = 0;
  int cards = 0;           // the points the matched cards earned
  int timeBonus = 0;       // the quick-match bonus
  int clearanceBonus = 0;  // the bonus for cards left in hand at a win
  int stars = 0;
  std::string charms;      // the charms bought and used, in order, joined by "+"
  std::int64_t coinsBefore = 0, coinsAfter = 0;
  std::int64_t heartsBefore = 0, heartsAfter = 0;
  std::string daily;       // the date of the daily deal ("2026-12-25"), empty for a level
  std::string version;     // the program version that played it
  // The replay: whether the help opened at the start, and every input with its tick.
  bool help = false;
  std::vector<ReplayEvent> events;
};

}  // namespace bw::history
