#include "game/game.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/console.h"
#include "wallet/wallet.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "data/level_list.h"
#include "game/game_engine.h"
#include "game/game_host.h"
#include "game/input_command.h"
#include "services/assets.h"
#include "services/bridge.h"
#include "services/clock.h"
#include "services/store.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"

namespace bw {

// The engine's view of its controller. Kept apart from Game so that Game keeps its own
// names (curLevelIndex is the application-wide field the world map sets).
namespace {
std::optional<std::uint64_t>& seedOverride() {
  static std::optional<std::uint64_t> seed;
  return seed;
}
std::optional<std::uint64_t>& nextSeed() {
  static std::optional<std::uint64_t> seed;
  return seed;
}

}  // namespace

// The shipped level list, found in the asset root (and only there).
const LevelList& Game::shippedLevels() {
  static const std::string kLevels = "data/Levels.json";
  const auto path = assets::resolve(kLevels);
  // A refused or unresolvable name leaves an empty path: the list then reports the file as
  // missing and plays its fallback level instead of reading some other folder's file.
  return LevelList::cached(path ? path->string() : std::string());
}

const LevelList& Game::levelList() const { return setup_.levels ? *setup_.levels : shippedLevels(); }

KeyValueStore& Game::keyValueStore() const { return setup_.store ? *setup_.store : store(); }

// The engine's view of its controller. Kept apart from Game so that Game keeps its own
// names (curLevelIndex is the application-wide field the world map sets).
class Game::EngineLink final : public GameHost {
 public:
  explicit EngineLink(Game& game) : game_(game) {}
  int curLevelIndex() const override { return game_.level(); }
  const LevelList& levelList() const override { return game_.levelList(); }
  void sendMessageToGameview(const Message& message, int delay) override {
    game_.sendMessageToGameview(message, delay);
  }
  void playEffect(const std::string& name) override { game_.playEffect(name); }
  void showHelpDialog(Handler onClose) override {
    if (game_.view) {
      game_.view->showHelpDialog(std::move(onClose));
      return;
    }
    // Without a screen nobody could close the dialog: play on at once.
    console::log("Game: no game view for the help dialog; the round starts now");
    execute_handler(onClose);
  }
  KeyValueStore& keyValueStore() override { return game_.keyValueStore(); }
  void endGame(const ResultsVO& results) override { game_.endGame(results); }
  std::uint64_t randomSeed() override { return game_.seed_; }

 private:
  Game& game_;
};

std::uint64_t Game::defaultSeed() {
  if (seedOverride()) return *seedOverride();
  return static_cast<std::uint64_t>(clock().nowSeconds());
}

void Game::setDefaultSeed(std::optional<std::uint64_t> seed) { seedOverride() = seed; }

void Game::setNextSeed(std::uint64_t seed) { nextSeed() = seed; }

Game::Game(std::shared_ptr<const GameData> data, GameSetup setup)
    : taskManager([this] { return tick_; }),
      gamedata(std::move(data)),
      setup_(setup),
      link_(std::make_unique<EngineLink>(*this)) {
  instance = this;
}

Game::~Game() {
  gameEngine.reset();  // before the link it holds on to
  if (instance == this) instance = nullptr;
}

int Game::level() const { return setup_.level.value_or(curLevelIndex); }

void Game::start() {
  // The game's ticks count from 0 again: a task the view or the engine adds while the game
  // starts is due that many ticks into this game, not into the previous one.
  tick_ = 0;
  frameIndex = 0;
  if (setup_.seed) {
    seed_ = *setup_.seed;
  } else if (nextSeed()) {
    seed_ = *std::exchange(nextSeed(), std::nullopt);
  } else {
    seed_ = defaultSeed();
  }
  console::log("Game: level " + std::to_string(level()) + ", seed " + std::to_string(seed_));
  sendMessage(Message(MsgTypes::gameStarted));
  playEffect(SoundMaster::CURTAINS);
  isInitialised = true;
  gameEngine = std::make_unique<GameEngine>(*link_, *gamedata, taskManager);
  if (bridge()) checkShowAds(AdPlacement::GAME_START);
}

bool Game::stop() {
  taskManager.clear();
  return true;
}

void Game::destroy() {
  if (view) view->destroy();
}

void Game::tick(long long n) {
  if (!gameEngine) return;
  tick_ = n;
  frameIndex = n;
  taskManager.update();
  input.insert(input.end(), viewInput.begin(), viewInput.end());
  viewInput.clear();
  gameEngine->update(n);
  // Newest first: the last touch of the tick is the first one the engine sees.
  for (auto it = input.rbegin(); it != input.rend(); ++it) handleCommand(*it);
  input.clear();
}

std::int64_t Game::quietTicks() const {
  if (!gameEngine) return std::numeric_limits<std::int64_t>::max();  // tick does nothing
  if (!input.empty() || !viewInput.empty()) return 0;
  std::int64_t quiet = gameEngine->quietSteps();
  // The next tick is tick_ + 1; a task due at tick T runs in it, the ones before are quiet.
  if (const auto due = taskManager.nextDue()) quiet = std::min<std::int64_t>(quiet, std::max(0LL, *due - tick_ - 1));
  return quiet;
}

void Game::handleCommand(const std::string& command) {
  console::log("NEW SCORE::: action : " + command);
  const auto parsed = parseInputCommand(command);
  if (!parsed) return;
  gameEngine->handleInput(*parsed);
  playEffect(parsed->kind == InputCommand::Kind::Card ? SoundMaster::SELECT_CARD : SoundMaster::CLICK_STACK);
}

void Game::addMessageListener(const MsgType& type, Handler listener) {
  messageDispatcher.addMsgListener(type, std::move(listener));
}

void Game::sendMessage(const Message& message) {
  messageDispatcher.dispatchMessage(message);
  if (messageObserver) messageObserver(message);
}

void Game::sendMessageToGameview(const Message& message, long long delay) {
  if (delay == 0) {
    sendMessage(message);
    return;
  }
  taskManager.add(delay, [this, message] { sendMessage(message); });
}

void Game::playEffect(const std::string& name, int channel) { SoundMaster::playInFxChannel(name, channel); }

void Game::endGame(const ResultsVO& results) {
  if (ended_) {
    // A second hand-over of one game would charge a second heart.
    console::log("Game:endGame called again for a finished game; ignored");
    console::traceback();
    return;
  }
  ended_ = true;
  if (results.wonGame) {
    SoundMaster::playInFxChannel(SoundMaster::FX_LEVEL_WIN);
    SoundMaster::playOutroMusic();
  } else {
    changeHeartNum(-1);
    SoundMaster::playInFxChannel(SoundMaster::FX_LEVEL_FAIL);
  }
  if (view) {
    view->triggerPopup(results);
  } else {
    console::log("Game:endGame: no game view to show the result");
    console::traceback();
  }
  if (bridge()) checkShowAds(AdPlacement::GAME_END);
}

}  // namespace bw
