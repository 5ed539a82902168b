/*
 * Advances a game by letting each update act on the current mode once; a mode set during one step
 * is acted on by the next update. Deals, matches and the set-up all end in MODE_WAIT plus a
 * numbered task, and that task leads to MODE_ENABLE, where the board is judged won, playable or
 * lost. Touches arrive after the step, so what they ask for starts on the following tick. Once the
 * game is decided, the rest runs through tasks alone: a closing wait, then an outro wait, then the
 * results. The host's task list must therefore keep running after the last mode change.
 */
#include "game/game_engine.h"

#include <limits>

#include "cards/card.h"
#include "core/console.h"
#include "services/random.h"
#include "services/saved_keys.h"

namespace bw {

namespace {
constexpr int kTarget = kMatchTarget;
constexpr int kDealWait = 4;
constexpr int kMatchWait = 1;
constexpr const char* kNegativeSound = "fx/negative.mp3";

// Before the board exists the payload carries an empty id list, so callers need no check of their
// own.
TablePtr openIdsPayload(const BoardHandler* board) {
  return Table::make({{"openCardIds", board ? board->getAllOpenCardIds() : std::string()}});
}
}  // namespace

// The constructor already sends a message through the host, so the host must be able to forward
// one before the engine pointer is stored.
GameEngine::GameEngine(GameHost& gameclass, const GameData& gamedata, TaskManager& taskManager)
    : host(gameclass), data(gamedata), tasks(taskManager), scores(data) {
  // Multiplying before dividing keeps the integer result exact for longer. With 30 extra ticks,
  // 150 seconds, 30 ticks per second and a speedup of 1 this gives 30 + 4500 = 4530; a speedup of
  // 2 gives 30 + 2250 = 2280, since the extra ticks are not divided.
  ticksLeft = data.extraStartTicks + data.timeLimit * data.tickRate / data.playbackSpeedup;
  // Seeded before any board is built, so that the same seed leads to the same draws.
  random().seed(host.randomSeed());
  updateSecondsLeft();
}

GameEngine::~GameEngine() = default;

void GameEngine::sendMessage(const Message& message) { host.sendMessageToGameview(message, 0); }

// Actions capture a bare this, and the task list belongs to the host and can outlive the engine.
// The token expires with the engine's alive member, so a late task returns before it touches the
// engine. Schedule through here rather than on tasks directly.
void GameEngine::schedule(long long delay, std::function<void()> action) {
  std::weak_ptr<int> token = alive;
  tasks.add(delay, [token, action = std::move(action)](const Value&) {
    if (!token.expired()) action();
  });
}

void GameEngine::setMode(std::string_view next) {
  // The end on time is final, whatever a touch handled in the same tick asks for.
  if (mode == State::MODE_END_GAME) return;
  mode = std::string(next);
}

// Requests from the screen come through here, while the engine's own steps use setMode and leave
// the hold untouched. For example, MODE_WAIT during MODE_DEALING stores the deal in
// interruptedMode, and the later MODE_ENABLE restores MODE_DEALING instead of judging the board at
// once.
void GameEngine::setGameMode(std::string_view next) {
  if (decided || mode == State::MODE_END_GAME) {
    console::log("GameEngine:setGameMode ignored, the game is decided: " + std::string(next));
    return;
  }
  // Holds do not nest: a second MODE_WAIT ends here too, and a single MODE_ENABLE releases the
  // game however many were asked for.
  if (heldByScreen && next != State::MODE_ENABLE) {
    // A dialog holds the game: a deal the screen asks for meanwhile (the hammer's blow
    // landing) runs when the dialog closes, so the clock never runs behind it. A deal or
    // match the dialog already interrupted goes first; it ends in the same re-check.
    if (next != State::MODE_WAIT && interruptedMode.empty()) interruptedMode = std::string(next);
    return;
  }
  if (next == State::MODE_WAIT) {
    // Only modes with work still to do are remembered. A hold during play or during one of the
    // engine's own waits stores nothing, so the resume goes straight to MODE_ENABLE and the board
    // is judged again.
    if (!heldByScreen && (mode == State::MODE_DEALING || mode == State::MODE_REMOVING_MATCH ||
                          mode == State::MODE_START_ALL || mode == State::MODE_START_ROUND)) {
      interruptedMode = mode;
    }
    heldByScreen = true;
    setMode(next);
    return;
  }
  heldByScreen = false;
  std::string resumed(next);
  if (next == State::MODE_ENABLE && !interruptedMode.empty()) {
    // Finish the step the hold cut short (a deal, a match, the set-up); it ends in its own
    // wait and the decision.
    resumed = interruptedMode;
  }
  interruptedMode.clear();
  setMode(resumed);
}

void GameEngine::update(long long) {
  if (gameOver) return;
  // Runs ahead of the mode branches, so the match bonus is updated during waits as well as in
  // play.
  scores.update([this](int bonus) { updateTimeMatchBonus(bonus); });
  if (mode == State::MODE_START_ALL) {
    setMode(State::MODE_START_ROUND);
    sendMessage(Message(MsgTypes::updateTimeBonus, Table::make({{"bonus", 0}})));
  } else if (mode == State::MODE_START_ROUND) {
    stepStartRound();
  } else if (mode == State::MODE_ENABLE) {
    stepEnable();
  } else if (mode == State::MODE_PLAY) {
    handleTicks();
  } else if (mode == State::MODE_DEALING) {
    // The card was already dealt in onClickDeck; this step only blocks touches and starts the wait
    // before the next decision.
    disableInput();
    waitBeforeEnabling(kDealWait);
  } else if (mode == State::MODE_REMOVING_MATCH) {
    stepRemovingMatch();
  } else if (mode == State::MODE_END_GAME) {
    stepEndGame();
  }
  // MODE_WAIT and any other mode: nothing.
}

std::int64_t GameEngine::quietSteps() const {
  constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();
  if (gameOver) return kForever;
  // Tested before MODE_WAIT because the bonus countdown also advances while the game waits.
  if (scores.getBonusCountdownTicks() > 0) return 0;
  if (mode == State::MODE_WAIT) return kForever;
  if (mode != State::MODE_PLAY || ticksLeft <= 0 || data.tickRate <= 0) return 0;
  // The clock shows whole seconds rounded up: it next changes when ticksLeft reaches the
  // multiple of tickRate below it (0 ends the game), after the frozen ticks.
  const int whole = (ticksLeft + data.tickRate - 1) / data.tickRate;
  // At 30 ticks per second, 4530 ticks left show as 151, so the change is 4530 - 30 * 150 = 30
  // steps away and 29 of them are quiet. At 4501 the very next step changes the display, which
  // leaves 0.
  const std::int64_t untilChange = ticksLeft - static_cast<std::int64_t>(data.tickRate) * (whole - 1);
  // The tick that ends the frozen time is not quiet: the clock shows it thawed.
  if (stopTicksLeft > 0) return stopTicksLeft - 1;
  return untilChange - 1;
}

void GameEngine::stepStartRound() {
  disableInput();
  const int level = host.curLevelIndex();
  CardLayoutPtr layout = CardLayout::GetFormation(host.levelList(), level);
  boardHandler = std::make_unique<BoardHandler>(layout, level, [this](const Message& m) { sendMessage(m); });
  sendMessage(Message(MsgTypes::newDeck, Table::make({{"deck", Value::fromObject(boardHandler->getDeck())}})));
  boardHandler->initLayout();
  scores.setLowestRow(layout->getLowestRow());
  sendMessage(Message(MsgTypes::newLayout, Table::make({{"layout", Value::fromObject(layout)},
                                                        {"layoutSize", boardHandler->getNumberOfCardsInFormation()},
                                                        {"round", round}})));
  KeyValueStore& store = host.keyValueStore();
  if (level == 1 && saved::read(store, saved::kTipShown) == 0) {
    // Leaves MODE_START_ROUND before the dialog opens, so later updates do not set the board up
    // again. No task is scheduled here: closing the dialog is what starts the round.
    setMode(State::MODE_WAIT);
    host.showHelpDialog([token = std::weak_ptr<int>(alive), this](const Value&) {
      if (!token.expired()) doStartRound();
    });
    saved::write(store, saved::kTipShown, 1);
  } else {
    doStartRound();
  }
}

void GameEngine::doStartRound() {
  if (roundStarted) return;  // a help dialog closed twice starts the round once
  roundStarted = true;
  waitBeforeEnabling(State::WAIT_FIRST_DEAL);
  sendUpdatedOpenCards();
}

// Makes the decision after each wait. The won and lost branches park the machine in MODE_WAIT, and
// because the game is then decided, no wait or screen request can bring it back to play.
void GameEngine::stepEnable() {
  if (!boardHandler) return;  // nothing to decide before the board is set up
  // Must come before the search for moves: a cleared board is a win, whether or not a move could
  // still be found.
  if (boardIsClear()) {
    winRound();
    setMode(State::MODE_WAIT);
  } else if (checkForPossibleMoves()) {
    enableInput();
    setMode(State::MODE_PLAY);
  } else {
    loseRound();
    setMode(State::MODE_WAIT);
  }
  // Repeated at every decision while the deck is empty, so listeners must accept it more than
  // once.
  if (boardHandler && boardHandler->getNumberOfCardsInDeck() == 0) disableDeck();
}

// Reached only in MODE_PLAY, so deals, match removals and dialogs cost no time. Frozen ticks are
// used up first and leave ticksLeft as it is.
void GameEngine::handleTicks() {
  if (stopTicksLeft > 0) {
    --stopTicksLeft;
    return;
  }
  --ticksLeft;
  updateSecondsLeft();
  if (ticksLeft <= 0) {
    setMode(State::MODE_END_GAME);
    // Set in the same step as the mode, so touches handed over later in this tick are already
    // ignored; the closing messages follow on the next update.
    decided = true;
    console::log("END GAME---------------------------- SCORE=" + std::to_string(scores.getScore()));
  }
}

// Works on the ids stored by checkForMatch. Scores, jewel and highest row are read from the layout
// before removeCardsFromId takes the cards out, and the open cards are worked out afterwards, when
// the cards beneath may have been uncovered. Keep that order.
void GameEngine::stepRemovingMatch() {
  disableInput();
  const std::string ids = toRemoveInMatch;
  const std::string cardScores = scores.getScoresFromIds(ids, *boardHandler->getLayout());
  const int bonus = scores.getTimeMatchBonus();
  const int total = ScoreHandler::arrayToScore(cardScores);
  scores.increaseScore(total);
  scores.increaseScore(bonus);
  const int jewel = scores.matchMade(*boardHandler->getLayout(), ids, total);
  const int highestRow = scores.getHighestRowFromIds(ids, *boardHandler->getLayout());
  const std::string removed = boardHandler->removeCardsFromId(ids);
  boardHandler->updateOpenCards();
  toRemoveInMatch.clear();
  sendMessage(Message(MsgTypes::removeCardsWithId, Table::make({{"ids", removed},
                                                                {"scores", cardScores},
                                                                {"bonus", bonus},
                                                                {"matches", scores.getMatchesMadeSinceDeckClick()},
                                                                {"jewel", jewel},
                                                                {"highestRow", highestRow}})));
  waitBeforeEnabling(kMatchWait);
  // Falls due together with the wait above, so the bonus countdown starts as the board is judged
  // again.
  schedule(kMatchWait, [this] { scores.startCount(); });
}

// The out-of-time ending. Setting gameOver makes further updates return at once, but the scheduled
// task still leads to the results.
void GameEngine::stepEndGame() {
  disableInput();
  gameOver = true;
  decided = true;
  sendMessage(Message(MsgTypes::gameOver));
  schedule(State::WAIT_BEFORE_CLOSING_CURTAINS_LOSE, [this] { endGame(); });
}

void GameEngine::onClickCard(int id) {
  if (decided || !boardHandler) return;
  CardPtr card = boardHandler->getCardFromId(id);
  if (!card) return;
  // Counts the touched card as if it were being added, which matters only when it is not yet
  // selected. With a 5 selected, a 6 gives 11 and is accepted; a 7 gives 12 and is refused, and
  // the 5 stays selected.
  const int total = getTotalSelected() + card->pointvalue;
  if (!card->selectable) return;
  if (!card->selected) {
    if (total <= kTarget) {
      sendMessage(Message(MsgTypes::selectCard, Table::make({{"id", id}})));
      card->selected = true;
    } else {
      host.playEffect(kNegativeSound);
      console::log("negative");
      sendMessage(Message(MsgTypes::selectRefused, Table::make({{"id", id}})));
    }
  } else {
    sendMessage(Message(MsgTypes::deselectCard, Table::make({{"id", id}})));
    card->selected = false;
  }
}

void GameEngine::checkForMatch() {
  if (decided || !boardHandler) return;
  if (getTotalSelected() == kTarget) {
    setMode(State::MODE_REMOVING_MATCH);
    // The ids are fixed now, and the next update removes exactly this list.
    toRemoveInMatch = boardHandler->getAllSelectedCardIds();
  }
}

void GameEngine::onClickDeck() {
  if (decided || !boardHandler) return;
  boardHandler->dealCard();
  setMode(State::MODE_DEALING);
  scores.clickDeck();
}

void GameEngine::handleInput(const InputCommand& command) {
  if (command.kind == InputCommand::Kind::Card) {
    onClickCard(command.id);
    checkForMatch();
  } else {
    onClickDeck();
  }
}

// Summed afresh from the selected flags on each call, so there is no running total to keep in step
// with them.
int GameEngine::getTotalSelected() const {
  int total = 0;
  if (boardHandler) {
    for (const auto& card : boardHandler->getLayout()->getWholeFormation()) {
      if (card->selected) total += card->pointvalue;
    }
  }
  console::log("TotalSelect: " + std::to_string(total));
  return total;
}

void GameEngine::disableInput() { sendMessage(Message(MsgTypes::disableInput)); }

void GameEngine::enableInput() { sendMessage(Message(MsgTypes::enableInput, openIdsPayload(boardHandler.get()))); }

void GameEngine::disableDeck() { sendMessage(Message(MsgTypes::disableDeck)); }

void GameEngine::sendUpdatedOpenCards() {
  sendMessage(Message(MsgTypes::updateOpenCards, openIdsPayload(boardHandler.get())));
}

void GameEngine::updateTimeMatchBonus(int bonus) {
  sendMessage(Message(MsgTypes::updateTimeBonus, Table::make({{"bonus", bonus}})));
}

void GameEngine::updateSecondsLeft() {
  const int whole = (ticksLeft + data.tickRate - 1) / data.tickRate;  // rounded up
  // Undoes the speedup that shortened the tick count: with a speedup of 2, 2250 ticks at 30 per
  // second are 75, shown as 150. Rounding up means 1 tick left still counts as a full second, and
  // 0 appears only when time is up.
  secondsLeft = whole * data.playbackSpeedup;
  sendMessage(Message(MsgTypes::updateTicksLeft,
                      Table::make({{"ticksLeft", ticksLeft}, {"secondsLeft", secondsLeft}})));
}

// Gives each wait its own number, so a later one replaces it. If wait 7 is cut short by a resume
// and a new deal starts wait 8, the task of wait 7 finds 7 != 8 and changes nothing.
void GameEngine::waitBeforeEnabling(int ticks) {
  setMode(State::MODE_WAIT);
  const unsigned wait = ++waitNumber;
  schedule(ticks, [this, wait] { setModeToEnable(wait); });
}

void GameEngine::setModeToEnable(unsigned wait) {
  console::log("GameEngine:setModeToEnable, begin");
  // Only the latest wait ends the waiting: an older one that the screen's resume cut short
  // must not cut a later deal's wait short or drop a match that is about to be removed. A
  // decided game is not decided again; a game the screen holds waits for its resume.
  if (wait == waitNumber && mode == State::MODE_WAIT && !decided && !heldByScreen) setMode(State::MODE_ENABLE);
  console::log("GameEngine:setModeToEnable, end");
}

// Cards left in the deck or hand do not prevent a win; winRound pays a bonus for them.
bool GameEngine::boardIsClear() const { return boardHandler && boardHandler->getNumberOfCardsInFormation() == 0; }

bool GameEngine::checkForPossibleMoves() const { return boardHandler && boardHandler->confirmPossibleMove(); }

void GameEngine::winRound() {
  decided = true;
  const CardListPtr& deck = boardHandler->getDeck();
  const CardList hand = boardHandler->getHandCards();
  const int inDeck = static_cast<int>(deck->size());
  const int n = inDeck + static_cast<int>(hand.size());
  // Sets how long the closing wait is stretched, apart from n, which sets the bonus. Five cards in
  // the deck and one in hand give n = 6 and w = 5; an empty deck and one in hand give 1 for both.
  const int w = inDeck >= 2 ? inDeck : (!hand.empty() ? 1 : 0);
  const int bonus = n * data.SCORE_CLEARANCE_BONUS;
  scores.increaseClearanceBonus(bonus);
  scores.increaseScore(bonus);
  // The results are read only in doEndGame, so the flag and both score increases are in place by
  // then.
  scores.setWonFlag();
  sendMessage(Message(MsgTypes::winRound,
                      Table::make({{"cardsInDeck", Value::fromObject(deck)},
                                   {"cardsInHand", Value::fromObject(std::make_shared<CardList>(hand))},
                                   {"round", round},
                                   {"bonus", bonus}})));
  schedule(State::WAIT_BEFORE_CLOSING_CURTAINS_WIN + w * State::SPAN_BONUS_CARD_REMOVE, [this] { endGame(); });
}

// Reached when cards remain and no move is possible; running out of time goes through stepEndGame
// instead. The score stays as it was.
void GameEngine::loseRound() {
  decided = true;
  sendMessage(Message(MsgTypes::loseRound,
                      Table::make({{"cardsInHand", Value::fromObject(std::make_shared<CardList>(
                                                       boardHandler->getHandCards()))},
                                   {"round", round}})));
  schedule(State::WAIT_BEFORE_CLOSING_CURTAINS_LOSE, [this] { endGame(); });
}

// The won, lost and out-of-time endings all meet here, and the flag lets only the first call start
// the outro wait.
void GameEngine::endGame() {
  if (endScheduled) return;
  endScheduled = true;
  schedule(State::WAIT_BEFORE_OUTRO, [this] { doEndGame(); });
}

void GameEngine::doEndGame() {
  // For a won or lost game this is where updates stop; until now they kept running, so the bonus
  // countdown could go on during the closing waits.
  gameOver = true;
  if (resultsHandedOver) return;
  resultsHandedOver = true;
  host.endGame(getResults());
}

}  // namespace bw
