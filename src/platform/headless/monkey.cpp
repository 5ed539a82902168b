/*
 * Plays the application with random input drawn from a seed and checks its state after each event.
 * The loop picks an event, applies it to the stage or the services, steps at least one engine
 * frame and then tests the invariants. Each check returns an empty string when its rule holds and
 * otherwise a sentence saying what broke; the first such sentence ends the loop and becomes the
 * result's failure. The history check compares against a process-wide baseline, so watchHistory()
 * has to run before invariants are checked with stored keys.
 */
#include "platform/headless/monkey.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>
#include <random>
#include <string_view>
#include <vector>

#include "app/game_start.h"
#include "core/console.h"
#include "core/game_config.h"
#include "wallet/wallet.h"
#include "core/state_machine.h"
#include "game/game.h"
#include "game/game_engine.h"
#include "history/game_log.h"
#include "display/back_key.h"
#include "services/bridges.h"
#include "services/clock.h"
#include "display/display.h"
#include "display/key_input.h"
#include "services/saved_keys.h"
#include "services/store.h"
#include "display/total_cover.h"
#include "platform/headless/headless_loop.h"
#include "view/game_view.h"
#include "view/replay_player.h"
#include "kit/screen.h"
#include "wallet/host_entry.h"

namespace bw::monkey {
namespace {

// The console lines kept to show what led to a failure.
constexpr std::size_t kRecentLines = 40;

// Lists a node before its children. A hidden node ends the descent, so nothing below it is
// offered, while a visible node that takes no touches itself is still searched.
void collectTouchable(const NodePtr& node, std::vector<NodePtr>& out) {
  if (!node->visible()) return;
  if (node->acceptsTouches()) {
    const Rect box = node->worldBoundingBox();
    // Partial overlap with the stage is enough: a box at x -30 that is 40 wide has its right edge
    // at 10 and counts.
    if (box.width > 0 && box.height > 0 && box.right() > 0 && box.x < Stage::kWidth && box.top() > 0 &&
        box.y < Stage::kHeight)
      out.push_back(node);
  }
  for (const auto& child : node->children()) collectTouchable(child, out);
}

// Looks below the given node, not at the node itself, and does not skip hidden ones. The pointers
// own nothing, so use them before the tree changes.
void collectCovers(const Node& node, std::vector<const Node*>& out) {
  for (const auto& child : node.children()) {
    if (child->name() == kTotalCoverName || child->name() == "COVER") out.push_back(child.get());
    collectCovers(*child, out);
  }
}

std::string checkKey(std::string_view key, long long value, long long low, long long high) {
  if (value < low || value > high) {
    return "stored \"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " + std::to_string(low) +
           ".." + std::to_string(high);
  }
  return "";
}

// Passes when there is no game or no engine yet; exactly 0 ticks left is still allowed.
std::string clockCheck() {
  if (Game::instance && Game::instance->gameEngine && Game::instance->gameEngine->getTicksLeft() < 0) {
    return "the game clock is below 0: " + std::to_string(Game::instance->gameEngine->getTicksLeft());
  }
  return "";
}

}  // namespace

namespace {
// The history: every game that started and ended is recorded, once, and each record adds up.
struct HistoryWatch {
  long long startedBefore = 0;  // the games started before, replayed ones not counted
  // Records up to this id existed at the baseline and are neither counted nor examined.
  std::int64_t lastIdBefore = 0;
  // Highest id already examined, so that each record is tested once over repeated calls.
  std::int64_t checkedId = 0;
};
HistoryWatch& historyWatch() {
  static HistoryWatch w;
  return w;
}

std::string historyCheck() {
  // While a game is watched the history is set aside (a log of the watch's own is on).
  if (watching()) return "";
  HistoryWatch& w = historyWatch();
  history::GameLog& log = history::gameLog();
  // Counts records by subtracting ids, which relies on ids rising by one per record: a baseline of
  // 12 and a last id of 15 mean 3 recorded.
  const std::int64_t recorded = log.lastId() - w.lastIdBefore;
  // A replayed game (a watch from the statistics) is recorded apart, never in the history.
  const long long started = Game::startedGames - ReplayPlayer::startedGames() - w.startedBefore;
  // Only the game on show may be unrecorded yet: it is recorded when it ends.
  if (recorded > started || recorded < started - 1 || (recorded == started - 1 && !Game::instance)) {
    // With 5 games started, 5 recorded passes, 4 passes only while a game instance exists, and 3
    // or 6 ends here.
    return std::to_string(started) + " games started and " + std::to_string(recorded) + " recorded";
  }
  const std::vector<history::GameRecord> games = log.games();
  // Rebuilds the statistics from the full list and compares them with the running ones; skipped
  // until something has been recorded since the baseline.
  if (recorded > 0 && !(log.statistics() == history::buildStatistics(games))) {
    return "the history's running totals do not add up to its " + std::to_string(games.size()) + " games";
  }
  for (const history::GameRecord& g : games) {
    // Relies on the list being in ascending id order: a lower id after a higher one would be
    // passed over.
    if (g.id <= std::max(w.checkedId, w.lastIdBefore)) continue;
    w.checkedId = g.id;
    // The score must be the exact sum of its parts: cards 1000, time bonus 200 and clearance bonus
    // 300 need 1500. Stars run from 0 to 3, and a game that was not won must have none.
    if (g.ticks < 0 || g.score != g.cards + g.timeBonus + g.clearanceBonus || g.stars < 0 || g.stars > 3 ||
        g.heartsAfter < 0 || g.coinsAfter < 0 || (g.outcome != history::Outcome::Won && g.stars != 0)) {
      return "recorded game " + std::to_string(g.id) + " does not add up (level " + std::to_string(g.level) +
             ", score " + std::to_string(g.score) + ", " + std::to_string(g.ticks) + " ticks)";
    }
  }
  return "";
}
}  // namespace

void watchHistory() {
  historyWatch() = {Game::startedGames - ReplayPlayer::startedGames(), history::gameLog().lastId(), 0};
}

// Returns the first broken rule, or an empty string. Wallet, covers and game clock are checked on
// every call; history and stored keys only when storedKeys is true, because they cost far more.
std::string checkInvariants(bool storedKeys) {
  const auto& wallet = State::USER_DATA;
  if (wallet.coin < 0) return "coins below 0: " + std::to_string(wallet.coin);
  if (wallet.heart < 0) return "hearts below 0: " + std::to_string(wallet.heart);

  // Every cover on the stage belongs to an open dialog of the screen on show.
  std::vector<const Node*> covers;
  collectCovers(*display::currentStage(), covers);
  Screen* screen = Screen::current();
  for (const Node* cover : covers) {
    if (!screen || !screen->covers().holds(cover)) return "a cover \"" + cover->name() + "\" without its dialog";
  }
  if (screen && screen->covers().detached() > 0) return "an open dialog whose cover or panel left the stage";

  if (!storedKeys) return clockCheck();
  if (std::string bad = historyCheck(); !bad.empty()) return bad;
  // Every stored key within the range its table entry gives (families over every level
  // and episode the map can show).
  KeyValueStore& kept = store();
  // Stands for "no such key", so a missing key can be told from a stored 0.
  constexpr long long kAbsent = std::numeric_limits<long long>::min();
  auto check = [&](const saved::Key& key, const std::string& name) {
    const long long value = kept.getInt(name, kAbsent);
    // The fallback is accepted even if it lies outside the key's own range.
    if (value == kAbsent || value == key.fallback) return std::string();
    return checkKey(name, value, key.lo, key.hi);
  };
  for (const saved::Key& key : saved::allKeys()) {
    // A family is not a key by itself; its numbered members are checked further down.
    if (!key.family) {
      if (std::string bad = check(key, std::string(key.name)); !bad.empty()) return bad;
    }
  }
  // Only three separate values are valid here, which a low and high bound cannot express.
  for (const saved::Key* key : {&saved::kMusicLevel, &saved::kEffectsLevel}) {
    const long long v = saved::read(kept, *key);
    if (v != -1 && v != 0 && v != 100) return "stored \"" + std::string(key->name) + "\" is " + std::to_string(v);
  }
  // 240 numbers in 4 families make 960 reads per call.
  for (int n = 1; n <= 240; ++n) {
    for (const saved::Key* family : {&saved::kStars, &saved::kOpened, &saved::kBest, &saved::kStarReward}) {
      if (std::string bad = check(*family, saved::member(*family, n)); !bad.empty()) return bad;
    }
  }

  return clockCheck();
}

// Every choice comes from one generator, so a failure can be replayed from its seed with the same
// arguments and starting state. The standard leaves the distributions' algorithm open, so another
// library may turn the same seed into other events.
Result run(long long events, std::uint64_t seed, std::int64_t startSeconds, const Aim& aim) {
  Result result;
  ManualClock wallClock(startSeconds);
  setClock(&wallClock);
  // Purchases wait until the monkey completes them (or never does).
  LoggingBridge host;
  HostBridge* previousBridge = bridge();
  setBridge(&host);
  // The start the run is aimed at, with its console lines printed as usual.
  const int levelCount = Game::shippedLevels().size();
  // Taken before the first level is entered, so that a game started there counts as new.
  watchHistory();
  auto enterLevel = [&](int level) {
    startGameAt(level);
    headless::runFrames(1);
    ++result.levelsEntered;
  };
  // A level takes precedence over the map; with neither, play begins on whatever is showing.
  if (aim.level) {
    enterLevel(*aim.level);
  } else if (aim.map) {
    changeState(GameState::WORLDMAP);
    headless::runFrames(1);
  }

  std::deque<std::string> recent;
  // Replaces the sink, so lines are kept here and not printed during the run. The lambda refers to
  // a local deque and must be removed before this function ends.
  console::Sink previousSink = console::setSink([&recent](std::string_view line) {
    recent.emplace_back(line);
    if (recent.size() > kRecentLines) recent.pop_front();
  });

  std::mt19937_64 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto between = [&](long long a, long long b) { return std::uniform_int_distribution<long long>(a, b)(rng); };
  // Braces evaluate left to right, so x is always drawn before y and the sequence stays
  // repeatable.
  auto point = [&] {
    return Point{static_cast<double>(between(0, 800)), static_cast<double>(between(0, 480))};
  };
  const StagePtr& stage = display::currentStage();
  const std::vector<std::string_view> channels = {"paypal", "cy", "xiaomi", "mm", "yz", "free"};

  constexpr GameKey kKeys[] = {GameKey::Left,     GameKey::Right, GameKey::Up,   GameKey::Down,
                               GameKey::Activate, GameKey::Deal,  GameKey::Pause};

  for (long long e = 1; e <= events; ++e) {
    // The thresholds below are cumulative percentages: a draw of 64 falls in 60 to 65, a 6 %
    // chance of a drag.
    const long long kind = between(0, 99);
    if (kind < 30) {
      stage->tap(point());
    } else if (kind < 60) {
      std::vector<NodePtr> touchable;
      collectTouchable(stage, touchable);
      // An empty list would ask for an index from 0 to -1, an invalid range; the event then passes
      // without a tap.
      if (!touchable.empty()) {
        const NodePtr& target = touchable[static_cast<std::size_t>(between(0, static_cast<long long>(touchable.size()) - 1))];
        const Rect box = target->worldBoundingBox();
        stage->tap({box.x + box.width / 2, box.y + box.height / 2});
      }
    } else if (kind < 66) {
      const Point from = point(), to = point();
      const long long steps = between(1, 12);
      stage->touchBegan(from);
      for (long long i = 1; i <= steps; ++i) {
        // Starts at 1 because the touch already began at the origin: from x 100 to 300 in 4 steps
        // the moves go to 150, 200, 250 and 300.
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        stage->touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        headless::runFrames(1);
      }
      if (chance(0.9)) stage->touchEnded(to); else stage->touchCancelled();
    } else if (kind < 70) {
      handleBackKey();  // unused, the desktop would close the game: the monkey plays on
    } else if (kind < 79) {
      handleKey(kKeys[static_cast<std::size_t>(between(0, static_cast<long long>(std::size(kKeys)) - 1))]);
    } else if (kind < 80) {
      handleFocusLost();
    } else if (kind < 83) {
      const auto& waiting = host.pendingPayments();
      if (!waiting.empty() && chance(0.8)) {
        completePayment(waiting[static_cast<std::size_t>(between(0, static_cast<long long>(waiting.size()) - 1))]);
      } else {
        completePayment(static_cast<int>(between(-2, 50)));  // never asked for, or done already
      }
    } else if (kind < 85) {
      rewardVideoCoin();
    } else if (kind < 86) {
      // The bounds are written out for the six entries of the list and must change with it.
      setGameChannel(std::string(channels[static_cast<std::size_t>(between(0, 5))]));
    } else if (kind < 90) {
      // One time in five the clock goes backwards, so code that compares times meets that case
      // too.
      if (chance(0.8)) wallClock.advance(between(1, 1800));
      else wallClock.advance(-between(1, 3600));
    } else {
      headless::runFrames(between(1, 45));
    }
    // Lets the event take effect before the checks look at the state.
    headless::runFrames(1);
    result.events = e;
    const Screen* on = Screen::current();
    if (on) ++result.eventsOnScreen[on->name()];
    // Aimed at play: once the input has left the game screen, back into a random level.
    if (aim.level && levelCount > 0 && !stateMachine().pending() && !dynamic_cast<const GameView*>(on)) {
      // A null screen also fails the cast and leads here, but a pending state change is left to
      // finish first.
      enterLevel(static_cast<int>(between(1, levelCount)));
    }
    // The stored keys are many reads: every 25 events and at the last one.
    if (std::string broken = checkInvariants(e % 25 == 0 || e == events); !broken.empty()) {
      result.failure = "monkey: seed " + std::to_string(seed) + ", event " + std::to_string(e) + ": " + broken;
      break;
    }
  }

  // Must come before the logging below: with the recording sink still set, printing the kept lines
  // would alter the deque while it is being walked.
  console::setSink(std::move(previousSink));
  if (!result.failure.empty()) {
    console::log("monkey: the last console lines before the failure:");
    for (const auto& line : recent) console::log("  " + line);
    console::log(result.failure);
  } else {
    console::log("monkey: " + std::to_string(result.events) + " events, seed " + std::to_string(seed) +
                 ", every check held");
    std::string where;
    for (const auto& [name, count] : result.eventsOnScreen) {
      where += (where.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    console::log("monkey: events per screen: " + (where.empty() ? std::string("none") : where));
    const long long inPlay = result.eventsOnScreen.count("GameView") ? result.eventsOnScreen.at("GameView") : 0;
    // The percentage is cut, not rounded: 37 of 40 events gives 92. Zero events gives 0 and avoids
    // the division.
    console::log("monkey: " + std::to_string(inPlay) + " of " + std::to_string(result.events) +
                 " events on the game screen (" +
                 std::to_string(result.events > 0 ? inPlay * 100 / result.events : 0) + " %), " +
                 std::to_string(result.levelsEntered) + " levels entered by the monkey");
  }
  // The bridge and the clock are locals of this function, so the global pointers must let go of
  // them before it returns.
  setBridge(previousBridge);
  setClock(nullptr);
  return result;
}

}  // namespace bw::monkey
