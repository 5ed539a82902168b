#include "game/headless_session.h"

#include "game/game_view_interface.h"
#include "services/saved_keys.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"

namespace bw {

// The view of a game nobody looks at: it keeps the help dialog's close, the results, and
// whether the board and the deck take touches.
class HeadlessSession::View final : public GameViewInterface {
 public:
  void triggerPopup(const ResultsVO& results) override {
    ++handOvers;
    result = results;
  }
  void showHelpDialog(Handler onClose) override { helpClose = std::move(onClose); }
  void destroy() override {}

  void listenTo(Game& game) {
    // Every type, so the game never warns about a message nobody hears.
    for (const MsgType* type : MsgTypes::all) {
      game.addMessageListener(*type, [this, type](const Value&) { heard(*type); });
    }
  }
  void heard(const MsgType& type) {
    if (&type == &MsgTypes::enableInput) inputOn = true;
    if (&type == &MsgTypes::disableInput || &type == &MsgTypes::gameOver) inputOn = false;
    if (&type == &MsgTypes::newDeck) deckOn = true;
    if (&type == &MsgTypes::disableDeck || &type == &MsgTypes::gameOver) deckOn = false;
  }

  Handler helpClose;
  bool inputOn = false;
  bool deckOn = false;
  std::optional<ResultsVO> result;
  int handOvers = 0;
};

HeadlessSession::HeadlessSession(const LevelList& levels, int level, std::uint64_t seed, GameData gamedata,
                                 bool showHelp)
    : view_(std::make_unique<View>()),
      game_(std::make_unique<Game>(std::make_shared<const GameData>(gamedata),
                                   GameSetup{.levels = &levels, .store = &store_, .seed = seed, .level = level})) {
  if (!showHelp) saved::write(store_, saved::kTipShown, 1);
  // The program numbers the message types once at start-up; a game played without the
  // program's start-up (a tool, a test) does that step itself.
  if (Message::idFromType(MsgTypes::gameStarted) < 0) Message::setTemplates(MsgTypes::all);
  game_->setView(view_.get());
  view_->listenTo(*game_);
  game_->messageObserver = [this](const Message& m) {
    if (onMessage) onMessage(m);
  };
}

HeadlessSession::~HeadlessSession() {
  game_->stop();
  game_.reset();
}

void HeadlessSession::start() {
  if (!game_->isInitialised) game_->start();
}

void HeadlessSession::tick() {
  if (!game_->isInitialised) return;
  game_->tick(++frame_);
}

void HeadlessSession::closeHelpDialog() {
  if (!view_->helpClose.hasFunc()) return;
  Handler close = std::move(view_->helpClose);
  view_->helpClose = Handler();
  execute_handler(close);
}

bool HeadlessSession::helpDialogOpen() const { return view_->helpClose.hasFunc(); }
bool HeadlessSession::inputEnabled() const { return view_->inputOn; }
bool HeadlessSession::deckEnabled() const { return view_->deckOn; }
bool HeadlessSession::finished() const { return view_->result.has_value(); }
const std::optional<ResultsVO>& HeadlessSession::results() const { return view_->result; }
int HeadlessSession::resultsHandOvers() const { return view_->handOvers; }

}  // namespace bw
