// Saved values: a store of fuzzed keys and values under a fuzzed clock, then the world map
// started on it, a level of it ended with a fuzzed result and its popup recording that,
// and the map again with what the popup handed over, all in this process. The program,
// its caches and the stage are made once; each run resets only what a run changes (the
// store, the wallet, the sound levels, the hand-overs to the map, the screen on show).
// After each step the monkey's checks must hold (no count below 0, no cover without its
// dialog) and every value the game wrote must lie within its key's range; the sanitizers
// catch the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/core_load.h"
#include "app/game_start.h"
#include "app/scene_loaded.h"
#include "core/frame_update.h"
#include "core/screen_state.h"
#include "core/state_machine.h"
#include "data/level_list.h"
#include "data/results_vo.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "progress/hand_over.h"
#include "services/assets.h"
#include "services/bridges.h"
#include "services/clock.h"
#include "services/saved_keys.h"
#include "services/store.h"
#include "platform/headless/monkey.h"
#include "sound/sound_master.h"
#include "view/game_view.h"
#include "view/game_view_state.h"
#include "wallet/wallet.h"

namespace {

// The saved game of a run, which remembers the first write the game made outside a key's
// range: what the game stores must be what it would read back unchanged.
class CheckedStore final : public bw::KeyValueStore {
 public:
  std::int64_t getInt(const std::string& key, std::int64_t fallback) override { return values_.getInt(key, fallback); }
  void setInt(const std::string& key, std::int64_t value) override {
    if (broken.empty()) broken = outOfRange(key, value);
    values_.setInt(key, value);
  }
  void reset() {
    values_ = bw::MemoryStore();
    broken.clear();
  }
  void put(const std::string& key, std::int64_t value) { values_.setInt(key, value); }
  std::string broken;

 private:
  static std::string outOfRange(const std::string& key, std::int64_t value) {
    for (const bw::saved::Key& k : bw::saved::allKeys()) {
      const bool named = k.family ? key.rfind(k.name, 0) == 0 && key.size() > k.name.size() : key == k.name;
      // "s" is a prefix of "starreward_": a family matches only when the rest is its member.
      if (!named || (k.family && k.name == "s" && key.rfind("starreward_", 0) == 0)) continue;
      if (value != k.fallback && (value < k.lo || value > k.hi)) {
        return "the game wrote \"" + key + "\" = " + std::to_string(value) + ", outside " + std::to_string(k.lo) +
               ".." + std::to_string(k.hi);
      }
      return "";
    }
    return "the game wrote \"" + key + "\", a key it does not name";
  }
  bw::MemoryStore values_;
};

CheckedStore* kept = nullptr;

// What is on show between runs (the title screen's place): nothing, so a run ends with
// what it built taken down again.
class Between final : public bw::ScreenState {
 public:
  void start() override {}
  bool stop() override { return true; }
  void destroy() override {}
  void tick(long long) override {}
};
bw::ManualClock* wallClock = nullptr;

void frames(int n) {
  for (int i = 0; i < n; ++i) bw::engineUpdate().step(1.0 / 30);
}

void check(const char* step) {
  // The stored keys came from the fuzzer: what the game wrote is checked as it wrote it.
  const std::string broken = kept->broken.empty() ? bw::monkey::checkInvariants(false) : kept->broken;
  if (broken.empty()) return;
  std::fprintf(stderr, "fuzz_saved_values: after %s: %s\n", step, broken.c_str());
  std::abort();
}

// A value a saved game may hold: the ends of the 64-bit range, the ends of every key's
// range and one past them, times around the clock, or any number.
std::int64_t value(FuzzedDataProvider& in, std::int64_t now) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::int64_t special[] = {kMin,        kMax,       -2,          -1,  0,  1,   2,   3,   4,  5,  6,
                                  100,         101,        2147483648,  bw::kLatestSeconds,
                                  bw::kLatestSeconds + 1,  now,         now + 1, now - 899, now - 900, now - 7200,
                                  bw::saved::kMaxCount + 1, bw::saved::kMaxScore + 1};
  if (in.ConsumeBool()) return special[in.ConsumeIntegralInRange<std::size_t>(0, std::size(special) - 1)];
  return in.ConsumeIntegral<std::int64_t>();
}

std::string key(FuzzedDataProvider& in, int levels) {
  const auto table = bw::saved::allKeys();
  const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, table.size());
  if (pick == table.size()) return in.ConsumeRandomLengthString(24);  // a key the game never names
  const bw::saved::Key& k = table[pick];
  if (!k.family) return std::string(k.name);
  if (k.name == bw::saved::kDailyReward.name) {
    return bw::saved::member(k, in.ConsumeBool() ? wallClock->localDate() : in.ConsumeRandomLengthString(10));
  }
  return bw::saved::member(k, in.ConsumeIntegralInRange<std::int64_t>(-1, levels + 2));
}

