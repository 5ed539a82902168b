// The result popup and the charms in-process, on the build's own layouts and art: a store
// that cannot keep the new best score, and leaving the game screen in the middle of
// everything (a star show under way, the charms' coin shop open, a charm frozen, the hammer
// armed, a purchase still to come) leaves nothing behind and credits the late purchase.
#include "view/result_popup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "app/core_load.h"
#include "core/console.h"
#include "core/frame_update.h"
#include "core/game_config.h"
#include "core/state_machine.h"
#include "data/game_data.h"
#include "data/results_vo.h"
#include "game/game.h"
#include "progress/hand_over.h"
#include "services/assets.h"
#include "messaging/message.h"
#include "messaging/msg_types.h"
#include "services/audio.h"
#include "services/bridges.h"
#include "services/clock.h"
#include "display/display.h"
#include "display/image_info.h"
#include "display/layout_loader.h"
#include "services/payments.h"
#include "display/scheduler.h"
#include "display/stage.h"
#include "services/store.h"
#include "map_test_support.h"
#include "platform/headless/automation.h"
#include "screen_footprint.h"
#include "view/charms.h"
#include "view/game_view.h"
#include "view/game_view_state.h"
#include "history/game_log.h"
#include "history/recorder.h"
#include "services/clipboard.h"
#include "locales/strings.h"
#include "kit/text_child.h"
#include "wallet/wallet.h"
#include "screen_stage.h"

namespace bw {
namespace {

using test_support::kMorning;
using test_support::ScreenFootprint;

// A store whose writes never reach the disk: each value lives in memory only and is
// reported as not kept.
class UnwritableStore final : public KeyValueStore {
 public:
  std::int64_t getInt(const std::string& key, std::int64_t fallback) override { return values_.getInt(key, fallback); }
  void setInt(const std::string& key, std::int64_t value) override { values_.setInt(key, value); }
  bool saved(const std::string&) const override { return false; }

 private:
  MemoryStore values_;
};

class ResultPopupScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = test_support::freshStageOnBuildAssets();
    loadCore();
    if (Message::idFromType(MsgTypes::gameStarted) < 0) Message::setTemplates(MsgTypes::all);
    setClock(&clock_);
    setAudio(&audio_);
    setBridge(&bridge_);
    GameConfig::setChannel("mm");
    displayScheduler().wake();
    progress::forgetHandOver();
    stateMachine().setBuilder(GameState::WORLDMAP, [] { return std::make_shared<test_support::EmptyScreen>("Elsewhere"); });
    stateMachine().setBuilder(GameState::GAME, [this] {
      auto data = std::make_shared<GameData>();
      auto game = std::make_shared<Game>(data, GameSetup{.store = gameStore_, .seed = 5, .level = level_, .daily = daily_});
      if (!daily_.empty()) game->setJournal(history::recordInGameLog(daily_));
      auto view = std::make_shared<GameView>(data, game);
      view_ = view;
      return view;
    });
  }
  void TearDown() override {
    stateMachine().reset();
    setBridge(nullptr);
    setAudio(nullptr);
    setClock(nullptr);
    setStore(nullptr);
    display::resetStage();
    assets::setRoot(previousRoot_);
    display::forgetLayouts();
    display::forgetImageSizes();
  }

  // The wallet and the game read and write `store`.
  void useStore(KeyValueStore& store, long long coins) {
    setStore(&store);
    gameStore_ = &store;
    store.setInt("tipshow", 1);
    store.setInt("usercoins", coins);
    State::USER_DATA = {};
    readWallet();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      stateMachine().frame();
      engineUpdate().step(1.0 / 30);
    }
  }
  std::shared_ptr<GameView> startGame() {
    stateMachine().changeState(GameState::GAME);
    frames(200);  // dealt and in play
    auto view = view_.lock();
    EXPECT_TRUE(view && view->built());
    return view;
  }
  NodePtr node(const std::string& path) const {
    Node* at = automation::findByPath(*display::currentStage(), path);
    NodePtr found = at ? at->shared_from_this() : nullptr;
    EXPECT_TRUE(found) << path;
    return found ? found : Node::create();
  }
  void tap(const NodePtr& n) {
    const Rect box = n->nodeToWorld().apply(n->touchArea());
    display::currentStage()->tap({box.x + box.width / 2, box.y + box.height / 2});
  }

  console::Capture console_;
  std::filesystem::path previousRoot_;
  ManualClock clock_{kMorning};
  RecordingAudio audio_;
  RecordingBridge bridge_;
  KeyValueStore* gameStore_ = nullptr;
  int level_ = 3;
  std::string daily_;  // set: the game plays the daily deal of that date
  std::weak_ptr<GameView> view_;
};

