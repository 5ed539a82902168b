#include "game/game.h"

#include "core/console.h"
#include "wallet/wallet.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "data/level_list.h"
#include "game/game_engine.h"
#include "game/game_host.h"
#include "game/input_command.h"
#include "host/assets.h"
#include "host/bridge.h"
#include "host/clock.h"
#include "host/store.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"

namespace bw {

// The engine's view of its controller. Kept apart from Game so that Game keeps its own
// names (curLevelIndex is the application-wide field the world map sets).
class Game::EngineLink final : public GameHost {
 public:
  explicit EngineLink(Game& game) : game_(game) {}
  int curLevelIndex() const override { return Game::curLevelIndex; }
  const LevelList& levelList() const override {
    static const std::string kLevels = "data/Levels.json";
    auto path = assets::find(kLevels);
    return LevelList::cached(path ? path->string() : kLevels);
  }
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
  KeyValueStore& keyValueStore() override { return store(); }
  void endGame(const ResultsVO& results) override { game_.endGame(results); }
  std::uint64_t randomSeed() override { return static_cast<std::uint64_t>(clock().nowSeconds()); }

 private:
  Game& game_;
};

Game::Game(std::shared_ptr<const GameData> data)
    : taskManager([] { return Game::frameIndex; }),
      gamedata(std::move(data)),
      link_(std::make_unique<EngineLink>(*this)) {
  instance = this;
}

Game::~Game() {
  gameEngine.reset();  // before the link it holds on to
  if (instance == this) instance = nullptr;
}

void Game::start() {
  // The game's ticks count from 0 again: a task the view or the engine adds while the game
  // starts is due that many ticks into this game, not into the previous one.
  frameIndex = 0;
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
  frameIndex = n;
  taskManager.update();
  input.insert(input.end(), viewInput.begin(), viewInput.end());
  viewInput.clear();
  gameEngine->update(n);
  // Newest first: the last touch of the tick is the first one the engine sees.
  for (auto it = input.rbegin(); it != input.rend(); ++it) handleCommand(*it);
  input.clear();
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

void Game::sendMessage(const Message& message) { messageDispatcher.dispatchMessage(message); }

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