// An asset root with the build's files, and its own data/Levels.json holding
// the first kLevels records of the shipped list; removed when the process ends.
constexpr int kLevels = 10;

std::filesystem::path shortListAssets() {
  namespace fs = std::filesystem;
  const fs::path from = BW_FUZZ_ASSETS;
  const char* shm = "/dev/shm";
  const fs::path root = (fs::is_directory(shm) ? fs::path(shm) : fs::temp_directory_path()) /
                        ("bw-fuzz-saved-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root / "data");
  // Copies, not links: the asset root refuses names that lead outside it. The sounds stay
  // out (nothing plays them here).
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path name = entry.path().filename();
    if (name != "data" && name != "fx") fs::copy(entry.path(), root / name, fs::copy_options::recursive, ec);
  }
  const auto list = nlohmann::json::parse(std::ifstream(from / "data" / "Levels.json"));
  nlohmann::json shortList = nlohmann::json::array();
  for (int i = 0; i < kLevels && i < static_cast<int>(list.size()); ++i) shortList.push_back(list[static_cast<std::size_t>(i)]);
  std::ofstream(root / "data" / "Levels.json") << shortList.dump();
  static struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove{root};
  return root;
}

}  // namespace

// Allocation stacks of 8 frames instead of 30: unwinding them on every allocation was a
// tenth of a run, and 8 frames still say where a block came from.
extern "C" const char* __asan_default_options() { return "malloc_context_size=8"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  // The build's own assets, but for a level list of the first two episodes (the map is
  // built for every run, and two episodes show all it does: a chest per episode, an
  // opening that crosses into the next one).
  static const std::filesystem::path root = shortListAssets();
  bw::assets::setRoot(root);
  static CheckedStore store;
  kept = &store;
  bw::setStore(kept);
  static bw::ManualClock clock(1'800'000'000);
  wallClock = &clock;
  bw::setClock(wallClock);
  static std::unique_ptr<bw::HostBridge> bridge = bw::makeBridge("log");
  bw::setBridge(bridge.get());
  bw::loadCore();
  bw::stateMachine().setBuilder(bw::GameState::INTRO, [] { return std::make_shared<Between>(); });
  bw::sceneLoaded();
  frames(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int levels = bw::Game::shippedLevels().size();

  // What the last run left: the saved game, the wallet, the volumes, the hand-overs.
  kept->reset();
  wallClock->set(in.ConsumeBool() ? in.ConsumeIntegral<std::int64_t>() : 1'800'000'000 + in.ConsumeIntegral<std::int16_t>());
  const std::int64_t now = wallClock->nowSeconds();
  for (int n = in.ConsumeIntegralInRange<int>(0, 24); n > 0 && in.remaining_bytes() > 0; --n) {
    const std::string name = key(in, levels);
    kept->put(name, value(in, now));
  }
  bw::State::USER_DATA = {};
  bw::progress::forgetHandOver();
  bw::SoundMaster::reset();

  // Start-up on that saved game. A run goes to the map, or into a level, or both in turn:
  // each screen built costs most of a run, and each alone reads most of the keys.
  bw::readWallet();
  bw::SoundMaster::initSoundLevels();
  bw::updateHeartNumByCurrentTime();
  const int route = in.ConsumeIntegralInRange<int>(0, 2);
  if (route != 1) {
    bw::changeState(bw::GameState::WORLDMAP);
    frames(2);
    check("the map's start");
  }
  if (route == 0) {
    bw::changeState(bw::GameState::INTRO);
    frames(1);
    return 0;
  }

  // A level, ended at once with a result of any score.
  bw::startGameAt(in.ConsumeIntegralInRange<int>(1, levels));
  bw::GameView* view = nullptr;
  for (int i = 0; i < 8 && !(view && view->built()); ++i) {
    frames(1);
    view = bw::currentGameView();
  }
  if (view && view->built()) {
    bw::ResultsVO results;
    results.wonGame = in.ConsumeBool();
    results.score = in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange<int>(0, 40'000);
    results.matchScore = in.ConsumeIntegral<int>();
    results.timeMatchScore = in.ConsumeIntegral<int>();
    results.clearanceBonus = in.ConsumeIntegral<int>();
    bw::finishGame(*view, results);
    frames(3);
    check("the result popup");
  }

  // Some time on, the map again, with what the popup handed over.
  wallClock->advance(in.ConsumeIntegralInRange<std::int64_t>(-100'000, 100'000));
  bw::changeState(bw::GameState::WORLDMAP);
  frames(2);
  check("the map after the level");
  bw::changeState(bw::GameState::INTRO);
  frames(1);
  return 0;
}
