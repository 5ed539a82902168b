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
      // Its closing is an input of the game: the round begins then.
      game_.view->showHelpDialog(Handler([this, onClose = std::move(onClose)](const Value&) {
        game_.noteInput("help");
        execute_handler(onClose);
      }));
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
  ++startedGames;
  if (journal_) journal_->started(*this);
  sendMessage(Message(MsgTypes::gameStarted));
  playEffect(SoundMaster::CURTAINS);
  isInitialised = true;
  gameEngine = std::make_unique<GameEngine>(*link_, *gamedata, taskManager);
  if (bridge()) checkShowAds(AdPlacement::GAME_START);
}

bool Game::stop() {
  // A game switched away from without a result or a leave is recorded as left.
  left(GameJournal::Left::ToMap);
  taskManager.clear();
  return true;
}

void Game::destroy() {
  if (view) view->destroy();
}

void Game::tick(long long n) {
  if (!gameEngine) return;
  // Before the tick's count moves on: what it feeds lands as the screen's inputs of the
  // previous frame land.
  if (beforeTick) beforeTick(n);
  tick_ = n;
  frameIndex = n;
  taskManager.update();
  input.insert(input.end(), viewInput.begin(), viewInput.end());
  viewInput.clear();
  gameEngine->update(n);
  // Newest first: the last touch of the tick is the first one the engine sees.
  for (auto it = input.rbegin(); it != input.rend(); ++it) handleCommand(*it);
  if (journal_ && (!notes_.empty() || !input.empty())) {
    // In the order they came: the screen's own inputs, then the touches.
    const int score = gameEngine->scoreHandler().getScore();
    for (const auto& [name, id] : notes_) journal_->input(name, id, n, score);
    for (const auto& command : input) {
      if (const auto parsed = parseInputCommand(command)) {
        const bool card = parsed->kind == InputCommand::Kind::Card;
        journal_->input(card ? "card" : "deck", card ? parsed->id : -1, n, score);
      }
    }
  }
  notes_.clear();
  input.clear();
}

void Game::noteInput(std::string_view name, int id) {
  if (journal_) notes_.emplace_back(std::string(name), id);
}

void Game::noteCharm(const std::string& key) {
  if (journal_) journal_->charm(key);
}

void Game::left(GameJournal::Left how) {
  if (!gameEngine || ended_) return;
  // A game decided whose result has not come yet is recorded as decided.
  recordEnd(gameEngine->getResults(), gameEngine->isDecided(), how);
}

void Game::recordEnd(const ResultsVO& results, bool decided, GameJournal::Left how) {
  if (!journal_ || recorded_) return;
  recorded_ = true;
  GameJournal::End end;
  end.results = results;
  end.decided = decided;
  end.outOfTime = decided && !results.wonGame && gameEngine && gameEngine->getTicksLeft() <= 0;
  end.left = how;
  end.ticks = tick_;
  journal_->ended(*this, end);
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
  } else if (setup_.daily.empty()) {
    // A daily deal is played without a heart: a loss costs none.
    changeHeartNum(-1);
  }
  if (!results.wonGame) {
    SoundMaster::playInFxChannel(SoundMaster::FX_LEVEL_FAIL);
  }
  // After the heart a loss costs, so the record holds the wallet the game left.
  recordEnd(results, true, GameJournal::Left::ToMap);
  if (view) {
    view->triggerPopup(results);
  } else {
    console::log("Game:endGame: no game view to show the result");
    console::traceback();
  }
  if (bridge()) checkShowAds(AdPlacement::GAME_END);
}

}  // namespace bw