// The clipboard of a system that refuses the text.
class RefusingClipboard final : public Clipboard {
 public:
  bool setText(const std::string&) override { return false; }
};

TEST_F(ResultPopupScreen, ADailyDealWritesNoLevelRecordShowsItsDatesBestAndCopiesItsShareText) {
  history::MemoryGameLog log;
  for (const auto& [date, score] : {std::pair{"2026-12-25", 9000}, std::pair{"2026-12-24", 30000}}) {
    history::GameRecord earlier;
    earlier.daily = date;
    earlier.outcome = history::Outcome::Won;
    earlier.score = score;
    log.add(earlier);
  }
  history::setGameLog(&log);
  MemoryClipboard system;
  setClipboard(&system);
  strings::load(strings::kEnglish);  // the texts themselves, not their keys
  daily_ = "2026-12-25";
  MemoryStore store;
  useStore(store, 0);
  store.setInt("h3", 500);
  store.setInt("s3", 1);
  auto view = startGame();
  ResultsVO results;
  results.wonGame = true;
  results.score = 21000;
  ASSERT_EQ(finishGame(*view, results), "");
  ResultPopup* popup = view->resultPopup();
  ASSERT_NE(popup, nullptr);
  // The level's own records stay; the best shown is the date's before this game.
  EXPECT_EQ(popup->bestBefore(), 9000);
  EXPECT_EQ(store.getInt("h3", 0), 500);
  EXPECT_EQ(store.getInt("s3", 0), 1);
  EXPECT_EQ(store.getInt("o4", 0), 0);
  EXPECT_EQ(Game::justnewHighscore, 0);
  EXPECT_EQ(Game::justUnlockedLevelIdx, -1);
  EXPECT_EQ(log.kept().size(), 3u);  // this game is in the history, with its date
  EXPECT_EQ(log.kept().back().daily, "2026-12-25");
  EXPECT_EQ(textChild(*popup->panel(), "result/title")->text(), "DAILY DEAL 2026-12-25");
  EXPECT_EQ(popup->shareText(), "Brindlewick daily 2026-12-25 · 21000 · 2 stars");
  EXPECT_EQ(textChild(*popup->panel(), "scorePanel/streakTxt")->text(), "Streak: 2 days");  // the 24th and this one
  frames(30);
  tap(node("copyBtn"));
  EXPECT_EQ(system.text(), popup->shareText());
  EXPECT_EQ(lastClipboardText(), popup->shareText());
  EXPECT_EQ(textChild(*popup->panel(), "copyBtn/txt")->text(), "COPIED");
  // A system that refuses the text: the button says so, nothing is claimed.
  RefusingClipboard refusing;
  setClipboard(&refusing);
  tap(node("copyBtn"));
  EXPECT_EQ(textChild(*popup->panel(), "copyBtn/txt")->text(), "NOT COPIED");
  setClipboard(nullptr);
  history::setGameLog(nullptr);
}

TEST_F(ResultPopupScreen, ANewBestTheStoreCannotKeepIsSaidOnTheConsoleAndNotReportedAsSaved) {
  UnwritableStore store;
  useStore(store, 0);
  auto view = startGame();
  ResultsVO results;
  results.wonGame = true;
  results.score = 21000;
  ASSERT_EQ(finishGame(*view, results), "");
  ResultPopup* popup = view->resultPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(console_.containsSubstring("the new best score of level 3 could not be saved"));
  EXPECT_FALSE(popup->newBestSaved());
  EXPECT_EQ(progress::pendingHandOver().newStars, 0) << "the map would celebrate a record that is not kept";
  // The game goes on: the stars still come, and the button still leads on.
  frames(60);
  EXPECT_EQ(popup->starsShown(), 2);
  EXPECT_EQ(store.getInt("h3", 0), 21000);  // kept for this run
  tap(node("nextlevelBtn"));
  frames(2);
  EXPECT_NE(dynamic_cast<test_support::EmptyScreen*>(stateMachine().current().get()), nullptr);
}

