#include "game/headless_session.h"

#include "game/input_command.h"

namespace bw {

HeadlessSession::HeadlessSession(const LevelList& levels_, int level_, std::uint64_t seed_, GameData gamedata,
                                 bool showHelp)
    : levels(levels_), level(level_), seed(seed_), data(gamedata) {
  if (!showHelp) store.setInt("tipshow", 1);
}

HeadlessSession::~HeadlessSession() {
  tasks.clear();
  gameEngine.reset();
}

void HeadlessSession::start() {
  if (started) return;
  started = true;
  gameEngine = std::make_unique<GameEngine>(*this, data, tasks);
}

void HeadlessSession::tick() {
  if (!gameEngine) return;
  ++frame;
  tasks.update();
  std::vector<std::string> input;
  input.swap(viewInput);
  gameEngine->update(frame);
  for (auto it = input.rbegin(); it != input.rend(); ++it) {
    if (const auto command = parseInputCommand(*it)) gameEngine->handleInput(*command);
  }
}

void HeadlessSession::closeHelpDialog() {
  if (!helpClose.hasFunc()) return;
  Handler close = std::move(helpClose);
  helpClose = Handler();
  execute_handler(close);
}

void HeadlessSession::sendMessageToGameview(const Message& message, int delay) {
  if (delay <= 0) {
    dispatch(message);
    return;
  }
  tasks.add(delay, [this, message](const Value&) { dispatch(message); });
}

void HeadlessSession::dispatch(const Message& message) {
  const MsgType& type = message.type();
  if (&type == &MsgTypes::enableInput) inputOn = true;
  if (&type == &MsgTypes::disableInput || &type == &MsgTypes::gameOver) inputOn = false;
  if (&type == &MsgTypes::newDeck) deckOn = true;
  if (&type == &MsgTypes::disableDeck || &type == &MsgTypes::gameOver) deckOn = false;
  if (messageDispatcher.listenerCount(type) > 0) messageDispatcher.dispatchMessage(message);
  if (onMessage) onMessage(message);
}

void HeadlessSession::endGame(const ResultsVO& results) {
  ++handOvers;
  result = results;
}

}  // namespace bw
