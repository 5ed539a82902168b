/*
 * Checks a game from construction to its result, with a recording view, store, audio and clock
 * standing in for the real services. The fixture installs those as globals before it builds the
 * game and takes them down afterwards, so the tests share no saved state. Tests drive the game as
 * the program would: commands go into its input queue as text, ticks are numbered by the caller,
 * and outcomes are read back from messages, recorded sounds, stored keys and console lines. Some
 * tests hand a result straight to the end-of-game step, while others play whole games through a
 * simulated player that reacts to the input messages.
 */
#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core_load.h"
#include "core/console.h"
#include "progress/hand_over.h"
#include "wallet/wallet.h"
#include "core/state_machine.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "game/board_handler.h"
#include "game/game_engine.h"
#include "services/audio.h"
#include "services/bridge.h"
#include "services/clock.h"
#include "services/store.h"
#include "messaging/msg_types.h"
#include "sound/sound_master.h"
#include "view/game_view.h"

namespace bw {
namespace {

// Keeps what the game tells its view: one win flag per result popup, and the help dialog's close
// handler. The dialog does not close by itself, so a test decides when that handler runs.
class RecordingView final : public GameViewInterface {
 public:
  void triggerPopup(const ResultsVO& results) override { popups.push_back(results.wonGame); }
  void showHelpDialog(Handler onClose) override { helpClose = std::move(onClose); }
  void destroy() override { ++destroyed; }
  std::vector<bool> popups;
  Handler helpClose;
  int destroyed = 0;
};

// Plays a game through its controller the way a player at the screen would: whenever the
// rules enable input it touches a group of open cards worth 11, or else the deck.
class TablePlayer {
 public:
  // Build the player before the game starts: the flag begins false and only an enableInput message
  // sets it, so one sent earlier would be missed.
  explicit TablePlayer(Game& game) : game_(game) {
    game.addMessageListener(MsgTypes::enableInput, [this] { enabled_ = true; });
    game.addMessageListener(MsgTypes::disableInput, [this] { enabled_ = false; });
    game.addMessageListener(MsgTypes::selectCard, [this](const Value& p) { selected.push_back(field(p, "id")); });
  }

  bool enabled() const { return enabled_; }

  // The open cards by id with their points.
  std::vector<std::pair<int, int>> openCards() const {
    std::vector<std::pair<int, int>> cards;
    const BoardHandler* board = game_.gameEngine->board_handler();
    // Without a board the list is empty, so act() finds no group and touches the deck.
    if (!board) return cards;
    const std::string ids = board->getAllOpenCardIds();
    // Cuts the comma-separated ids. For "12,7" the first pass reads 12 and moves to index 3; the
    // second finds no comma, takes the end of the string instead, reads 7 and ends the loop. An
    // empty string gives no pass at all, so stoi never sees empty text from it.
    for (std::size_t from = 0; from < ids.size();) {
      std::size_t comma = ids.find(',', from);
      if (comma == std::string::npos) comma = ids.size();
      int id = std::stoi(ids.substr(from, comma - from));
      if (auto card = board->getCardFromId(id)) cards.emplace_back(id, card->pointvalue);
      from = comma + 1;
    }
    return cards;
  }

  // One decision, queued as the view would queue it.
  void act() {
    enabled_ = false;  // wait for the rules to enable input again
    auto cards = openCards();
    std::vector<int> group;
    if (findEleven(cards, 0, 0, group)) {
      // The game handles queued commands newest first, so the group is touched in reverse. The
      // total comes to 11 either way, and every partial sum stays within it.
      for (int id : group) game_.viewInput.push_back("card " + std::to_string(id));
    } else {
      game_.viewInput.push_back("deck -1");
    }
  }

  std::vector<int> selected;