// Bests and stars are read as 64-bit values within their ranges: a stored best beyond an
// int is shown as it is and beaten by no lower score, and no result lowers the stars.
TEST_F(ResultPopupScreen, StoredBestsAndStarsAreReadWholeAndNeverLoweredByAWorseResult) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t best, stars;
    int score;
    std::int64_t shownBefore, bestAfter, starsAfter;
  };
  const Case cases[] = {
      // Beyond an int (read wrapped, it was a negative best that every result beat): read
      // as the highest best kept, and the stored value is left alone.
      {2147483648, 3, 100, 9'999'999, 2147483648, 3},
      {kMax, 2, 21000, 9'999'999, kMax, 2},
      {50, 3, 100, 50, 100, 3},  // a new best with one star keeps the three stored
      {-9, 0, 100, 0, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.best) + "/" + std::to_string(c.stars));
    MemoryStore store;
    useStore(store, 0);
    store.setInt("h3", c.best);
    store.setInt("s3", c.stars);
    auto view = startGame();
    ResultsVO results;
    results.wonGame = true;
    results.score = c.score;
    ASSERT_EQ(finishGame(*view, results), "");
    ASSERT_NE(view->resultPopup(), nullptr);
    EXPECT_EQ(view->resultPopup()->bestBefore(), c.shownBefore);
    EXPECT_EQ(textChild(*view->resultPopup()->panel(), "scorePanel/highscoreTxt")->text(), std::to_string(c.shownBefore));
    EXPECT_EQ(store.getInt("h3", 0), c.bestAfter);
    EXPECT_EQ(store.getInt("s3", 0), c.starsAfter);
    view.reset();
    stateMachine().changeState(GameState::WORLDMAP);
    frames(2);
  }
}

TEST_F(ResultPopupScreen, AKeptBestIsReportedAndHandedToTheMap) {
  MemoryStore store;
  useStore(store, 0);
  auto view = startGame();
  ResultsVO results;
  results.wonGame = true;
  results.score = 21000;
  ASSERT_EQ(finishGame(*view, results), "");
  EXPECT_TRUE(view->resultPopup()->newBestSaved());
  EXPECT_EQ(progress::pendingHandOver().newStars, 3);
  EXPECT_EQ(progress::pendingHandOver().opened, 4);
  EXPECT_EQ(finishGame(*view, results), "the level is decided already");
}

TEST_F(ResultPopupScreen, LeavingInTheMiddleOfEverythingLeavesNothingBehindAndALatePurchaseIsCredited) {
  // Counted on the screen shown before and after the game.
  stateMachine().changeState(GameState::WORLDMAP);
  frames(3);
  const ScreenFootprint before = ScreenFootprint::now();
  MemoryStore store;
  useStore(store, 1800);
  {
    auto view = startGame();
    Charms& charms = *view->charms();
    charms.press(2);  // the hammer armed
    charms.press(3);  // the clock frozen
    EXPECT_TRUE(charms.frozen(3));
    charms.press(1);  // 1000 coins, 0 left... too few: the coin shop
    ASSERT_TRUE(charms.shopOpen());
    frames(12);
    tap(node("BuyGold/item2/buyBtn"));  // a purchase the host has not reported yet
    EXPECT_NE(ScreenFootprint::now(), before);
  }
  stateMachine().changeState(GameState::WORLDMAP);
  frames(3);
  EXPECT_EQ(view_.lock(), nullptr);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
  // The host reports the purchase after the level was left: the coins are credited once.
  const long long coins = State::USER_DATA.coin;
  ASSERT_FALSE(bridge_.calls.empty());
  ASSERT_EQ(bridge_.calls.back().name, "payment");
  const int handle = bridge_.calls.back().callbackHandle;
  completePayment(handle);
  EXPECT_EQ(State::USER_DATA.coin, coins + 10000);
  completePayment(handle);
  EXPECT_EQ(State::USER_DATA.coin, coins + 10000);

  // A game that ends with its star show under way, left before the show is over.
  level_ = 1;
  {
    auto view = startGame();
    ResultsVO results;
    results.wonGame = true;
    results.score = 30000;
    ASSERT_EQ(finishGame(*view, results), "");
    frames(20);
    EXPECT_EQ(view->resultPopup()->starsShown(), 1);
  }
  stateMachine().changeState(GameState::WORLDMAP);
  frames(3);
  EXPECT_EQ(ScreenFootprint::now(), before) << ScreenFootprint::now().diff(before);
}

}  // namespace
}  // namespace bw