 private:
  // Gives -1 both for a payload that is no table and for a field that is missing or not readable
  // as a number.
  static int field(const Value& payload, const std::string& name) {
    auto t = payload.asTable();
    return t ? static_cast<int>(t->get(name).asInt(-1)) : -1;
  }
  // Depth-first search with backtracking; group holds the ids on the current path and is left as
  // it came when nothing fits. With points 8, 6, 5 it takes 8, finds that 14 and 13 are too much,
  // drops 8, then takes 6 and 5 for 11.
  static bool findEleven(const std::vector<std::pair<int, int>>& cards, std::size_t from, int sum,
                         std::vector<int>& group) {
    if (sum == 11) return true;
    for (std::size_t i = from; i < cards.size(); ++i) {
      // Skips just this card, since a later one may be worth less. Cutting here is right as long
      // as no card has negative points.
      if (sum + cards[i].second > 11) continue;
      group.push_back(cards[i].first);
      if (findEleven(cards, i + 1, sum + cards[i].second, group)) return true;
      group.pop_back();
    }
    return false;
  }

  Game& game_;
  bool enabled_ = false;
};

// Records ad placements in the order they are asked for and ignores the other requests.
class AdBridge final : public HostBridge {
 public:
  void payment(const std::string&, int, int) override {}
  void showAds(int placement) override { ads.push_back(placement); }
  void startFeedback(int) override {}
  std::vector<int> ads;
};

class GameTest : public ::testing::Test {
 protected:
  // The services and the level are set before the game is built. Level 2 avoids the help dialog
  // that holds up a first game of level 1 while "tipshow" is unset.
  void SetUp() override {
    Message::setTemplates(MsgTypes::all);
    SoundMaster::reset();
    State::USER_DATA = {};
    setStore(&store_);
    setAudio(&audio_);
    setClock(&clock_);
    progress::chooseLevel(2);
    game_ = std::make_unique<Game>(std::make_shared<GameData>());
    view_ = std::make_shared<RecordingView>();
    game_->setView(view_.get());
  }
  // The game goes first, while its services are still installed. The globals are then cleared
  // because they point at members of this fixture, which die with it.
  void TearDown() override {
    game_.reset();
    setStore(nullptr);
    setAudio(nullptr);
    setClock(nullptr);
    setBridge(nullptr);
    SoundMaster::reset();
    State::USER_DATA = {};
    progress::chooseLevel(1);
  }
  std::vector<std::string> actions(const console::Capture& capture) const {
    std::vector<std::string> out;
    const std::string prefix = "NEW SCORE::: action : ";
    for (const auto& l : capture.lines()) {
      // rfind with position 0 is a starts-with test: "NEW SCORE::: action : deck -1" gives "deck
      // -1", and lines with the prefix further in are passed over.
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    }
    return out;
  }
  static ResultsVO results(bool won) {
    ResultsVO r;
    r.wonGame = won;
    return r;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  console::Capture quiet_;  // the rules and the dispatcher talk a lot
  MemoryStore store_;
  RecordingAudio audio_;
  ManualClock clock_{50'000};
  std::unique_ptr<Game> game_;
  // Members die in reverse order, so the view would go before the game that was given a raw
  // pointer to it; TearDown resets the game early to prevent that.
  std::shared_ptr<RecordingView> view_;
};

TEST_F(GameTest, TheNewGameIsTheCurrentInstanceUntilItGoes) {
  EXPECT_EQ(Game::instance, game_.get());
  game_.reset();
  EXPECT_EQ(Game::instance, nullptr);
}

TEST_F(GameTest, StartAnnouncesTheGameBeforeTheEngineExistsAndOpensTheCurtains) {
  // Starts as true so that the test also fails if the announcement never comes.
  bool engineExistedAtAnnouncement = true;
  game_->addMessageListener(MsgTypes::gameStarted, [&] { engineExistedAtAnnouncement = game_->gameEngine != nullptr; });
  game_->start();
  EXPECT_FALSE(engineExistedAtAnnouncement);
  EXPECT_TRUE(game_->isInitialised);
  EXPECT_NE(game_->gameEngine, nullptr);
  ASSERT_FALSE(audio_.effects().empty());
  EXPECT_EQ(audio_.effects().front(), "fx/curtainsOpenFx.mp3");
}

TEST_F(GameTest, TicksBeforeStartTouchNothing) {
  // An arbitrary mark: a tick that did any work would replace it with 3.
  Game::frameIndex = 77;
  bool ran = false;
  game_->taskManager.add(0, [&] { ran = true; });
  game_->viewInput.push_back("card 5");
  game_->tick(3);
  EXPECT_EQ(Game::frameIndex, 77);
  EXPECT_FALSE(ran);
  EXPECT_EQ(game_->viewInput.size(), 1u);
}

TEST_F(GameTest, CommandsOfOneTickAreHandledNewestFirstAfterTheStep) {
  game_->start();
  game_->tick(0);
  // Drops the sounds of the start and of tick 0, so only those of tick 1 are compared.
  audio_.calls.clear();
  console::Capture capture;
  game_->viewInput = {"card 5", "card 9", "shuffle 1", "deck -1"};
  game_->tick(1);
  EXPECT_EQ(Game::frameIndex, 1);
  EXPECT_EQ(actions(capture), (std::vector<std::string>{"deck -1", "shuffle 1", "card 9", "card 5"}));
  EXPECT_TRUE(game_->viewInput.empty());
  EXPECT_TRUE(game_->input.empty());
  // The dropped command plays nothing; each card plays the select sound, the deck its own.
  std::vector<std::string> controllerSounds;
  // Other effects are left out, because the step itself may play some of its own.
  for (const auto& f : audio_.effects()) {
    if (f == "fx/selectCardFx.mp3" || f == "fx/clickStackFx.mp3") controllerSounds.push_back(f);
  }
  EXPECT_EQ(controllerSounds,
            (std::vector<std::string>{"fx/clickStackFx.mp3", "fx/selectCardFx.mp3", "fx/selectCardFx.mp3"}));
}

TEST_F(GameTest, DelayedMessagesReachTheViewThatManyTicksLater) {
  game_->start();
  std::vector<long long> heardAt;
  game_->addMessageListener(MsgTypes::enableInput, [&] { heardAt.push_back(Game::frameIndex); });
  game_->tick(0);
  game_->sendMessageToGameview(Message(MsgTypes::enableInput));  // at once
  game_->sendMessageToGameview(Message(MsgTypes::enableInput), 3);
  // Sent at frame 0 with a delay of 3, the message is due at frame 3; the extra tick 4 would show
  // a second delivery.
  for (long long n = 1; n <= 4; ++n) game_->tick(n);
  EXPECT_EQ(heardAt, (std::vector<long long>{0, 3}));
}

TEST_F(GameTest, TasksAddedWhileAGameStartsCountFromItsFirstTick) {
  // A task counted from this stale index would fall due at 9003, and the loop up to tick 4 would
  // hear nothing.
  Game::frameIndex = 9000;  // where the previous game's ticks ended
  std::vector<long long> heardAt;
  game_->addMessageListener(MsgTypes::enableInput, [&] { heardAt.push_back(Game::frameIndex); });
  game_->addMessageListener(MsgTypes::gameStarted,
                            [&] { game_->sendMessageToGameview(Message(MsgTypes::enableInput), 3); });
  game_->start();
  for (long long n = 0; n <= 4; ++n) game_->tick(n);
  EXPECT_EQ(heardAt, (std::vector<long long>{3}));
}

TEST_F(GameTest, StopDropsWaitingTasksAndDestroyTakesTheViewDown) {
  game_->start();
  bool ran = false;
  game_->taskManager.add(2, [&] { ran = true; });
  EXPECT_TRUE(game_->stop());
  game_->destroy();
  // Tick 5 lies past the task's delay of 2, so a task that survived the stop would run here.
  game_->tick(5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(view_->destroyed, 1);
}

TEST_F(GameTest, ALostGameTakesOneHeartAndPlaysTheFailureSound) {
  State::USER_DATA.heart = 3;
  game_->endGame(results(false));
  game_->endGame(results(false));  // a repeated hand-over charges nothing more
  EXPECT_EQ(State::USER_DATA.heart, 2);
  EXPECT_EQ(store_.getInt("userheart", 0), 2);
  EXPECT_EQ(store_.getInt("last_heart_time", 0), clock_.nowSeconds());
  // The exact list also proves that the second call plays no sound, as the single popup below
  // proves that it shows no second result.
  EXPECT_EQ(audio_.effects(), (std::vector<std::string>{"fx/levelFailFx.mp3"}));
  EXPECT_TRUE(audio_.music().empty());
  EXPECT_EQ(view_->popups, (std::vector<bool>{false}));
}

TEST_F(GameTest, AWonGameKeepsTheHeartsAndPlaysTheWinSoundAndTheOutroTune) {
  State::USER_DATA.heart = 3;
  game_->endGame(results(true));
  EXPECT_EQ(State::USER_DATA.heart, 3);
  // A missing key shows that the wallet was not written at all, which comparing the value alone
  // could not tell.
  EXPECT_FALSE(store_.contains("userheart"));
  EXPECT_EQ(audio_.effects(), (std::vector<std::string>{"fx/levelWinFx.mp3"}));
  EXPECT_EQ(audio_.music(), (std::vector<std::string>{"fx/tuneOutro.mp3"}));
  EXPECT_EQ(view_->popups, (std::vector<bool>{true}));
}

TEST_F(GameTest, MutedEffectsLeaveTheEndOfAGameSilentButTheHeartIsStillTaken) {
  SoundMaster::setEffectVolume(0);
  State::USER_DATA.heart = 1;
  game_->endGame(results(false));
  EXPECT_TRUE(audio_.effects().empty());
  EXPECT_EQ(State::USER_DATA.heart, 0);
}

TEST_F(GameTest, AdvertisementsAtStartAndEndOnlyWithABridgeAndUntilAPurchase) {
  game_->start();
  game_->endGame(results(true));  // no bridge: no request, no crash

  AdBridge host;
  setBridge(&host);
  Game second(std::make_shared<GameData>());
  second.start();
  second.endGame(results(false));
  store_.setInt("ADS_REMOVE", 1);
  Game third(std::make_shared<GameData>());
  third.start();
  // Both requests come from the second game: the first ran without a bridge, and the third started
  // after ADS_REMOVE was stored.
  EXPECT_EQ(host.ads, (std::vector<int>{9, 1}));
}

// Ticks the game until its result is shown (or the tick budget runs out), touching like a
// player when `play` is set. Returns the ticks used.
long long runToResult(Game& game, RecordingView& view, TablePlayer* player, long long budget = 20000) {
  // The count doubles as the next tick number: a result at tick 41 returns 42, and the caller can
  // go on ticking from there without a gap.
  long long n = 0;
  for (; n < budget && view.popups.empty(); ++n) {
    // Waits for an empty queue, so one decision is handled before the next is made. A null player
    // touches nothing.
    if (player && player->enabled() && game.viewInput.empty()) player->act();
    game.tick(n);
  }
  return n;
}

TEST_F(GameTest, TwoCardTouchesOfOneTickReachTheEngineNewestFirst) {
  Game game(std::make_shared<GameData>());
  game.setView(view_.get());
  TablePlayer player(game);
  game.start();
  long long n = 0;
  // n is kept after the loop so that the tick with the two touches continues the same numbering.
  for (; n < 100 && !player.enabled(); ++n) game.tick(n);
  ASSERT_TRUE(player.enabled()) << "the rules never enabled input";

  // Two open cards that together stay below 11, so both get selected.
  auto cards = player.openCards();
  // An id of -1 means no pair yet. The break leaves only the inner loop; the outer one stops on
  // its own check of second.
  std::pair<int, int> first{-1, 0}, second{-1, 0};
  for (std::size_t i = 0; i < cards.size() && second.first < 0; ++i) {
    for (std::size_t j = i + 1; j < cards.size(); ++j) {
      if (cards[i].second + cards[j].second < 11) {
        first = cards[i];
        second = cards[j];
        break;
      }
    }
  }
  ASSERT_GE(second.first, 0) << "no two open cards below 11";
  game.viewInput = {"card " + std::to_string(first.first), "card " + std::to_string(second.first)};
  game.tick(n);
  EXPECT_EQ(player.selected, (std::vector<int>{second.first, first.first}));
}

TEST_F(GameTest, ALostGamePlayedToTheEndTakesExactlyOneHeartAndPlaysTheFailureSound) {
  State::USER_DATA.heart = 5;
  game_->start();
  const long long ticks = runToResult(*game_, *view_, nullptr);  // nobody touches: time runs out
  ASSERT_EQ(view_->popups, (std::vector<bool>{false})) << "after " << ticks << " ticks";
  // Numbering carries on from the result, so a late second charge, sound or popup would show up in
  // the counts below.
  for (long long n = ticks; n < ticks + 300; ++n) game_->tick(n);  // nothing more happens
  EXPECT_EQ(State::USER_DATA.heart, 4);
  EXPECT_EQ(store_.getInt("userheart", 0), 4);
  int failures = 0;
  for (const auto& f : audio_.effects()) failures += f == "fx/levelFailFx.mp3";
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(audio_.music().empty());
  EXPECT_EQ(view_->popups.size(), 1u);
}

TEST_F(GameTest, AWonGamePlayedThroughTheControllerPlaysTheWinSoundAndTheOutroTune) {
  // Marks the help as already shown; otherwise level 1 would wait for a dialog that this test
  // never closes.
  store_.setInt("tipshow", 1);
  progress::chooseLevel(1);
  Game game(std::make_shared<GameData>());
  game.setView(view_.get());
  TablePlayer player(game);
  game.start();
  runToResult(game, *view_, &player);
  ASSERT_EQ(view_->popups, (std::vector<bool>{true}));
  // Five is the value a reset USER_DATA starts with, as this test never sets the hearts.
  EXPECT_EQ(State::USER_DATA.heart, 5);
  EXPECT_FALSE(store_.contains("userheart"));
  EXPECT_NE(std::find(audio_.effects().begin(), audio_.effects().end(), "fx/levelWinFx.mp3"), audio_.effects().end());
  EXPECT_EQ(audio_.music(), (std::vector<std::string>{"fx/tuneOutro.mp3"}));
}

TEST_F(GameTest, TheFirstGameOfLevelOneWaitsForTheHelpDialogShownByTheView) {
  progress::chooseLevel(1);
  Game game(std::make_shared<GameData>());
  game.setView(view_.get());
  TablePlayer player(game);
  game.start();
  for (long long n = 0; n < 60; ++n) game.tick(n);
  ASSERT_TRUE(view_->helpClose.hasFunc());
  // The key is already written while the dialog is open, before its close handler has run.
  EXPECT_EQ(store_.getInt("tipshow", 0), 1);
  EXPECT_FALSE(player.enabled());
  // Stands for the player closing the dialog; the rules then get up to 60 more ticks to enable
  // input.
  execute_handler(view_->helpClose);
  for (long long n = 60; n < 120 && !player.enabled(); ++n) game.tick(n);
  EXPECT_TRUE(player.enabled());
}

TEST_F(GameTest, AskingForTheGameScreenBuildsANewCurrentGame) {
  loadCore();
  changeState(GameState::GAME);
  // The screen state is the game view, which holds the new game.
  auto* built = dynamic_cast<GameView*>(stateMachine().pending().get());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(Game::instance, built->gamePtr().get());
  EXPECT_EQ(built->gamePtr()->gamedata, gameData());
  EXPECT_EQ(built->gamePtr()->view, built);
  stateMachine().reset();
}

}  // namespace
}  // namespace bw
